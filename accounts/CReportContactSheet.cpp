/*
 * Lays the contact sheet out on a fixed grid of small square cells, merged into wider ones where
 * text or an answer needs room. The tables at the top hold positions and fixed texts, and
 * bodyTexts joins them with the class, version and folder values. SetupFonts measures those texts
 * to pick one size per role, and SetupBody writes the same list using the font slots filled that
 * way. SetData has to come before the build, since both steps read the kept texts. Merges, borders
 * and text positions describe the same cells in separate tables and must be changed together.
 */
#include "accounts/CReportContactSheet.h"

#include "accounts/ContactSheetFolders.h"
#include "common/CConfig.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/fs/StoredPath.h"
#include "platform/shell/OsVersion.h"
#include "reports/engine/ReportTextMetrics.h"
#include "version/MasterVersionInfo.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace accounts {

namespace {

// The grid has to stay within the A4 page: 47 columns of 3.8 mm are 178.6 mm, or 200.6 mm with
// both side margins. The 52 plain, 2 tall and 6 taller rows make 269.8 mm, or 279.8 mm with the
// end margins.
constexpr int kRows = 60;
constexpr int kColumns = 47;
constexpr double kCellMm = 3.8;
constexpr double kTallRowMm = 7.6;
constexpr double kTallerRowMm = 9.5;
// The password row keeps the height of the rows around it: it tells only whether a password is set.
constexpr std::array kTallRows{2, 3};
// The title, the four answer rows and the mail row, the last five being higher to leave room for
// handwriting.
constexpr std::array kTallerRows{0, 25, 29, 33, 38, 42};
constexpr int kMarginSideMm = 11;
constexpr int kMarginEndMm = 5;
constexpr double kLabelOffsetMm = 1.0;

constexpr char16_t kFace[] = u"メイリオ";
// The size is in tenths of a point, so 270 is 27 points.
struct Slot {
    int size;
    int style;
};
// Slots 0 to 3 have fixed sizes. The role slots follow directly, so kFirstRoleSlot must equal the
// length of this table.
constexpr std::array<Slot, 4> kSlots{{{270, 1}, {210, 0}, {210, 1}, {120, 0}}};
constexpr int kBodySlot = 3;

// The texts of the sheet's body by what they are to the reader. The texts of one role share one size: the
// largest up to the body's at which each of them fits its cell on one line. A text shrunk to its own cell would
// stand beside its like in a size of its own. A value too long to fit at a readable size (a deep backup folder)
// shrinks alone, so that it does not take the rest of the environment down with it.
enum class Role { Heading, Note, Number, Item, Example, EnvironmentLabel, EnvironmentValue, LongEnvironmentValue };
// Must match the number of enumerators in Role: SetupFonts counts up to it, and a role beyond it
// would get no font slot.
constexpr int kRoleCount = 8;
constexpr int kFirstRoleSlot = 4;
constexpr int kSizeStep = 5;  // tenths of a point
constexpr int kSmallestSize = 50;
constexpr int kReadableValueSize = 80;  // the least an ordinary environment value is printed at
constexpr int kMeasureDpi = 600;        // the measured layout's printer resolution
constexpr double kMmPerInch = 25.4;
constexpr double kTenthPointsPerInch = 720.0;
// What a text leaves free of its cell's width, for rounding at other resolutions.
constexpr double kWidthSlack = 0.98;

constexpr reports::ColorRef kBlack = 0x000000;
constexpr reports::ColorRef kWhite = 0xFFFFFF;
// The face may be substituted by a wider one: a heading text shrinks to its cell rather than being cut.
constexpr int kMiddle = reports::kFormatMiddle | reports::kFormatShrink;
constexpr int kCentred = reports::kFormatCentre | kMiddle;

constexpr reports::CellDescriptor kTitle{11, 0, u"Brisel　お問い合わせシート", kCentred, kBlack, kWhite, 0};
// The -1 and null entries are filled by the column, row and text given to PutCell. The last number
// is the font slot.
constexpr reports::CellDescriptor kStyleA{-1, -1, nullptr, kMiddle, reports::kNoFill, 0, 1};
constexpr reports::CellDescriptor kStyleC{-1, -1, nullptr, kCentred, reports::kNoFill, 0, 3};

constexpr int kLabelColumn = 2;
constexpr int kValueColumn = 13;
constexpr int kPasswordRow = 9;
constexpr int kInstallRow = 12;
constexpr int kDataRow = 14;
constexpr int kBackupRow = 16;

// The default role lets kLabels leave it out; the form's texts name theirs.
struct Text {
    int column;
    int row;
    const char16_t* text;
    Role role = Role::EnvironmentLabel;
};

// The labels of the environment rows, written with the label offset.
constexpr std::array<Text, 9> kLabels{{
    {kLabelColumn, 6, u"学年・組"},
    {kLabelColumn, 7, u"期区分"},
    {kLabelColumn, 8, u"先生名"},
    {kLabelColumn, kPasswordRow, u"パスワード"},
    {kLabelColumn, 10, u"プログラムバージョン"},
    {kLabelColumn, 11, u"OSバージョン"},
    {kLabelColumn, kInstallRow, u"インストール先フォルダ"},
    {kLabelColumn, kDataRow, u"データフォルダ"},
    {kLabelColumn, kBackupRow, u"自動バックアップ先フォルダ"},
}};

// The fixed texts of the form.
constexpr std::array<Text, 29> kFormTexts{{
    {1, 5, u"◆", Role::Heading},
    {2, 5, u"ご利用いただいている環境", Role::Heading},
    {2, 19, u"下記項目をご記入のうえ、FAXにてご送信ください。", Role::Note},
    {2, 20, u"※", Role::Note},
    {3, 20, u"（必須）と記載されている項目につきましては、すべてご記入ください。", Role::Note},
    {1, 22, u"◆", Role::Heading},
    {2, 22, u"お客様情報", Role::Heading},
    {2, 23, u"1．", Role::Number},
    {3, 23, u"学校名（必須）", Role::Item},
    {2, 24, u"（例：新宿区立Dunmere小学校）", Role::Example},
    {2, 27, u"2．", Role::Number},
    {3, 27, u"特約店名", Role::Item},
    {2, 28, u"（例：○○教材社）", Role::Example},
    {9, 28, u"※弊社テストをご購入いただいた特約店名をご記入ください。", Role::Note},
    {2, 31, u"3．", Role::Number},
    {3, 31, u"お名前（必須）", Role::Item},
    {2, 32, u"（例：Dunmere　太郎）", Role::Example},
    {2, 35, u"4．", Role::Number},
    {3, 35, u"返信手段（必須）", Role::Item},
    {2, 36, u"4-1．", Role::Number},
    {4, 36, u"FAX", Role::Item},
    {2, 37, u"（例：000-111-2222）", Role::Example},
    {2, 40, u"4-2．", Role::Number},
    {4, 40, u"E-Mail", Role::Item},
    {2, 44, u"5．", Role::Number},
    {3, 44, u"お問い合わせ内容（必須）", Role::Item},
    {12, 44, u"※内容を具体的にご記入ください。", Role::Note},
    {2, 45, u"（例：パスワードを忘れた、外国語活動の所見を表示させる方法がわからない、など）", Role::Example},
    {2, 59, u"ご記入いただいた個人情報は、ご質問への回答以外の目的では使用いたしません。", Role::Note},
}};

constexpr Text kMailSample{2, 41, u"（例：%1）", Role::Example};
constexpr Text kAtSign{24, 42, u"@", Role::Item};

struct Merge {
    int column;
    int row;
    int columns;
    int rows;
};
// Holds the merges outside the environment rows, which SetupMerges adds by loop. columnsOf reads
// this table too, so a changed width also changes the size chosen for the text in that cell.
constexpr auto kMerges = std::to_array<Merge>({
    {11, 0, 27, 1}, {2, 2, 7, 1},    {10, 2, 20, 1}, {2, 3, 7, 1},    {10, 3, 20, 1}, {2, 5, 10, 1},   {2, 19, 20, 1},
    {3, 20, 25, 1}, {2, 22, 10, 1},  {3, 23, 10, 1}, {2, 24, 45, 1},  {2, 25, 45, 1}, {3, 27, 10, 1},  {2, 28, 7, 1},
    {9, 28, 25, 1}, {2, 29, 45, 1},  {3, 31, 10, 1}, {2, 32, 45, 1},  {2, 33, 45, 1}, {3, 35, 10, 1},  {2, 36, 2, 1},
    {4, 36, 10, 1}, {2, 37, 45, 1},  {2, 38, 45, 1}, {2, 40, 2, 1},   {4, 40, 10, 1}, {2, 41, 45, 1},  {2, 42, 22, 1},
    {24, 42, 2, 1}, {26, 42, 21, 1}, {3, 44, 9, 1},  {12, 44, 15, 1}, {2, 45, 30, 1}, {2, 46, 45, 12}, {2, 59, 45, 1},
});
// The label covers columns 2 to 12 and the value columns 13 to 46, so 2 + 11 must stay
// kValueColumn and 13 + 34 - 1 must stay kLastColumn.
constexpr int kFirstEnvironmentRow = 6;
constexpr int kLastEnvironmentRow = 17;
constexpr int kLabelColumns = 11;
constexpr int kValueColumns = 34;
constexpr int kLastColumn = 46;
constexpr int kAllSides = reports::kSideTop | reports::kSideBottom | reports::kSideLeft | reports::kSideRight;
constexpr std::array kAnswerRows{25, 29, 33, 38};
constexpr int kMailRow = 42;
constexpr int kFirstQuestionRow = 46;
constexpr int kLastQuestionRow = 57;

QString text(const char16_t* t) {
    return QString::fromUtf16(t);
}

double rowHeightMm(int row) {
    if (std::find(kTallRows.begin(), kTallRows.end(), row) != kTallRows.end()) {
        return kTallRowMm;
    }
    if (std::find(kTallerRows.begin(), kTallerRows.end(), row) != kTallerRows.end()) {
        return kTallerRowMm;
    }
    return kCellMm;
}

// How many columns the cell of a text spans.
int columnsOf(int column, int row) {
    // The lookup goes by a merge's top left cell, so a text has to be placed exactly there to be
    // given the merged width. Otherwise it counts as one column, as the ◆ marks do.
    for (const Merge& m : kMerges) {
        if (m.column == column && m.row == row) {
            return m.columns;
        }
    }
    if (row >= kFirstEnvironmentRow && row <= kLastEnvironmentRow) {
        return column == kLabelColumn ? kLabelColumns : column == kValueColumn ? kValueColumns : 1;
    }
    return 1;
}

int slotOf(Role role) {
    return kFirstRoleSlot + static_cast<int>(role);
}

// The measure of the body's face; it keeps what it measured, so one serves every text.
reports::FontMeasure faceMeasure() {
    return reports::FontMeasure(text(kFace), 0);
}

// Whether a text fits its cell on one line at a size, as the measured layout lays it at the printer's resolution.
bool fitsAt(reports::FontMeasure& measure, const CReportContactSheet::BodyText& t, int size) {
    const double mmPerPixel = kMmPerInch / kMeasureDpi;
    // At 600 dpi, size 120 becomes 100 pixels and size 105 becomes 87, the fraction being dropped.
    measure.SetHeight(static_cast<int>(std::trunc(size * kMeasureDpi / kTenthPointsPerInch)));
    // A value cell has 34 columns of 3.8 mm, less the 1 mm offset: 128.2 mm, of which the slack
    // leaves about 125.6 mm for text.
    const double width = columnsOf(t.column, t.row) * kCellMm - t.offsetMm;
    return measure.lineHeight() * mmPerPixel <= rowHeightMm(t.row) &&
           measure.width(t.text) * mmPerPixel <= width * kWidthSlack;
}

// The largest size up to the body's at which every text of the role fits its cell on one line.
int fittingSize(const std::vector<CReportContactSheet::BodyText>& texts, Role role) {
    reports::FontMeasure measure = faceMeasure();
    // Tries 12 points, then 11.5, and so on down to 5.5. The smallest size is returned without
    // being measured, so a text may still be too wide there.
    for (int size = kSlots[kBodySlot].size; size > kSmallestSize; size -= kSizeStep) {
        const bool fits = std::all_of(texts.begin(), texts.end(), [&](const CReportContactSheet::BodyText& t) {
            // Texts of other roles pass unmeasured. A role with no text at all therefore gets the
            // full body size, as LongEnvironmentValue does when every value is short enough.
            return t.role != static_cast<int>(role) || fitsAt(measure, t, size);
        });
        if (fits) {
            return size;
        }
    }
    return kSmallestSize;
}

}  // namespace

