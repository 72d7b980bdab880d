// The functions of libzip the workbook engine calls to read and write .xlsx packages. The archiver, a library of its
// own loaded for each archive operation, links libzip itself.

#include "platform/lateload/LateFunction.h"

#include <zip.h>

namespace {

// One object for all the functions below, built when the first of them is called; the language
// guards that construction against threads arriving together. Each function then keeps the address
// it found in a static of its own, so later calls skip the lookup. A null address is kept too: a
// function that could not be found fails the same way until the program ends.
platform::lateload::LateLibrary& zipLibrary() {
    static platform::lateload::LateLibrary library(TALLIARD_LIBZIP_SONAME);
    return library;
}

}  // namespace

// Without the library the values are libzip's own signs of failure: null where a pointer is
// returned, -1 where a number is. Callers need no separate check: zip_source_buffer_create gives
// null, as it would for lack of memory. Nothing is touched in that case, so a buffer or source
// stays with the caller even where success would have handed it over. The procedures then do
// nothing; in particular zip_error_init leaves the zip_error_t unwritten, so its fields carry no
// meaning.
TALLIARD_LATE_PROCEDURE(zipLibrary(), zip_error_init, (zip_error_t * error), (error))
TALLIARD_LATE_PROCEDURE(zipLibrary(), zip_error_fini, (zip_error_t * error), (error))
TALLIARD_LATE_FUNCTION(zipLibrary(), zip_source_t*, zip_source_buffer_create,
                       (const void* data, zip_uint64_t size, int freeData, zip_error_t* error),
                       (data, size, freeData, error), nullptr)
TALLIARD_LATE_FUNCTION(zipLibrary(), zip_source_t*, zip_source_buffer,
                       (zip_t * archive, const void* data, zip_uint64_t size, int freeData),
                       (archive, data, size, freeData), nullptr)
TALLIARD_LATE_PROCEDURE(zipLibrary(), zip_source_free, (zip_source_t * source), (source))
TALLIARD_LATE_PROCEDURE(zipLibrary(), zip_source_keep, (zip_source_t * source), (source))
TALLIARD_LATE_FUNCTION(zipLibrary(), int, zip_source_open, (zip_source_t * source), (source), -1)
TALLIARD_LATE_FUNCTION(zipLibrary(), zip_int64_t, zip_source_read,
                       (zip_source_t * source, void* data, zip_uint64_t size), (source, data, size), -1)
TALLIARD_LATE_FUNCTION(zipLibrary(), int, zip_source_close, (zip_source_t * source), (source), -1)
TALLIARD_LATE_FUNCTION(zipLibrary(), int, zip_source_stat, (zip_source_t * source, zip_stat_t* stat), (source, stat),
                       -1)
TALLIARD_LATE_FUNCTION(zipLibrary(), zip_t*, zip_open_from_source,
                       (zip_source_t * source, int flags, zip_error_t* error), (source, flags, error), nullptr)
TALLIARD_LATE_FUNCTION(zipLibrary(), zip_int64_t, zip_get_num_entries, (zip_t * archive, zip_flags_t flags),
                       (archive, flags), -1)
TALLIARD_LATE_FUNCTION(zipLibrary(), int, zip_stat_index,
                       (zip_t * archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* stat),
                       (archive, index, flags, stat), -1)
TALLIARD_LATE_FUNCTION(zipLibrary(), zip_file_t*, zip_fopen_index,
                       (zip_t * archive, zip_uint64_t index, zip_flags_t flags), (archive, index, flags), nullptr)
TALLIARD_LATE_FUNCTION(zipLibrary(), zip_int64_t, zip_fread, (zip_file_t * file, void* data, zip_uint64_t size),
                       (file, data, size), -1)
TALLIARD_LATE_FUNCTION(zipLibrary(), int, zip_fclose, (zip_file_t * file), (file), -1)
TALLIARD_LATE_FUNCTION(zipLibrary(), zip_int64_t, zip_file_add,
                       (zip_t * archive, const char* name, zip_source_t* source, zip_flags_t flags),
                       (archive, name, source, flags), -1)
TALLIARD_LATE_FUNCTION(zipLibrary(), int, zip_set_file_compression,
                       (zip_t * archive, zip_uint64_t index, zip_int32_t method, zip_uint32_t level),
                       (archive, index, method, level), -1)
TALLIARD_LATE_FUNCTION(zipLibrary(), int, zip_close, (zip_t * archive), (archive), -1)
TALLIARD_LATE_PROCEDURE(zipLibrary(), zip_discard, (zip_t * archive), (archive))
