#include "gridloom/CellCodes.h"

#include "gridloom/GridloomTypes.h"

namespace gridloom::codes {

using platform::spreadsheet::BorderLine;
using platform::spreadsheet::HorizontalAlignment;
using platform::spreadsheet::VerticalAlignment;

namespace {

constexpr int kContinuous = static_cast<int>(ELineStyle::Continuous);
constexpr int kDash = static_cast<int>(ELineStyle::Dash);
constexpr int kDashDot = static_cast<int>(ELineStyle::DashDot);
constexpr int kDashDotDot = static_cast<int>(ELineStyle::DashDotDot);
constexpr int kDot = static_cast<int>(ELineStyle::Dot);
constexpr int kDouble = static_cast<int>(ELineStyle::Double);
constexpr int kSlantDashDot = static_cast<int>(ELineStyle::SlantDashDot);
constexpr int kNone = static_cast<int>(ELineStyle::None);
constexpr int kHairline = static_cast<int>(ELineWeight::Hairline);
constexpr int kThin = static_cast<int>(ELineWeight::Thin);
constexpr int kMedium = static_cast<int>(ELineWeight::Medium);
constexpr int kThick = static_cast<int>(ELineWeight::Thick);

struct LineCodes {
    BorderLine line;
    int style;
    int weight;
};

// Read back as the program reports each line.
constexpr LineCodes kLines[] = {
    {BorderLine::None, kNone, kThin},
    {BorderLine::Thin, kContinuous, kThin},
    {BorderLine::Hair, kContinuous, kHairline},
    {BorderLine::Medium, kContinuous, kMedium},
    {BorderLine::Thick, kContinuous, kThick},
    {BorderLine::Dotted, kDot, kThin},
    {BorderLine::Dashed, kDash, kThin},
    {BorderLine::MediumDashed, kDash, kMedium},
    {BorderLine::DashDot, kDashDot, kThin},
    {BorderLine::MediumDashDot, kDashDot, kMedium},
    {BorderLine::DashDotDot, kDashDotDot, kThin},
    {BorderLine::MediumDashDotDot, kDashDotDot, kMedium},
    {BorderLine::Double, kDouble, kThick},
    {BorderLine::SlantDashDot, kSlantDashDot, kMedium},
};

constexpr std::pair<HorizontalAlignment, EAlignment> kHorizontal[] = {
    {HorizontalAlignment::General, EAlignment::General},
    {HorizontalAlignment::Left, EAlignment::Left},
    {HorizontalAlignment::Center, EAlignment::Center},
    {HorizontalAlignment::Right, EAlignment::Right},
    {HorizontalAlignment::Fill, EAlignment::Fill},
    {HorizontalAlignment::Justify, EAlignment::Justify},
    {HorizontalAlignment::CenterContinuous, EAlignment::CenterAcrossSelection},
    {HorizontalAlignment::Distributed, EAlignment::Distributed},
};

constexpr std::pair<VerticalAlignment, EAlignment> kVertical[] = {
    {VerticalAlignment::Top, EAlignment::Top},
    {VerticalAlignment::Center, EAlignment::Center},
    {VerticalAlignment::Bottom, EAlignment::Bottom},
    {VerticalAlignment::Justify, EAlignment::Justify},
    {VerticalAlignment::Distributed, EAlignment::Distributed},
};

constexpr std::pair<platform::spreadsheet::Underline, EUnderline> kUnderlines[] = {
    {platform::spreadsheet::Underline::None, EUnderline::None},
    {platform::spreadsheet::Underline::Single, EUnderline::Single},
    {platform::spreadsheet::Underline::Double, EUnderline::Double},
    {platform::spreadsheet::Underline::SingleAccounting, EUnderline::SingleAccounting},
    {platform::spreadsheet::Underline::DoubleAccounting, EUnderline::DoubleAccounting},
};

constexpr int kQuarterTurn = 90;

template <typename Model, typename Code, std::size_t N>
std::optional<Model> toModel(const std::pair<Model, Code> (&table)[N], int code) {
    for (const auto& [model, value] : table) {
        if (static_cast<int>(value) == code) {
            return model;
        }
    }
    return std::nullopt;
}

template <typename Model, typename Code, std::size_t N>
int toCode(const std::pair<Model, Code> (&table)[N], Model model) {
    for (const auto& [entry, value] : table) {
        if (entry == model) {
            return static_cast<int>(value);
        }
    }
    return static_cast<int>(table[0].second);
}

}  // namespace

std::optional<BorderLine> borderLine(int style, int weight) {
    const bool medium = weight == kMedium;
    switch (style) {
        case kNone:
            return BorderLine::None;
        case kContinuous:
            switch (weight) {
                case kHairline:
                    return BorderLine::Hair;
                case kThin:
                    return BorderLine::Thin;
                case kMedium:
                    return BorderLine::Medium;
                case kThick:
                    return BorderLine::Thick;
                default:
                    return std::nullopt;
            }
        case kDot:
            return BorderLine::Dotted;
        case kDash:
            return medium ? BorderLine::MediumDashed : BorderLine::Dashed;
        case kDashDot:
            return medium ? BorderLine::MediumDashDot : BorderLine::DashDot;
        case kDashDotDot:
            return medium ? BorderLine::MediumDashDotDot : BorderLine::DashDotDot;
        case kDouble:
            return BorderLine::Double;
        case kSlantDashDot:
            return BorderLine::SlantDashDot;
        default:
            return std::nullopt;
    }
}

std::pair<int, int> borderCodes(BorderLine line) {
    for (const LineCodes& entry : kLines) {
        if (entry.line == line) {
            return {entry.style, entry.weight};
        }
    }
    return {kNone, kThin};
}

std::optional<HorizontalAlignment> horizontal(int code) {
    return toModel(kHorizontal, code);
}
int horizontalCode(HorizontalAlignment alignment) {
    return toCode(kHorizontal, alignment);
}
std::optional<VerticalAlignment> vertical(int code) {
    return toModel(kVertical, code);
}
int verticalCode(VerticalAlignment alignment) {
    return toCode(kVertical, alignment);
}

std::optional<int> rotation(int orientation) {
    switch (orientation) {
        case static_cast<int>(EAlignment::Horizontal):
            return 0;
        case static_cast<int>(EAlignment::Vertical):
            return platform::spreadsheet::kStackedRotation;
        case static_cast<int>(EAlignment::Upward):
            return kQuarterTurn;
        case static_cast<int>(EAlignment::Downward):
            return 2 * kQuarterTurn;
        default:
            break;
    }
    if (orientation < -kQuarterTurn || orientation > kQuarterTurn) {
        return std::nullopt;
    }
    // The file counts downward turns from 91 to 180.
    return orientation >= 0 ? orientation : kQuarterTurn - orientation;
}

int orientationCode(int rotation) {
    if (rotation == 0) {
        return static_cast<int>(EAlignment::Horizontal);
    }
    if (rotation == platform::spreadsheet::kStackedRotation) {
        return static_cast<int>(EAlignment::Vertical);
    }
    return rotation <= kQuarterTurn ? rotation : kQuarterTurn - rotation;
}

std::optional<platform::spreadsheet::Underline> underline(int code) {
    if (code == kProgramUnderline) {
        return platform::spreadsheet::Underline::None;
    }
    return toModel(kUnderlines, code);
}

int underlineCode(platform::spreadsheet::Underline value) {
    return toCode(kUnderlines, value);
}

std::optional<FontStyle> fontStyle(const QString& name) {
    const QString plain = name.simplified();
    if (plain == u"標準" || plain.compare(u"Regular", Qt::CaseInsensitive) == 0) {
        return FontStyle{};
    }
    if (plain == u"太字" || plain.compare(u"Bold", Qt::CaseInsensitive) == 0) {
        return FontStyle{true, false};
    }
    if (plain == u"斜体" || plain.compare(u"Italic", Qt::CaseInsensitive) == 0) {
        return FontStyle{false, true};
    }
    if (plain == u"太字 斜体" || plain == u"斜体 太字" || plain.compare(u"Bold Italic", Qt::CaseInsensitive) == 0) {
        return FontStyle{true, true};
    }
    return std::nullopt;
}

QString fontStyleName(bool bold, bool italic) {
    if (bold && italic) {
        return QStringLiteral("太字 斜体");
    }
    if (bold) {
        return QStringLiteral("太字");
    }
    return italic ? QStringLiteral("斜体") : QStringLiteral("標準");
}

}  // namespace gridloom::codes
