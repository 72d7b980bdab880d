/*
 * Lays out one subject's unit settings as an exchange sheet, one row per unit and one block of
 * columns per viewpoint. LoadUnitSheetSource first gathers units, viewpoint rows, stored locks and
 * opinion sentences into a UnitSheetSource; the owner then gives it to the report with the subject
 * code and the chosen terms before building. rowCount() and columnCount() derive the table's size
 * from these fields for heights, widths, borders and headings, and SetupBody fills the same area.
 * The fields must not change during a build, or the frame and the contents no longer agree.
 */
#include "settings/CReportUnitSetting.h"

#include "classcontext/CClassContext.h"
#include "classcontext/ClassTestList.h"
#include "classdata/DocumentAccess.h"
#include "platform/notices/Notices.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

namespace settings {

namespace {

constexpr int kFirstUnitRow = 3;
constexpr int kUnitSettingHeadingRow = 2;
// The sections have to join without a gap: nine fixed columns (0 to 8), five blocks of seven from
// 9 to 43, then five blocks of four from 44 to 63. A new column in a block moves every start after
// it, as well as the column totals in the header.
constexpr int kViewpointStart = 9;
constexpr int kUnitSheetViewpointWidth = 7;
constexpr int kLanguageStart = 44;
constexpr int kLanguageWidth = 4;
constexpr int kBlocks = 5;
constexpr double kRowMm = 7;
constexpr double kGapRowMm = 3;
// Viewpoint codes of the language subject: its language viewpoint and the one that does not count.
using store::classxml::kLanguageViewpoint;
constexpr int kUncountedViewpoint = 101;
constexpr int kAttitudeSubject = 50;
constexpr char16_t kEmpty[] = u"-";
// The order matches the A, B and C opinion columns of both block types, since the index is added
// to the column number.
const QStringList kLetters{u"A"_qs, u"B"_qs, u"C"_qs};

constexpr int kStyleNumber = 3;
constexpr int kStyleText = 4;
constexpr reports::CellDescriptor kUnitSettingTitle{
    0, 0, u"単元設定", reports::kFormatCentre | reports::kFormatMiddle, 0x0000FF, 0xFFFFFF, 0};
constexpr reports::CellDescriptor kUnitSettingClassCell{
    2, 0, nullptr, reports::kFormatRight | reports::kFormatMiddle, reports::kNoFill, 0, 1};
constexpr reports::CellDescriptor kHeading{
    0, kUnitSettingHeadingRow, nullptr, reports::kFormatCentre | reports::kFormatMiddle, reports::kNoFill, 0, 2};
// Indexed directly by a column's style number. The three blank entries are there so that
// kStyleNumber (3) and kStyleText (4) land on the fourth and fifth.
constexpr reports::CellDescriptor kStyles[] = {
    {},
    {},
    {},
    {0, 0, nullptr, reports::kFormatWrap | reports::kFormatMiddle, reports::kNoFill, 0, 3},
    {0, 0, nullptr, reports::kFormatWrap | reports::kFormatMiddle, reports::kNoFill, 0, 4}};

struct Column {
    const char16_t* heading;
    double width;
    int style;
};
// Needs exactly kViewpointStart entries, in the order in which SetupBody writes columns 0 to 8.
constexpr Column kFixedColumns[] = {
    {u"単元名", 78, kStyleText},
    {u"学期", 12, kStyleNumber},
    {u"回数", 12, kStyleText},
    {u"重み", 12, kStyleNumber},
    {u"使用フラグ", 31, kStyleNumber},
    {u"自作フラグ", 31, kStyleNumber},
    {u"得点\nロックフラグ", 37, kStyleNumber},
    {u"関意態\nロックフラグ", 37, kStyleNumber},
    {u"配点\nロックフラグ", 37, kStyleNumber},
};
// One block's seven columns, repeated five times. The index here is the offset SetupBody adds to
// the block's first column.
constexpr Column kUnitSheetViewpointColumns[] = {
    {u"観点", 17, kStyleNumber},         {u"裏フラグ", 31, kStyleNumber},     {u"満点", 15, kStyleNumber},
    {u"期待得点", 31, kStyleNumber},     {u"所見文\nA評価", 133, kStyleText}, {u"所見文\nB評価", 133, kStyleText},
    {u"所見文\nC評価", 133, kStyleText},
};
constexpr Column kLanguageColumns[] = {
    {u"言語\n順番", 15, kStyleNumber},
    {u"言語所見文\nA評価", 133, kStyleText},
    {u"言語所見文\nB評価", 133, kStyleText},
    {u"言語所見文\nC評価", 133, kStyleText},
};

struct UnitSettingSlot {
    int size;
    int style;
};
// The position is the font slot number that SetupFonts assigns, counting from 0.
constexpr UnitSettingSlot kUnitSettingSlots[] = {{160, 5}, {160, 5}, {120, 4}, {120, 4}, {120, 0x44}};

// The column's definition at a sheet column.
const Column& columnAt(int column) {
    if (column < kViewpointStart) {
        return kFixedColumns[column];
    }
    if (column < kLanguageStart) {
        return kUnitSheetViewpointColumns[(column - kViewpointStart) % kUnitSheetViewpointWidth];
    }
    return kLanguageColumns[(column - kLanguageStart) % kLanguageWidth];
}

// Block headings carry their block number, counted from 1, to keep repeated columns apart. Column
// 17 is in block (17 - 9) / 7 + 1 = 2 and reads "裏フラグ2"; the fixed columns have no number.
QString headingAt(int column) {
    if (column < kViewpointStart) {
        return QString::fromUtf16(kFixedColumns[column].heading);
    }
    const int width = column < kLanguageStart ? kUnitSheetViewpointWidth : kLanguageWidth;
    const int start = column < kLanguageStart ? kViewpointStart : kLanguageStart;
    return QString::fromUtf16(columnAt(column).heading) + QString::number((column - start) / width + 1);
}

}  // namespace

// The result holds pointers to the context's units and viewpoint rows, not copies, so those
// records have to stay in place for as long as the source is used.
UnitSheetSource LoadUnitSheetSource(const classcontext::CClassContext& context, int subjectCode) {
    UnitSheetSource source;
    source.twoTerms = context.screen().header.termDivision == 2;
    source.grade = context.screen().header.grade;
    source.className = context.screen().header.className;
    // The periods of the three term slots: 1 to 3 under three terms, 4 to 6 under two.
    const int firstPeriod = source.twoTerms ? 4 : 1;
    for (int slot = 0; slot < 3; ++slot) {
        // Slot 0 reads period 1 under three terms and period 4 under two, so the slot index, and
        // with it termFlags, works the same way for both divisions.
        context.units().GetAllUnitsOfPeriod(source.units[static_cast<size_t>(slot)], subjectCode, firstPeriod + slot);
    }
    for (const classcontext::_stUnitPointEval& row : context.criteria()) {
        source.criteria.push_back(&row);
    }
    store::XmlTableCursor cursor;
    // When the document can't be opened, the units and viewpoints are still returned. SetupBody
    // then takes the locks from the unit records and leaves the opinion cells empty.
    if (!classdata::OpenDocument(cursor, context.archivePath(), store::classxml::kDocument)) {
        return source;
    }
    // Codes are cut to the fixed code length so that they can be matched against a unit's
    // unitCode. If a code occurs twice, the later row wins.
    if (cursor.Select(store::classxml::kUnitTable, {}, true)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            source
                .storedLocks[cursor.GetStringAt(store::classxml::kUnitCodeAt).left(store::classxml::kUnitCodeLength)] =
                classdata::ReadStoredUnitLocks(cursor);
        }
    }
    if (cursor.Select(u"標準単元所見文"_qs, {}, true)) {
        // All rows are kept, whatever their subject, and in stored order. FindStandardOpinion
        // takes the first match, so with duplicates the earlier sentence wins, unlike the locks
        // above.
        for (; cursor.HasRow(); cursor.MoveNext()) {
            source.opinions.push_back({cursor.GetStringAt(0).left(store::classxml::kUnitCodeLength), cursor.GetIntAt(1),
                                       cursor.GetIntAt(2), cursor.GetStringAt(3).left(1), cursor.GetStringAt(4)});
        }
    }
    return source;
}