CReportContactSheet::CReportContactSheet(reports::CReportBook& book, const reports::ReportSource& source,
                                         reports::ReportView* view)
    : reports::CReportBase(book, source, view) {
    book.InsertPage(0, text(kContactSheetName));
}

void CReportContactSheet::SetData(const ContactSheetTexts& texts) {
    // bodyTexts reads this copy during the build, so the caller's texts need not outlive the call.
    m_texts = texts;
    book()->SetMargins(kMarginSideMm, kMarginEndMm, kMarginSideMm, kMarginEndMm);
}

int CReportContactSheet::BuildPage(int page) {
    const int result = reports::CReportBase::BuildPage(page);
    ShowBuiltPage(currentPage());
    return result;
}

int CReportContactSheet::SetupFonts() {
    for (size_t slot = 0; slot < kSlots.size(); ++slot) {
        book()->SetFontSlot(static_cast<int>(slot), kSlots[slot].size, kSlots[slot].style, text(kFace));
    }
    // SetupBody builds this list again. Both calls must sort the values into the same roles, or a
    // text would be printed at a size that was not measured for it.
    const std::vector<BodyText> texts = bodyTexts();
    for (int role = 0; role < kRoleCount; ++role) {
        book()->SetFontSlot(slotOf(static_cast<Role>(role)), fittingSize(texts, static_cast<Role>(role)), 0,
                            text(kFace));
    }
    return 0;
}

