/*
 * Finds and deletes entries by walking the whole archive in index order and comparing complete
 * names, case included.
 */
#include "NamedEntry.h"

namespace archiver {

zip_int64_t findNamedEntry(zip_t* archive, const std::string& name) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entryName = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (entryName && name == entryName) {
            return i;
        }
    }
    return -1;
}

bool deleteNamedEntries(zip_t* archive, const std::string& name) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entryName = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        // zip_delete only marks the entry, so the indexes and the count stay valid while the loop
        // goes on. An entry without a name to compare is skipped.
        if (entryName && name == entryName && zip_delete(archive, static_cast<zip_uint64_t>(i)) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace archiver
