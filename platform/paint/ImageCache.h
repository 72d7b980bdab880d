#pragma once

#include <QImage>
#include <QString>

namespace platform::paint {

// The program's pictures loaded once by name from the resources (":/pictures/<id>.png") and then drawn by name
// at fixed places. Lives for the whole run; names compare exactly.
class ImageCache {
public:
    // Nothing for an empty name or a name already held; a picture that cannot be loaded leaves an empty image.
    static void LoadResource(const QString& name, int resourceId);
    // Null when the name was never loaded.
    static const QImage* Find(const QString& name);
    static void Clear();
};

// The path of a picture resource by its id.
QString pictureResourcePath(int resourceId);

// A picture of the resources (all PNG), read as PNG: left to guess, Qt would first load every image format plugin
// to ask whether it reads the file. An empty image when it cannot be read.
QImage readPicture(const QString& path);

}  // namespace platform::paint
