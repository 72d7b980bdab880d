#pragma once

#include <cstdint>

// The entry points of the archiver library, looked up by name after it is loaded. The library and the program
// are built apart, so this plain C interface is all they share.
extern "C" {

// An open archive of the write-time reader.
typedef void* ArchiverHandle;

// What the entry finder tells about the entry it found. The program never reads it; it exists so the call
// has the shape the finder needs.
struct ArchiverEntryInfo {
    std::uint64_t originalSize;
    std::uint64_t compressedSize;
    char name[512];
};

// Runs one command ("e …" extracts, "a …" adds, "t …" reads every entry and writes nothing); 0 on success. The output
// buffer receives a short report.
typedef int (*ArchiverRunFn)(void* window, const char* command, char* output, unsigned long outputSize);
// Sets the password of the archive opened next; 0 when taken.
typedef int (*ArchiverSetPasswordFn)(ArchiverHandle archive, const char* password);
// Opens an archive for reading its directory; null on failure.
typedef ArchiverHandle (*ArchiverOpenFn)(void* window, const char* path, unsigned long mode);
// Finds the first entry of exactly that name (the one an extraction takes); 0 when found.
typedef int (*ArchiverFindFirstFn)(ArchiverHandle archive, const char* pattern, ArchiverEntryInfo* info);
// The last-write time of the entry found, in 100 ns units since 1601-01-01 UTC; nonzero on success.
typedef int (*ArchiverWriteTimeFn)(ArchiverHandle archive, std::uint64_t* fileTime);
// Closes an archive opened for reading.
typedef int (*ArchiverCloseFn)(ArchiverHandle archive);

}  // extern "C"

namespace platform::archive {

inline constexpr char kArchiverLibraryName[] = "libtalliard-archiver.so";

inline constexpr char kRunEntry[] = "SevenZip";
inline constexpr char kSetPasswordEntry[] = "SevenZipSetDefaultPassword";
inline constexpr char kOpenEntry[] = "SevenZipOpenArchive";
inline constexpr char kFindFirstEntry[] = "SevenZipFindFirst";
inline constexpr char kWriteTimeEntry[] = "SevenZipGetWriteTimeEx";
inline constexpr char kCloseEntry[] = "SevenZipCloseArchive";

// The mode the store opens archives with for reading entry times.
inline constexpr unsigned long kOpenForEntryTimes = 0x400000;
// Size of the output buffer handed to the command runner.
inline constexpr unsigned long kOutputBufferSize = 1040;
// The command runner's result when an entry or the archive inflates past the bounds below.
inline constexpr int kTooLargeResult = 7;

// What one extraction or check lets come out of an archive, counted as the inflater gives it. The largest real
// documents are a full class's "class.xml" at about 10 MB and the master archive at about 28 MB in all; the bounds
// leave them room to grow many times over and refuse a file that inflates far past any of them (a few MB that
// inflate to GBs) before it fills the disk or the memory of the reader.
inline constexpr std::uint64_t kMaxEntryBytes = 128ULL * 1024 * 1024;
inline constexpr std::uint64_t kMaxArchiveBytes = 256ULL * 1024 * 1024;

}  // namespace platform::archive
