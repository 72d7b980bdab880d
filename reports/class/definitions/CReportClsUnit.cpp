#include "reports/class/definitions/CReportClsUnit.h"

#include "classcontext/CClassContext.h"
#include "classdata/EvaluationMarks.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "reports/class/achievement/CClsRepAchievementBean.h"
#include "reports/class/definitions/ClassReportFonts.h"

#include <algorithm>
#include <array>

namespace reports {

namespace {

// Format flags by value: vertical centre; vertical text centred; centred both ways (wrapped); right and vertical
// centre; shrunk to fit and wrapped.
constexpr int kMiddle = 4;
constexpr int kVerticalCentred = 17;
constexpr int kCentred = 20;
constexpr int kCentredWrapped = 22;
constexpr int kRightMiddle = 36;
constexpr int kShrinkWrapped = 70;

// Font slots of the class report font set.
constexpr int kSlotMark = 1;
constexpr int kSlotUnitHeading = 2;
constexpr int kSlotNameHeading = 3;
constexpr int kSlotTiny = 4;
constexpr int kSlotText = 5;
constexpr int kSlotClassRow = 8;
constexpr int kSlotLongNumber = 9;
constexpr int kSlotTitle = 10;
constexpr int kSlotCaption = 11;
constexpr int kSlotNumber = 12;
constexpr int kSlotOtherMark = 14;

constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kTitleBand = 0x0000FF;
constexpr ColorRef kMarkBackground = 0xE0FFFF;
constexpr ColorRef kPaleRow = 0xFFFFE0;
constexpr ColorRef kGrey = 0x808080;
// The level colours A to E.
constexpr std::array<ColorRef, 5> kLevelColours = {0x0000FF, 0x008000, 0x8B0000, 0x802EAB, 0x2A4ABD};

constexpr double kColumnWidth = 7.0;
constexpr double kNameWidth = 25.0;
constexpr double kPupilRowHeight = 4.0;
constexpr double kSpacerHeight = 1.0;
constexpr double kHeadingOffset = 1.0;
constexpr double kNameIndent = 1.0;
constexpr double kSubtitlePosition = 55.0;
constexpr std::array<double, 6> kHeadingRowHeights = {7.0, 4.0, 4.2, 10.1, 15.3, 4.0};

// Rows of the page: the title, the caption, the four heading rows, the first pupil.
constexpr int kTitleRow = 0;
constexpr int kCaptionRow = 1;
constexpr int kCountRow = 2;
constexpr int kUnitNameRow = 3;
constexpr int kViewpointRow = 4;
constexpr int kFullMarksRow = 5;
constexpr int kFirstPupilRow = 6;
// The fixed columns: number, name, term score, rate, mark and the term's attitude column.
constexpr int kNumberColumn = 0;
constexpr int kNameColumn = 1;
constexpr int kTermScoreColumn = 2;
constexpr int kTermMarkColumn = 4;
constexpr int kTermAttitudeColumn = 5;
// Caption and footer span at least this many columns; narrower tables are padded to it.
constexpr int kPageColumns = 28;
constexpr int kSubtitleColumns = 23;
constexpr int kTitleColumns = 5;
constexpr int kPupilRun = 5;
// Floating placement of the title band and the caption.
constexpr int kFloatTitle = 9;
constexpr int kFloatCaption = 10;
constexpr int kAllSides = kSideTop | kSideBottom | kSideLeft | kSideRight;
constexpr int kAllButRight = kSideTop | kSideBottom | kSideLeft;

constexpr CellDescriptor kTitleCells[] = {
    {0, kTitleRow, u"単元別得点集計表", kCentred, kTitleBand, kWhite, kSlotTitle},
    {5, kTitleRow, u"", kMiddle, kNoFill, 0, kSlotTitle},
    {0, kCaptionRow, u"", kRightMiddle, kNoFill, 0, kSlotCaption},
};

constexpr CellDescriptor kHeadingCells[] = {
    {0, kCountRow, u"回数", kCentred, kNoFill, 0, kSlotText},
    {2, kCountRow, u"学期", kCentred, kNoFill, 0, kSlotText},
    {0, kUnitNameRow, u"単元名", kCentred, kNoFill, 0, kSlotUnitHeading},
    {2, kUnitNameRow, u"総得点", kVerticalCentred, kNoFill, 0, kSlotText},
    {3, kUnitNameRow, u"総合到達度％", kVerticalCentred, kNoFill, 0, kSlotText},
    {4, kUnitNameRow, u"総合評価", kVerticalCentred, kMarkBackground, 0, kSlotText},
    {0, kViewpointRow, u"観点", kCentred, kNoFill, 0, kSlotUnitHeading},
    {0, kFullMarksRow, u"氏名＼配点", kCentred, kNoFill, 0, kSlotNameHeading},
    {2, kFullMarksRow, u"", kRightMiddle, kNoFill, 0, kSlotTiny},
};
constexpr CellDescriptor kTermAttitudeHeading = {5, kUnitNameRow, u"", kVerticalCentred, kMarkBackground, 0, kSlotText};

}  // namespace

CReportClsUnit::CReportClsUnit(CReportBook& book, const ReportSource& source, ReportView* view)
    : CReportBase(book, source, view) {}

int CReportClsUnit::BuildPage(int page) {
    if (!m_data.pupils || m_data.pupils->empty()) {
        ShowBlank(true);
        return 0;
    }
    ShowBlank(false);
    return CReportBase::BuildPage(page);
}

int CReportClsUnit::SetupFonts() {
    classdefinitions::DefineClassReportFonts(*book());
    return 0;
}

void CReportClsUnit::put(int column, int row, const QString& text, const TextCell& style) {
    const CellDescriptor d{column, row, nullptr, style.format, style.background, 0, style.slot};
    PutCellWithOffsets(d, text, column, row, style.offsetLeft, style.offsetTop);
}

bool CReportClsUnit::isMarkColumn(int column) const {
    return std::find(m_markColumns.begin(), m_markColumns.end(), column) != m_markColumns.end();
}

QString CReportClsUnit::attitudeName() const {
    return classdata::AttitudeViewpointName(m_data.title.mid(1, 2));
}

int CReportClsUnit::SetupHeadings() {
    CReportBook& r = *book();
    const int page = currentPage();
    const bool att = m_data.attitudeShown;
    m_markColumns.clear();
    BindView(kPortrait);
    if (CReportPage* p = r.GetPage(page)) {
        p->columnBreaks.clear();
        p->rowBreaks.clear();
    }

    PutCells(kTitleCells);
    for (int row = 0; row < static_cast<int>(kHeadingRowHeights.size()); ++row) {
        r.SetRowHeight(page, row, kHeadingRowHeights[static_cast<size_t>(row)]);
    }
    r.MergeCells(page, 0, kTitleRow, kTitleColumns, 1);
    r.MergeCells(page, 5, kTitleRow, kSubtitleColumns, 1);
    r.SetCellText(page, 5, kTitleRow, m_data.title);
    r.SetCellText(page, 0, kCaptionRow, m_data.caption);
    const struct {
        int column, row, flags;
        double position;
    } floating[] = {{0, kTitleRow, kFloatTitle, 0},
                    {5, kTitleRow, kFloatTitle, kSubtitlePosition},
                    {0, kCaptionRow, kFloatCaption, 0}};
    for (const auto& f : floating) {
        if (CReportCell* cell = r.GetCell(page, f.column, f.row, true)) {
            cell->floatFlags = f.flags;
            cell->floatPosition = f.position;
        }
    }

    const int lastFixed = att ? kTermAttitudeColumn : kTermMarkColumn;
    for (int c = 0; c <= lastFixed; ++c) {
        r.SetColumnWidth(page, c, c == kNameColumn ? kNameWidth : kColumnWidth);
    }
    r.MergeCells(page, kTermScoreColumn, kCountRow, att ? 4 : 3, 1);
    if (att) {
        r.MergeCells(page, kTermAttitudeColumn, kUnitNameRow, 1, 3);
    }
    for (const int row : {kCountRow, kUnitNameRow, kViewpointRow, kFullMarksRow}) {
        r.MergeCells(page, kNumberColumn, row, 2, 1);
    }
    r.MergeCells(page, 2, kUnitNameRow, 1, 2);
    r.MergeCells(page, 3, kUnitNameRow, 1, 3);
    r.MergeCells(page, 4, kUnitNameRow, 1, 3);

    r.SetBlockBorder(page, 0, kCountRow, lastFixed + 1, 4, kAllSides, kBorderThin);
    r.SetCellBorder(page, lastFixed, kCountRow, kSideTop, kBorderThick);
    for (int row = kCountRow; row <= kFullMarksRow; ++row) {
        r.SetCellBorder(page, lastFixed, row, kSideRight, kBorderThick2);
    }
    if (att) {
        r.SetCellBorder(page, kTermAttitudeColumn, kFullMarksRow, kSideBottom, kBorderThick);
    }
    for (int c = 1; c <= 4; ++c) {
        r.SetCellBorder(page, c, kCountRow, kSideTop, kBorderThick);
        r.SetCellBorder(page, c, kFullMarksRow, kSideBottom, kBorderThick);
    }
    r.SetCellBorder(page, 0, kCountRow, kSideTop | kSideLeft, kBorderThick);
    r.SetCellBorder(page, 0, kUnitNameRow, kSideLeft, kBorderThick);
    r.SetCellBorder(page, 0, kViewpointRow, kSideLeft, kBorderThick);
    r.SetCellBorder(page, 0, kFullMarksRow, kSideBottom | kSideLeft, kBorderThick);

    PutCells(kHeadingCells);
    if (att) {
        PutCells(std::span(&kTermAttitudeHeading, 1));
    }
    for (int c = 2; c <= lastFixed; ++c) {
        if (CReportCell* cell = r.GetCell(page, c, kUnitNameRow, true)) {
            cell->textOffsetLeft = 0;
            cell->textOffsetTop = kHeadingOffset;
        }
    }
    const int titleColumns = lastFixed + 1;
    if (att) {
        r.SetCellText(page, kTermAttitudeColumn, kUnitNameRow, attitudeName());
        m_markColumns = {kTermMarkColumn, kTermAttitudeColumn};
    } else {
        m_markColumns = {kTermMarkColumn};
    }
    r.SetPrintTitles(page, titleColumns, kFirstPupilRow);
    if (CReportPage* p = r.GetPage(page)) {
        p->columnBreaks.push_back(titleColumns);
        p->rowBreaks.push_back(kFirstPupilRow);
    }
    SetPrintDateAndPageNumber(true, true);
    LayOutMargins();
    return 0;
}

void CReportClsUnit::layoutUnitBlocks(int firstColumn) {
    CReportBook& r = *book();
    const int page = currentPage();
    const bool att = m_data.attitudeShown;
    const TextCell vertical{kVerticalCentred, kSlotText, kNoFill, 0, kHeadingOffset};
    int c = firstColumn;
    for (const _stUnitColumnGroup& group : m_data.unitGroups) {
        const int v = static_cast<int>(group.viewpoints.size());
        for (int j = 0; j < v; ++j) {
            r.SetColumnWidth(page, c + j, kColumnWidth);
            put(c + j, kViewpointRow, group.viewpoints[j], vertical);
        }
        const int a = c + v;
        const int totals = att ? 4 : 3;
        for (int k = 0; k < totals; ++k) {
            r.SetColumnWidth(page, a + k, kColumnWidth);
        }
        const int span = v + totals;
        r.MergeCells(page, c, kCountRow, span, 1);
        r.MergeCells(page, c, kUnitNameRow, span, 1);
        put(c, kCountRow, group.countLabel, {kCentred, kSlotText});
        put(c, kUnitNameRow, group.unitName, {kCentredWrapped, kSlotText});
        put(a, kViewpointRow, u"合計"_qs, vertical);
        r.MergeCells(page, a + 1, kViewpointRow, 1, 2);
        put(a + 1, kViewpointRow, u"到達度"_qs, vertical);
        r.MergeCells(page, a + 2, kViewpointRow, 1, 2);
        put(a + 2, kViewpointRow, u"評価"_qs, {kVerticalCentred, kSlotText, kMarkBackground, 0, kHeadingOffset});
        m_markColumns.push_back(a + 2);
        if (att) {
            r.MergeCells(page, a + 3, kViewpointRow, 1, 2);
            put(a + 3, kViewpointRow, attitudeName(),
                {kVerticalCentred, kSlotText, kMarkBackground, 0, kHeadingOffset});
            m_markColumns.push_back(a + 3);
        }
        r.SetBlockBorder(page, c, kCountRow, span, 4, kAllSides, kBorderThin);
        c += span;
        if (CReportPage* p = r.GetPage(page)) {
            p->columnBreaks.push_back(c);
        }
    }
    m_columnCount = c;
}

void CReportClsUnit::layoutPupilRows() {
    CReportBook& r = *book();
    const int page = currentPage();
    for (size_t i = 0; i < m_data.pupils->size(); ++i) {
        const _stPupilRankRow& pupil = (*m_data.pupils)[i];
        const int p = kFirstPupilRow + static_cast<int>(i);
        r.SetRowHeight(page, p, kPupilRowHeight);
        put(kNumberColumn, p, QString::number(pupil.identity.attendanceNumber), {kCentred, kSlotNumber});
        put(kNameColumn, p, pupil.identity.name, {kShrinkWrapped, kSlotText, kNoFill, kNameIndent, 0});
        const ColorRef shade = i % 2 == 0 ? kPaleRow : kNoFill;
        for (int c = 0; c < m_columnCount; ++c) {
            if (CReportCell* cell = r.GetCell(page, c, p, true)) {
                cell->used = true;
                cell->background = isMarkColumn(c) ? kMarkBackground : shade;
            }
        }
        if (CReportPage* pg = r.GetPage(page)) {
            pg->rowBreaks.push_back(p);
        }
    }
}

void CReportClsUnit::layoutFooter() {
    CReportBook& r = *book();
    const int page = currentPage();
    const int n = static_cast<int>(m_data.pupils->size());
    const int classRow = n + kFirstPupilRow;
    const int spacer = classRow + 1;

    r.SetRowHeight(page, classRow, kPupilRowHeight);
    r.MergeCells(page, kNumberColumn, classRow, 2, 1);
    put(kNumberColumn, classRow, u"学級平均"_qs, {kCentred, kSlotText});
    for (int c = kTermScoreColumn; c <= kTermAttitudeColumn; ++c) {
        put(c, classRow, QString(), {kCentred, kSlotClassRow});
    }
    for (const int c : m_markColumns) {
        if (CReportCell* cell = r.GetCell(page, c, classRow, true)) {
            cell->background = kGrey;
        }
    }

    QString footer = u"総合評価　"_qs;
    const int levels =
        m_manager && m_manager->classContext() ? m_manager->classContext()->screen().classSetting.evaluationLevels : 0;
    const evaluation::DisplayMarks marks =
        m_manager ? evaluation::GetClassEvaluationMarks(*m_manager) : evaluation::DisplayMarks{};
    for (int i = 0; i < levels && i < static_cast<int>(marks.size()); ++i) {
        const int count = m_data.levelCounts[static_cast<size_t>(i)];
        footer +=
            marks[static_cast<size_t>(i)] + (count < 10 ? u"：0"_qs : u"："_qs) + QString::number(count) + u"人　"_qs;
    }

    m_spacerRow = spacer;
    r.SetRowHeight(page, spacer, kSpacerHeight);
    r.SetRowHeight(page, spacer + 1, kPupilRowHeight);
    r.MergeCells(page, 0, spacer + 1, kPageColumns, 1);
    put(0, spacer + 1, footer, {kMiddle, kSlotText});
    r.SetBlockBorder(page, 0, kFirstPupilRow, m_columnCount, classRow - kFirstPupilRow + 1, kAllSides, kBorderThin);
    if (CReportPage* p = r.GetPage(page)) {
        p->rowBreaks.push_back(spacer + 2);
    }
    frameTable(classRow);

    if (m_columnCount < kPageColumns) {
        for (int c = m_columnCount; c < kPageColumns; ++c) {
            r.SetColumnWidth(page, c, kColumnWidth);
        }
        if (CReportPage* p = r.GetPage(page)) {
            p->columnBreaks.push_back(kPageColumns);
        }
        r.MergeCells(page, 0, kCaptionRow, kPageColumns, 1);
    } else {
        r.MergeCells(page, 0, kCaptionRow, m_columnCount, 1);
    }
}

void CReportClsUnit::frameTable(int classRow) {
    CReportBook& r = *book();
    const int page = currentPage();
    const bool att = m_data.attitudeShown;
    const int fixedEnd = att ? kTermAttitudeColumn : kTermMarkColumn;
    const auto frameBlock = [&](int first, int last, int sides, int style) {
        r.SetFrameBorder(page, first, kCountRow, last, kFullMarksRow, sides, style);
        if (classRow > kFirstPupilRow) {
            r.SetFrameBorder(page, first, kFirstPupilRow, last, classRow - 1, sides, style);
        }
        r.SetFrameBorder(page, first, classRow, last, classRow, sides, style);
    };
    frameBlock(0, fixedEnd, kAllButRight, kBorderThick);
    // Each unit's block ends at its 評価 column, or at its attitude column right after it.
    int blockEnd = fixedEnd;
    for (size_t k = 0; k < m_markColumns.size(); ++k) {
        const int e = m_markColumns[k];
        if (e <= fixedEnd) {
            continue;
        }
        if (att && k + 1 < m_markColumns.size() && m_markColumns[k + 1] == e + 1) {
            continue;
        }
        frameBlock(blockEnd + 1, e, kAllSides, kBorderThick);
        blockEnd = e;
    }
    for (int first = kFirstPupilRow; first < classRow; first += kPupilRun) {
        const int last = std::min(first + kPupilRun - 1, classRow - 1);
        r.SetFrameBorder(page, 0, first, m_columnCount - 1, last, kAllSides, kBorderThick);
    }
    frameBlock(0, fixedEnd, kSideRight, kBorderThick2);
}

int CReportClsUnit::SetupExtras() {
    layoutUnitBlocks(m_data.attitudeShown ? kTermAttitudeColumn + 1 : kTermMarkColumn + 1);
    layoutPupilRows();
    layoutFooter();
    return 0;
}

int CReportClsUnit::SetupBody() {
    CReportBook& r = *book();
    const int page = currentPage();
    const evaluation::DisplayMarks marks =
        m_manager ? evaluation::GetClassEvaluationMarks(*m_manager) : evaluation::DisplayMarks{};
    if (m_spacerRow > kFullMarksRow) {
        for (size_t k = 0; k < m_rows.size(); ++k) {
            const int p = kFullMarksRow + static_cast<int>(k);
            if (p >= m_spacerRow) {
                break;
            }
            const ReportRow& row = m_rows[k];
            for (int j = 0; j < row.size(); ++j) {
                const int c = kTermScoreColumn + j;
                if (c >= m_columnCount) {
                    break;
                }
                const QString& text = row[j];
                const int markSlot = isMarkColumn(c) ? kSlotMark : kSlotOtherMark;
                r.SetCellFormat(page, c, p, kRightMiddle);
                const auto level = std::find_if(marks.begin(), marks.end(),
                                                [&](const QString& m) { return !m.isEmpty() && m == text; });
                if (level != marks.end()) {
                    r.SetCellFont(markSlot, page, c, p, kLevelColours[static_cast<size_t>(level - marks.begin())]);
                    r.SetCellFormat(page, c, p, kCentred);
                } else if (text == u"欠") {
                    r.SetCellFont(markSlot, page, c, p, 0);
                    r.SetCellFormat(page, c, p, kCentred);
                } else {
                    r.SetCellFont(text.size() <= 3 ? kSlotNumber : kSlotLongNumber, page, c, p, 0);
                    if (CReportCell* cell = r.GetCell(page, c, p, true)) {
                        cell->textOffsetLeft = kNumberShift;
                        cell->textOffsetTop = 0;
                    }
                }
                r.SetCellText(page, c, p, text);
            }
        }
    }
    ShowBuiltPage(0);
    return 0;
}

}  // namespace reports
