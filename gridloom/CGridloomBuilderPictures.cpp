#include "gridloom/CGridloomBuilder.h"
#include "platform/spreadsheet/Picture.h"
#include "platform/spreadsheet/SheetGeometry.h"
#include "platform/spreadsheet/Workbook.h"

#include <QFileInfo>

namespace gridloom {

using namespace platform::spreadsheet;

namespace {

// The space left around a picture placed over a range, on every side, in points.
constexpr double kPictureInset = 0.8661417322834647;

}  // namespace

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
            path,
            [](const QRectF& range, QSizeF) {
                return QRectF(range.left() + kPictureInset, range.top() + kPictureInset,
                              range.width() - 2 * kPictureInset, range.height() - 2 * kPictureInset);
            },
            transparent ? std::optional<int>(colour) : std::nullopt);
    });
}

bool CGridloomBuilder::PasteImage(const QString& path, bool fit, EAlignment horizontal, EAlignment vertical) {
    return guarded(false, [&] {
        const auto offset = [](EAlignment alignment, EAlignment start, EAlignment end, double room) {
            if (alignment == start) {
                return std::optional<double>(0);
            }
            if (alignment == EAlignment::Center) {
                return std::optional<double>(room * 0.5);
            }
            if (alignment == end) {
                return std::optional<double>(room);
            }
            return std::optional<double>();
        };
        return placePicture(
            path,
            [&](const QRectF& range, QSizeF own) {
                const QSizeF size = fit ? range.size() : own;
                const auto x = offset(horizontal, EAlignment::Left, EAlignment::Right, range.width() - size.width());
                const auto y = offset(vertical, EAlignment::Top, EAlignment::Bottom, range.height() - size.height());
                if (!x || !y) {
                    SetErrorCode(EGridloomErrorCode::BadArgument);
                    return QRectF();
                }
                return QRectF(QPointF(range.left() + *x, range.top() + *y), size);
            },
            std::nullopt);
    });
}

}  // namespace gridloom
