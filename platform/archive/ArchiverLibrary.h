#pragma once

#include <QString>

#include <memory>

namespace platform::archive {

// The archiver library, loaded for one operation and freed again when this object goes. It is looked for in
// the program's folder first, then beside the running executable, then by the system's library search.
class ArchiverLibrary {
public:
    ~ArchiverLibrary();
    ArchiverLibrary(const ArchiverLibrary&) = delete;
    ArchiverLibrary& operator=(const ArchiverLibrary&) = delete;

    // Null when the library cannot be loaded.
    static std::unique_ptr<ArchiverLibrary> load();

    // The named entry point, or null when the library lacks it.
    template <typename Fn>
    Fn entry(const char* name) const {
        return reinterpret_cast<Fn>(symbol(name));
    }

private:
    explicit ArchiverLibrary(void* handle) : m_handle(handle) {}
    void* symbol(const char* name) const;

    void* m_handle;
};

// Tests point the loader at one file (which may be missing or lack entry points); empty restores the search.
void overrideArchiverLibrary(const QString& path);

}  // namespace platform::archive
