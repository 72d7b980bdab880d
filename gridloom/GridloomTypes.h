#pragma once

#include <QString>

#include <array>

namespace gridloom {

// The builder's result of its last operation.
enum class EGridloomErrorCode : int {
    Success = 0,
    NoTarget = 1,  // the target sheet or cell does not exist
    Failure = 2,   // the operation failed (reported in a box)
    NoApplication = 3,
    NoWorkbook = 4,
    NoSheet = 5,
    NoRange = 6,
    BadArgument = 7,
    PictureMissing = 8,
    NoCsvBlock = 9,
};

// The spreadsheet program's own numbers, passed through as they are.
enum class EBorder : int {
    DiagonalDown = 5,
    DiagonalUp = 6,
    EdgeLeft = 7,
    EdgeTop = 8,
    EdgeBottom = 9,
    EdgeRight = 10,
    InsideVertical = 11,
    InsideHorizontal = 12,
};

enum class ELineStyle : int {
    Continuous = 1,
    Dash = -4115,
    DashDot = 4,
    DashDotDot = 5,
    Dot = -4118,
    Double = -4119,
    SlantDashDot = 13,
    None = -4142,
};

enum class ELineWeight : int { Hairline = 1, Thin = 2, Medium = -4138, Thick = 4 };

enum class EAlignment : int {
    General = 1,
    Left = -4131,
    Center = -4108,
    Right = -4152,
    Top = -4160,
    Bottom = -4107,
    Justify = -4130,
    Distributed = -4117,
    Fill = 5,
    CenterAcrossSelection = 7,
    Horizontal = -4128,  // orientation: plain text
    Vertical = -4166,    // orientation: one character under the other
    Upward = -4171,
    Downward = -4170,
};

enum class EUnderline : int { None = -4142, Single = 2, Double = -4119, SingleAccounting = 4, DoubleAccounting = 5 };

// The program's own "no underline", which it passes when it sets a font.
inline constexpr int kProgramUnderline = 1;

// One edge of a cell as read back.
struct ExcelCellBorder {
    int lineStyle = static_cast<int>(ELineStyle::None);
    int weight = static_cast<int>(ELineWeight::Thin);
    int colour = 0;  // 0x00BBGGRR
};

struct ExcelCellFont {
    QString name = QStringLiteral("ＭＳ ゴシック");  // at most 31 characters
    int size = 8;
    QString style = QStringLiteral("標準");  // at most 31 characters
    int underline = kProgramUnderline;
};

struct ExcelCellAlignment {
    int horizontal = static_cast<int>(EAlignment::Left);
    int vertical = static_cast<int>(EAlignment::Center);
};

// Order of the borders in ExcelCell::borders.
enum class ExcelBorderSlot : int { Top = 0, Bottom, Left, Right, DiagonalUp, DiagonalDown };
inline constexpr int kExcelCellBorders = 6;
inline constexpr int kExcelCellValueLength = 256;
inline constexpr int kExcelFontTextLength = 31;

// One cell read back by GetExcelData. The initial values are the program's defaults; what the read skips keeps
// them.
struct ExcelCell {
    QString value;  // at most 256 characters
    std::array<ExcelCellBorder, kExcelCellBorders> borders{};
    ExcelCellFont font;
    ExcelCellAlignment alignment;
    double columnWidth = 0;  // characters
    double rowHeight = 0;    // points
    int fontColour = 0;
    int interiorColour = 0xFFFFFF;
    int orientation = 0;
    bool wrap = false;
    bool mergeOrigin = false;   // the top-left cell of a merged area
    bool merged = false;        // any cell of a merged area
    int mergeOriginColumn = 0;  // 0-based in the block
    int mergeOriginRow = 0;
    int mergeColumns = 0;  // set in the top-left cell only
    int mergeRows = 0;
};

// How a sheet prints: what a report's page set-up asks of the paper.
struct PrintLayout {
    bool landscape = false;
    int titleRows = 0;  // the leading rows repeated at the top of every page
    int titleColumns = 0;
    bool printDate = false;
    bool pageNumber = false;
};

}  // namespace gridloom