std::vector<CReportContactSheet::BodyText> CReportContactSheet::bodyTexts() const {
    const common::CConfig& config = common::GetConfig();
    std::vector<BodyText> texts;
    // The shown text is passed apart from the table entry, because samples and values are only
    // known at run time.
    const auto add = [&](const Text& t, const QString& shown, double offsetMm = 0) {
        texts.push_back({t.column, t.row, shown, static_cast<int>(t.role), offsetMm});
    };
    for (const Text& t : kFormTexts) {
        add(t, text(t.text));
    }
    add(kMailSample, text(kMailSample.text).arg(config.supportSampleMail()));
    for (const Text& t : kLabels) {
        add(t, text(t.text), kLabelOffsetMm);
    }
    reports::FontMeasure measure = faceMeasure();
    const auto value = [&](const QString& shown, int row) {
        // The value joins the list as an ordinary one and is then measured there. If it does not
        // fit its cell at 8 points it moves to the long role, so the other values keep their
        // common size.
        add({kValueColumn, row, nullptr, Role::EnvironmentValue}, shown, kLabelOffsetMm);
        if (!fitsAt(measure, texts.back(), kReadableValueSize)) {
            texts.back().role = static_cast<int>(Role::LongEnvironmentValue);
        }
    };
    const std::array<QString, 3> classValues{m_texts.classLabel, m_texts.termText, m_texts.teacherLabel};
    for (size_t i = 0; i < classValues.size(); ++i) {
        // Class, term division and teacher take rows 6, 7 and 8, in the order of the labels.
        value(classValues[i], kFirstEnvironmentRow + static_cast<int>(i));
    }
    value(text(m_texts.passwordSet ? kPasswordNotPrintedText : kPasswordNotSetText), kPasswordRow);
    value(ProgramVersionText(version::InstalledVersionNumber()), kPasswordRow + 1);
    value(platform::shell::OsVersionText(), kPasswordRow + 2);
    const auto folder = [&](const QString& path, int row) {
        // A folder owns two rows. The second part goes on the row below, and when there is none
        // that row stays blank but is still merged and framed.
        const auto [first, rest] = SplitFolderText(path);
        value(first, row);
        if (!rest.isEmpty()) {
            value(rest, row + 1);
        }
    };
    folder(platform::fs::collapseDoubledSeparators(platform::fs::programFolder()), kInstallRow);
    folder(m_texts.dataFolder, kDataRow);
    folder(m_texts.backupFolder, kBackupRow);
    return texts;
}

