#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

namespace platform::spreadsheet {

// A picture placed on a sheet: its file's bytes (PNG, or JPEG as a read file held it) and where it lies, in
// points from the sheet's top-left corner.
struct Picture {
    QByteArray bytes;
    QString extension = QStringLiteral("png");
    QRectF rect;
    QString name;
};

// Reads a picture file by its content, whatever its name says (the report's picture files are BMP named
// "*.xtf"), within the engine's size limits. nullopt when it is no picture the engine can read.
std::optional<QImage> readPictureFile(const QString& path);
std::optional<QImage> readPictureBytes(const QByteArray& bytes);

// The picture as PNG; with a key colour (0x00BBGGRR), the pixels of that colour become transparent.
QByteArray encodePicture(const QImage& image, std::optional<int> transparentColour = std::nullopt);

// The picture's own size in points, at the resolution the file gives (96 dots an inch when it gives none).
QSizeF pictureSizeInPoints(const QImage& image);

}  // namespace platform::spreadsheet
