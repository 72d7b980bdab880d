/*
 * Places an image file as a picture over the selected range of the current sheet. Both PasteImage
 * overloads run inside guarded and hand placePicture a callback that turns the range and the
 * picture's own size into a rectangle. The picture is appended last, after the checks, so a
 * refused call adds nothing to the sheet.
 */
#include "gridloom/CGridloomBuilder.h"
#include "gridloom/PicturePlacement.h"
#include "platform/spreadsheet/Picture.h"
#include "platform/spreadsheet/SheetGeometry.h"
#include "platform/spreadsheet/Workbook.h"

#include <QFileInfo>

namespace gridloom {

using namespace platform::spreadsheet;

bool CGridloomBuilder::placePicture(const QString& path,
                                    const std::function<QRectF(const QRectF& range, QSizeF own)>& place,
                                    std::optional<int> transparent) {
    if (!need(Needs::Range)) {
        return false;
    }
    const QRectF range = rangeRect(*m_sheet, *m_range);
    if (!QFileInfo(path).isFile()) {
        return SetErrorCode(EGridloomErrorCode::PictureMissing);
    }
    const auto image = readPictureFile(path);
    if (!image) {
        return fail(QStringLiteral("画像ファイル「%1」を読み込めません。").arg(QFileInfo(path).fileName()));
    }
    const QRectF rect = place(range, pictureSizeInPoints(*image));
    // A null rectangle is the callback's refusal. No error code is set here, so the one the
    // callback chose, such as BadArgument, stays.
    if (rect.isNull()) {
        return false;
    }
    Picture picture;
    picture.bytes = encodePicture(*image, transparent);
    picture.rect = rect;
    m_sheet->pictures().push_back(std::move(picture));
    return SetErrorCode(EGridloomErrorCode::Success);
}

bool CGridloomBuilder::PasteImage(const QString& path, bool transparent, int colour) {
    return guarded(false, [&] {
        return placePicture(
            path, [](const QRectF& range, QSizeF) { return insetPictureRect(range); },
            transparent ? std::optional<int>(colour) : std::nullopt);
    });
}

bool CGridloomBuilder::PasteImage(const QString& path, bool fit, EAlignment horizontal, EAlignment vertical) {
    return guarded(false, [&] {
        return placePicture(
            path,
            [&](const QRectF& range, QSizeF own) {
                // alignedPictureRect gives no value for arguments it rejects; that becomes
                // BadArgument plus a null rectangle, which makes placePicture stop before it
                // encodes anything.
                const auto rect = alignedPictureRect(range, own, fit, horizontal, vertical);
                if (!rect) {
                    SetErrorCode(EGridloomErrorCode::BadArgument);
                }
                return rect.value_or(QRectF());
            },
            std::nullopt);
    });
}

}  // namespace gridloom