int CReportContactSheet::SetupRowHeights() {
    // Every row gets the plain height first; the two loops after it then overwrite the exceptions,
    // so they must come later.
    for (int r = 0; r < kRows; ++r) {
        book()->SetRowHeight(currentPage(), r, kCellMm);
    }
    for (const int r : kTallRows) {
        book()->SetRowHeight(currentPage(), r, kTallRowMm);
    }
    for (const int r : kTallerRows) {
        book()->SetRowHeight(currentPage(), r, kTallerRowMm);
    }
    return 0;
}

int CReportContactSheet::SetupColumnWidths() {
    for (int c = 0; c < kColumns; ++c) {
        book()->SetColumnWidth(currentPage(), c, kCellMm);
    }
    return 0;
}

int CReportContactSheet::SetupBorders() {
    reports::CReportBook& r = *book();
    const int p = currentPage();
    // Each run stops at its first failing call.
    const auto box = [&](int firstRow, int lastRow, int firstColumn, int lastColumn) {
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int c = firstColumn; c <= lastColumn; ++c) {
                if (!r.SetCellBorder(p, c, row, kAllSides, reports::kBorderThin)) {
                    return;
                }
            }
        }
    };
    // Rows 6 to 11 hold one value each and are ruled cell by cell. The folder rows below them are
    // drawn as pairs.
    box(kFirstEnvironmentRow, kInstallRow - 1, kLabelColumn, kLastColumn);
    for (const int first : {kInstallRow, kDataRow, kBackupRow}) {
        for (int c = kLabelColumn; c <= kLastColumn; ++c) {
            // The top line goes on the first row of the pair and the bottom line on the second,
            // with none between, so both rows read as one box.
            if (!r.SetCellBorder(p, c, first, reports::kSideTop, reports::kBorderThin) ||
                !r.SetCellBorder(p, c, first + 1, reports::kSideBottom, reports::kBorderThin)) {
                break;
            }
        }
        for (const int row : {first, first + 1}) {
            // Upright lines stand at the left of the label, between label and value, and at the
            // right edge. Both rows of the pair need them for the lines to run through.
            r.SetCellBorder(p, kLabelColumn, row, reports::kSideLeft, reports::kBorderThin);
            r.SetCellBorder(p, kValueColumn, row, reports::kSideLeft, reports::kBorderThin);
            r.SetCellBorder(p, kLastColumn, row, reports::kSideRight, reports::kBorderThin);
        }
    }
    for (const int row : kAnswerRows) {
        box(row, row, kLabelColumn, kLastColumn);
    }
    // The mail row is framed in two parts, columns 2 to 23 and 26 to 46, leaving the at sign's two
    // columns open between them.
    box(kMailRow, kMailRow, kLabelColumn, kAtSign.column - 1);
    box(kMailRow, kMailRow, kAtSign.column + 2, kLastColumn);
    box(kFirstQuestionRow, kLastQuestionRow, kLabelColumn, kLastColumn);
    return 0;
}

