#include "platform/spreadsheet/Picture.h"

#include "platform/spreadsheet/Colour.h"
#include "platform/spreadsheet/Limits.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cmath>

namespace platform::spreadsheet {

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kScreenDpi = 96;
constexpr double kInchesPerMetre = 0.0254;

std::optional<QImage> readFrom(QIODevice* device) {
    QImageReader reader(device);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kMaxPictureAllocationMb);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)) {
        return std::nullopt;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    return image;
}

}  // namespace

std::optional<QImage> readPictureFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return readFrom(&file);
}

std::optional<QImage> readPictureBytes(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return readFrom(&buffer);
}

QByteArray encodePicture(const QImage& image, std::optional<int> transparentColour) {
    QImage out = image;
    if (transparentColour) {
        out = image.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = rgbFromBgr(*transparentColour);
        for (int y = 0; y < out.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x) {
                if ((line[x] & 0x00ffffff) == (key & 0x00ffffff)) {
                    line[x] = 0;
                }
            }
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    out.save(&buffer, "PNG");
    return png;
}

QSizeF pictureSizeInPoints(const QImage& image) {
    // The file's own resolution, read as whole dots an inch (files store dots a metre); 96 when it has none.
    const auto dpi = [](int dotsPerMetre) {
        const double perInch = std::round(dotsPerMetre * kInchesPerMetre);
        return perInch > 0 ? perInch : kScreenDpi;
    };
    return QSizeF(image.width() * kPointsPerInch / dpi(image.dotsPerMeterX()),
                  image.height() * kPointsPerInch / dpi(image.dotsPerMeterY()));
}

}  // namespace platform::spreadsheet
