/*
 * Finds and loads the archiver library and wraps its handle, so that the object's lifetime decides
 * how long looked-up entry points may be called. A path set as an override replaces the whole
 * search and is shared by the process.
 */
#include "platform/archive/ArchiverLibrary.h"

#include "platform/archive/ArchiverApi.h"
#include "platform/fs/ProgramFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace platform::archive {

namespace {

QString& overridden() {
    static QString path;
    return path;
}

void* open(const QByteArray& path) {
    // RTLD_NOW makes an unresolved symbol fail the load here instead of a later call.
    return ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

void overrideArchiverLibrary(const QString& path) {
    overridden() = path;
}

std::unique_ptr<ArchiverLibrary> ArchiverLibrary::load() {
    void* handle = nullptr;
    const QString name = QString::fromLatin1(kArchiverLibraryName);
    // With an override there is no fallback: if that file does not load, the result is null.
    if (!overridden().isEmpty()) {
        handle = open(QFile::encodeName(overridden()));
    } else {
        QStringList candidates{platform::fs::programFolder() + name};
        // Qt knows the executable's folder only once an application object exists.
        if (QCoreApplication::instance()) {
            candidates << QCoreApplication::applicationDirPath() + u'/' + name;
        }
        for (const QString& candidate : candidates) {
            // A file that exists but does not load is passed over, and the next candidate is
            // tried.
            if (QFileInfo::exists(candidate) && (handle = open(QFile::encodeName(candidate)))) {
                break;
            }
        }
        if (!handle) {
            // A name without a slash makes dlopen use the system's search.
            handle = open(QByteArray(kArchiverLibraryName));
        }
    }
    if (!handle) {
        return nullptr;
    }
    return std::unique_ptr<ArchiverLibrary>(new ArchiverLibrary(handle));
}

ArchiverLibrary::~ArchiverLibrary() {
    ::dlclose(m_handle);
}

void* ArchiverLibrary::symbol(const char* name) const {
    return ::dlsym(m_handle, name);
}

}  // namespace platform::archive
