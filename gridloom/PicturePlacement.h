#pragma once

#include "gridloom/GridloomExport.h"
#include "gridloom/GridloomTypes.h"

#include <QRectF>

#include <optional>

namespace gridloom {

// The space left around a picture placed over a range, on every side, in points.
inline constexpr double kPictureInset = 0.8661417322834647;

// A picture stretched over a range, inset on every side.
GRIDLOOM_EXPORT QRectF insetPictureRect(const QRectF& range);
// A picture of its own size (or the range's, with fit) aligned in a range; nullopt for an alignment that is
// not left, centre or right (horizontal) or top, centre or bottom (vertical).
GRIDLOOM_EXPORT std::optional<QRectF> alignedPictureRect(const QRectF& range, QSizeF own, bool fit,
                                                         EAlignment horizontal, EAlignment vertical);

}  // namespace gridloom
