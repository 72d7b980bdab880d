#include "platform/paint/ImageCache.h"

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

void ImageCache::LoadResource(const QString& name, int resourceId) {
    if (name.isEmpty() || images().contains(name)) {
        return;
    }
    images().emplace(name, QImage(pictureResourcePath(resourceId)));
}

const QImage* ImageCache::Find(const QString& name) {
    const auto it = images().find(name);
    return it == images().end() ? nullptr : &it->second;
}

void ImageCache::Clear() {
    images().clear();
}

}  // namespace platform::paint
