#pragma once

#include <QRgb>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>

namespace platform::spreadsheet {

enum class BorderLine : unsigned char {
    None,
    Thin,
    Medium,
    Dashed,
    Dotted,
    Thick,
    Double,
    Hair,
    MediumDashed,
    DashDot,
    MediumDashDot,
    DashDotDot,
    MediumDashDotDot,
    SlantDashDot,
};

struct Border {
    BorderLine line = BorderLine::None;
    QRgb colour = 0xff000000;  // the alpha is not used
    bool operator==(const Border&) const = default;
};

enum class BorderSide : unsigned char { Top, Bottom, Left, Right, DiagonalUp, DiagonalDown };
inline constexpr std::size_t kBorderSides = 6;

enum class HorizontalAlignment : unsigned char {
    General,
    Left,
    Center,
    Right,
    Fill,
    Justify,
    CenterContinuous,
    Distributed
};
enum class VerticalAlignment : unsigned char { Bottom, Top, Center, Justify, Distributed };

enum class Underline : unsigned char { None, Single, Double, SingleAccounting, DoubleAccounting };

// The rotation the file stores for text set one character under the other.
inline constexpr int kStackedRotation = 255;

// A Japanese face is marked with the Japanese character set, so that readers take it for every script, digits
// included.
inline constexpr int kShiftJisCharset = 128;
inline constexpr int kModernFamily = 3;

// The character set that goes with a face name: Japanese when the name is not plain Latin.
int charsetForFace(const QString& face);

struct Font {
    QString name = QStringLiteral("ＭＳ Ｐゴシック");
    double size = 11;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    Underline underline = Underline::None;
    std::optional<QRgb> colour;  // none: automatic
    int family = kModernFamily;
    int charset = kShiftJisCharset;
    QString scheme;  // kept from a read file
    bool operator==(const Font&) const = default;
};

// Everything a cell format holds. A read file's formats come in through it; what it does not model (named cell
// styles, protection) is dropped.
struct CellStyle {
    Font font;
    std::optional<QRgb> fill;  // solid or patterned fill colour; none: no fill
    QString fillPattern;       // "solid" unless a read file says otherwise
    std::optional<QRgb> patternColour;
    std::array<Border, kBorderSides> borders{};
    HorizontalAlignment horizontal = HorizontalAlignment::General;
    VerticalAlignment vertical = VerticalAlignment::Bottom;
    int rotation = 0;  // 0..180 as the file stores it, or kStackedRotation
    bool wrap = false;
    bool shrink = false;
    int indent = 0;
    QString numberFormat = QStringLiteral("General");
    bool locked = true;
    bool hidden = false;
    bool quotePrefix = false;

    const Border& border(BorderSide side) const { return borders[static_cast<std::size_t>(side)]; }
    Border& border(BorderSide side) { return borders[static_cast<std::size_t>(side)]; }
    bool operator==(const CellStyle&) const = default;
};

std::size_t hashStyle(const CellStyle& style);

}  // namespace platform::spreadsheet