CReportUnitSetting::CReportUnitSetting(reports::CReportBook& book, const reports::ReportSource& source,
                                       reports::ReportView* view)
    : reports::CReportBase(book, source, view) {}

// Has to count exactly the units SetupBody writes. With 4, 5 and 6 units and the middle term
// switched off the result is 10, and the unit rows are 3 to 12.
int CReportUnitSetting::rowCount() const {
    int rows = 0;
    for (size_t slot = 0; slot < source.units.size(); ++slot) {
        rows += termFlags[slot] ? static_cast<int>(source.units[slot].size()) : 0;
    }
    return rows;
}

int CReportUnitSetting::columnCount() const {
    return subjectCode == kLanguageSubject ? kUnitSheetLanguageColumns : kUnitSheetColumns;
}

// All four keys have to match, because one unit can hold several viewpoint rows and each has a
// sentence per letter.
QString CReportUnitSetting::FindStandardOpinion(const classcontext::_stUnitPointEval& row, const QString& mark) const {
    for (const StdUnitOpinion& opinion : source.opinions) {
        if (opinion.unitCode == row.unitCode && opinion.rank == row.rank &&
            opinion.viewpointCode == row.viewpointCode && opinion.mark == mark) {
            return opinion.sentence;
        }
    }
    return {};
}

