/*
 * Keeps pictures by name in one map for the process, filled by LoadResource and read by Find.
 */
#include "platform/paint/ImageCache.h"

#include <QImageReader>

#include <map>

namespace platform::paint {

namespace {

std::map<QString, QImage>& images() {
    static std::map<QString, QImage> cache;
    return cache;
}

}  // namespace

QString pictureResourcePath(int resourceId) {
    return QStringLiteral(":/pictures/%1.png").arg(resourceId);
}

QImage readPicture(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

void ImageCache::LoadResource(const QString& name, int resourceId) {
    if (name.isEmpty() || images().contains(name)) {
        return;
    }
    // A picture that failed to load is stored as well, so it is not read again until Clear.
    images().emplace(name, readPicture(pictureResourcePath(resourceId)));
}

const QImage* ImageCache::Find(const QString& name) {
    const auto it = images().find(name);
    // Map entries do not move when others are added, so the pointer holds until Clear.
    return it == images().end() ? nullptr : &it->second;
}

void ImageCache::Clear() {
    images().clear();
}

}  // namespace platform::paint