int CReportContactSheet::SetupMerges() {
    reports::CReportBook& r = *book();
    for (const Merge& m : kMerges) {
        r.MergeCells(currentPage(), m.column, m.row, m.columns, m.rows);
    }
    for (int row = kFirstEnvironmentRow; row <= kLastEnvironmentRow; ++row) {
        // These widths repeat what columnsOf returns for the environment rows. If they differed,
        // texts would be measured against another width than the printed cell.
        r.MergeCells(currentPage(), kLabelColumn, row, kLabelColumns, 1);
        r.MergeCells(currentPage(), kValueColumn, row, kValueColumns, 1);
    }
    return 0;
}

int CReportContactSheet::SetupHeadings() {
    SetPrintDateAndPageNumber(true, false);
    LayOutMargins();
    return 0;
}

int CReportContactSheet::SetupBody() {
    ShowBuiltPage(currentPage());
    const common::CConfig& config = common::GetConfig();
    PutCell(kTitle);
    PutCell(kStyleA, u"FAX送付先"_qs, 2, 2);
    PutCell(kStyleA, config.supportRecipient(), 10, 2);
    PutCell(kStyleA, u"FAX番号"_qs, 2, 3);
    PutCell(kStyleA, config.supportFax(), 10, 3);
    // The colon stands in column 9, between the label merged over columns 2 to 8 and the value
    // starting at 10.
    for (const int row : {2, 3}) {
        PutCell(kStyleA, u"："_qs, 9, row);
    }
    // The at sign is written in the fixed body slot and is not part of bodyTexts, so it has no
    // influence on the size of the Item texts.
    PutCell(kStyleC, text(kAtSign.text), kAtSign.column, kAtSign.row);
    for (const BodyText& t : bodyTexts()) {
        // Unlike the heading styles this one does not ask for shrinking: the role's slot already
        // has a size measured for the cell, and shrinking single texts would break the common
        // size.
        const reports::CellDescriptor style{
            -1, -1, nullptr, reports::kFormatMiddle, reports::kNoFill, 0, slotOf(static_cast<Role>(t.role))};
        PutCellWithOffsets(style, t.text, t.column, t.row, t.offsetMm, 0);
    }
    return 0;
}

}  // namespace accounts