// Keeps the order of the class's rows. That order decides which block a viewpoint gets and the
// number written for a language block.
std::vector<const classcontext::_stUnitPointEval*> CReportUnitSetting::viewpointRows(const QString& unitCode) const {
    std::vector<const classcontext::_stUnitPointEval*> rows;
    for (const classcontext::_stUnitPointEval* row : source.criteria) {
        if (row->unitCode == unitCode) {
            rows.push_back(row);
        }
    }
    return rows;
}

int CReportUnitSetting::SetupFonts() {
    int slot = 0;
    for (const UnitSettingSlot& s : kUnitSettingSlots) {
        book()->SetFontSlot(slot++, s.size, s.style);
    }
    return 0;
}

int CReportUnitSetting::SetupRowHeights() {
    book()->SetRowHeight(currentPage(), 0, kRowMm);
    book()->SetRowHeight(currentPage(), 1, kGapRowMm);
    // Covers the heading row and the unit rows. With no units the bound is 3, so the heading row
    // still gets its height.
    for (int r = kUnitSettingHeadingRow; r < kFirstUnitRow + rowCount(); ++r) {
        book()->SetRowHeight(currentPage(), r, kRowMm);
    }
    return 0;
}

int CReportUnitSetting::SetupColumnWidths() {
    for (int c = 0; c < columnCount(); ++c) {
        book()->SetColumnWidth(currentPage(), c, columnAt(c).width);
    }
    return 0;
}

int CReportUnitSetting::SetupBorders() {
    // The extra row is the heading row, which is framed together with the units.
    book()->SetBlockBorder(currentPage(), 0, kUnitSettingHeadingRow, columnCount(), rowCount() + 1,
                           reports::kSideTop | reports::kSideBottom | reports::kSideLeft | reports::kSideRight,
                           reports::kBorderThin);
    return 0;
}

int CReportUnitSetting::SetupMerges() {
    book()->MergeCells(currentPage(), kUnitSettingTitle.column, kUnitSettingTitle.row, 2, 1);
    // The title takes columns 0 and 1, so the class text starts at column 2 and runs over five
    // columns to 6.
    book()->MergeCells(currentPage(), kUnitSettingClassCell.column, kUnitSettingClassCell.row, 5, 1);
    return 0;
}

int CReportUnitSetting::SetupHeadings() {
    PutCell(kUnitSettingTitle);
    PutCell(kUnitSettingClassCell, QStringLiteral("%1年%2組").arg(source.grade).arg(source.className));
    for (int c = 0; c < columnCount(); ++c) {
        PutCell(kHeading, headingAt(c), c, kUnitSettingHeadingRow);
    }
    return 0;
}

