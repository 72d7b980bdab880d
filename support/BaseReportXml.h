#pragma once

#include <QString>

// "BaseReportXML.xml" of an output-format archive: the cells of a board's template workbook, kept as three tables
// keyed by grade and sheet number. The cell and border fields keep the spreadsheet's own enumeration values.
namespace support::basereportxml {

inline const QString kDocument = u"BaseReportXML.xml"_qs;
inline const QString kRoot = u"帳票"_qs;

inline const QString kSheetTable = u"帳票情報"_qs;
inline const QString kCellTable = u"セル情報"_qs;
inline const QString kBorderTable = u"罫線情報"_qs;

// ---- keys (attributes)
inline const QString kGradeField = u"学年"_qs;
inline const QString kSheetNumberField = u"シート番号"_qs;
inline const QString kRowField = u"行"_qs;
inline const QString kColumnField = u"列"_qs;
inline const QString kBorderPositionField = u"罫線位置"_qs;

// ---- 帳票情報: grade, format name, columns, rows
inline const QString kFormatNameField = u"帳票名"_qs;
inline const QString kColumnCountField = u"最大列数"_qs;
inline const QString kRowCountField = u"最大行数"_qs;
inline constexpr int kFormatNameAt = 1;
inline constexpr int kColumnCountAt = 2;
inline constexpr int kRowCountAt = 3;

// ---- セル情報, by position
inline const QString kTextField = u"文字列"_qs;
inline const QString kWidthField = u"セル幅"_qs;
inline const QString kHeightField = u"セル高さ"_qs;
inline const QString kFontColourField = u"文字色"_qs;
inline const QString kInteriorColourField = u"背景色"_qs;
inline const QString kOrientationField = u"文字向"_qs;
inline const QString kWrapField = u"折り返し有無"_qs;
inline const QString kMergeOriginField = u"結合開始点フラグ"_qs;
inline const QString kMergedField = u"結合済フラグ"_qs;
inline const QString kMergeColumnField = u"列開始位置"_qs;
inline const QString kMergeRowField = u"行開始位置"_qs;
inline const QString kMergeRowsField = u"行結合数"_qs;
inline const QString kMergeColumnsField = u"列結合数"_qs;
inline const QString kFontNameField = u"フォント名"_qs;
inline const QString kFontSizeField = u"サイズ"_qs;
inline const QString kFontStyleField = u"スタイル"_qs;
inline const QString kUnderlineField = u"下線"_qs;
inline const QString kHorizontalField = u"水平"_qs;
inline const QString kVerticalField = u"垂直"_qs;
enum CellAt {
    kCellGradeAt = 0,
    kCellRowAt,
    kCellColumnAt,
    kCellTextAt,
    kCellWidthAt,
    kCellHeightAt,
    kCellFontColourAt,
    kCellInteriorAt,
    kCellOrientationAt,
    kCellWrapAt,
    kCellMergeOriginAt,
    kCellMergedAt,
    kCellMergeColumnAt,
    kCellMergeRowAt,
    kCellMergeRowsAt,
    kCellMergeColumnsAt,
    kCellFontNameAt,
    kCellFontSizeAt,
    kCellFontStyleAt,
    kCellUnderlineAt,
    kCellHorizontalAt,
    kCellVerticalAt,
};

// ---- 罫線情報: six rows per cell (top, bottom, left, right, diagonal up, diagonal down)
inline const QString kLineStyleField = u"スタイル"_qs;
inline const QString kLineWeightField = u"罫線幅"_qs;
inline const QString kLineColourField = u"罫線色"_qs;
inline constexpr int kBordersPerCell = 6;

// What the stored texts keep.
inline constexpr int kTextLength = 256;
inline constexpr int kFontNameLength = 31;
inline constexpr int kFontStyleLength = 31;

}  // namespace support::basereportxml
