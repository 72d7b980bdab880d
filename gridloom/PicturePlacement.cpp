#include "gridloom/PicturePlacement.h"

namespace gridloom {

namespace {

std::optional<double> offset(EAlignment alignment, EAlignment start, EAlignment end, double room) {
    if (alignment == start) {
        return 0.0;
    }
    if (alignment == EAlignment::Center) {
        return room * 0.5;
    }
    if (alignment == end) {
        return room;
    }
    return std::nullopt;
}

}  // namespace

QRectF insetPictureRect(const QRectF& range) {
    return QRectF(range.left() + kPictureInset, range.top() + kPictureInset, range.width() - 2 * kPictureInset,
                  range.height() - 2 * kPictureInset);
}

std::optional<QRectF> alignedPictureRect(const QRectF& range, QSizeF own, bool fit, EAlignment horizontal,
                                         EAlignment vertical) {
    const QSizeF size = fit ? range.size() : own;
    const auto x = offset(horizontal, EAlignment::Left, EAlignment::Right, range.width() - size.width());
    const auto y = offset(vertical, EAlignment::Top, EAlignment::Bottom, range.height() - size.height());
    if (!x || !y) {
        return std::nullopt;
    }
    return QRectF(QPointF(range.left() + *x, range.top() + *y), size);
}

}  // namespace gridloom