// Viewpoints and language blocks beyond the five the sheet heads (and the import reads) are left out, and the
// user is told once.
int CReportUnitSetting::SetupBody() {
    const bool language = subjectCode == kLanguageSubject;
    bool leftOut = false;
    int r = kFirstUnitRow;
    // Captures the row by reference, so each call writes to the row the loop has reached. The
    // style follows from the column, which is why a value has to go to the column its heading
    // describes.
    const auto put = [&](int column, const QString& text) {
        PutCell(kStyles[columnAt(column).style], text, column, r);
    };
    for (size_t slot = 0; slot < source.units.size(); ++slot) {
        if (!termFlags[slot]) {
            continue;
        }
        for (const classcontext::_stClassUnit* unit : source.units[slot]) {
            put(0, unit->unitName);
            // Each unit carries a period for both divisions; the one that fits the class's
            // division is written.
            put(1, QString::number(source.twoTerms ? unit->twoTermPeriod : unit->threeTermPeriod));
            put(2, unit->count);
            put(3, QString::number(unit->weight));
            put(4, QString::number(int(unit->used)));
            put(5, QString::number(int(unit->selfMade)));
            // The stored locks come first; the unit's own flags serve only when the class file has
            // no row for this code. The points lock in column 8 is taken from the unit in either
            // case.
            const auto stored = source.storedLocks.find(unit->unitCode);
            const classdata::StoredUnitLocks locks =
                stored != source.storedLocks.end()
                    ? stored->second
                    : classdata::StoredUnitLocks{unit->scoreLocked, unit->attitudeLocked};
            put(6, QString::number(int(locks.score)));
            put(7, QString::number(int(locks.attitude)));
            put(8, QString::number(int(unit->pointsLocked)));
            const std::vector<const classcontext::_stUnitPointEval*> rows = viewpointRows(unit->unitCode);
            int block = 0;
            for (const classcontext::_stUnitPointEval* row : rows) {
                // The attitude viewpoint gets no block and is recognised by its name, which
                // differs for subject 50. For the language subject, language rows are passed over
                // too, since they have their own section.
                const QString attitude =
                    (row->subjectCode == kAttitudeSubject ? store::classxml::kEnglishAttitudeViewpointName
                                                          : store::classxml::kAttitudeViewpointName);
                if (row->viewpointName == attitude || (language && row->viewpointCode == kLanguageViewpoint)) {
                    continue;
                }
                // Tested after the skips above, so only a sixth row that would really need a block
                // counts as left out. Its block would start at 9 + 7 * 5 = 44, on top of the
                // language section.
                if (block == kBlocks) {
                    leftOut = true;
                    break;
                }
                // The increment takes effect after the column is computed: the third viewpoint
                // uses block 2, starts at 9 + 7 * 2 = 23, and leaves block at 3.
                const int c = kViewpointStart + kUnitSheetViewpointWidth * block++;
                put(c, row->viewpointName);
                put(c + 1, QString::number(int(row->back)));
                put(c + 2, QString::number(row->fullMarks));
                // A viewpoint without an expected score leaves its cell empty: "-" would end the viewpoints of the
                // row for the import.
                put(c + 3, row->expectedScore < 0 ? QString() : QString::number(row->expectedScore));
                for (int m = 0; m < 3; ++m) {
                    put(c + 4 + m, FindStandardOpinion(*row, kLetters[m]));
                }
            }
            // Fills the unused blocks completely: after three viewpoints that is columns 30 to 43,
            // and with none it is the whole section from column 9.
            for (int c = kViewpointStart + kUnitSheetViewpointWidth * block; c < kLanguageStart; ++c) {
                put(c, QString::fromUtf16(kEmpty));
            }
            if (language) {
                // The number is a language row's place among the unit's viewpoints: one more than
                // the counted rows before it. After a counted row, a row with code 101 and another
                // counted row, it is 3. Language rows don't raise it, so two in succession get the
                // same number. Only codes are tested here, so leaving a row out of the blocks
                // above by its name does not take it out of the count.
                int order = 1;
                int languageBlock = 0;
                for (const classcontext::_stUnitPointEval* row : rows) {
                    if (row->viewpointCode == kLanguageViewpoint) {
                        // A sixth language block would start at 44 + 4 * 5 = 64, past the sheet's
                        // last column.
                        if (languageBlock == kBlocks) {
                            leftOut = true;
                            break;
                        }
                        const int c = kLanguageStart + kLanguageWidth * languageBlock++;
                        put(c, QString::number(order));
                        for (int m = 0; m < 3; ++m) {
                            put(c + 1 + m, FindStandardOpinion(*row, kLetters[m]));
                        }
                    } else if (row->viewpointCode != kUncountedViewpoint) {
                        ++order;
                    }
                }
                for (int c = kLanguageStart + kLanguageWidth * languageBlock; c < kUnitSheetLanguageColumns; ++c) {
                    put(c, QString::fromUtf16(kEmpty));
                }
            }
            // Advances once per unit, however many viewpoints it has, which keeps the rows in step
            // with rowCount().
            ++r;
        }
    }
    // Reported after the loops, so several units with too many viewpoints lead to a single
    // message, and the sheet is already filled when it appears.
    if (leftOut) {
        platform::notices::tell(QString::fromUtf16(kTooManyViewpointsMessage), platform::notices::MessageButtons::Ok,
                                platform::notices::MessageIcon::Exclamation);
    }
    return 0;
}

}  // namespace settings
