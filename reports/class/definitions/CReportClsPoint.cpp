#include "reports/class/definitions/CReportClsPoint.h"

#include "classcontext/CClassContext.h"
#include "classdata/EvaluationMarks.h"
#include "reports/class/achievement/CClsRepAchievementBean.h"
#include "reports/class/definitions/ClassReportFonts.h"
#include "reports/class/definitions/ClsPointStyle.h"

#include <algorithm>

namespace reports::classdefinitions {

using namespace clspoint;

CReportClsPoint::CReportClsPoint(CReportBook& book, const ReportSource& source, ReportView* view,
                                 evaluation::CGuideRepEvaluationMgr* manager)
    : CReportBase(book, source, view), m_context(source.context), m_manager(manager) {}

bool CReportClsPoint::viewpointsOnTop() const {
    return m_context.screen().values.Flag(classcontext::kRowPointViewpointsOnTop);
}

int CReportClsPoint::pupilCount() const {
    return m_data.pupils ? static_cast<int>(m_data.pupils->size()) : 0;
}

int CReportClsPoint::BuildPage(int pageIndex) {
    if (pupilCount() == 0) {
        ShowBlank(true);
        return 0;
    }
    ShowBlank(false);
    m_marks = m_manager ? evaluation::GetClassEvaluationMarks(*m_manager) : evaluation::DisplayMarks{};
    CReportBase::BuildPage(pageIndex);
    return 0;
}

int CReportClsPoint::SetupFonts() {
    DefineClassReportFonts(*book());
    return 0;
}

const CReportClsPoint::Layout& CReportClsPoint::layout() const {
    return viewpointsOnTop() ? kLayoutA : kLayoutB;
}

int CReportClsPoint::SetupHeadings() {
    // BuildPage gave a fresh page 0: no breaks yet.
    m_blockEnds.clear();
    (this->*layout().headings)();
    return 0;
}

int CReportClsPoint::SetupExtras() {
    blocks();
    pupils();
    footer();
    return 0;
}

int CReportClsPoint::SetupBody() {
    body();
    // The spacer's cell follows the body; it holds nothing, so it is not counted as used.
    const int spacer = rowEnd();
    if (spacer >= 0) {
        if (CReportCell* cell = book()->GetCell(currentPage(), spacer, 0, true)) {
            cell->floatFlags = kSpacerFloat;
            cell->floatPosition = 0;
        }
    }
    ShowBuiltPage(currentPage());
    return 0;
}

void CReportClsPoint::putTitles(int captionColumns) {
    const CellDescriptor titles[] = {
        {0, 0, kTitle, kCentred, kRed, kWhite, kSlotTitle},
        {5, 0, u"", kMiddle, kWhite, 0, kSlotTitle},
        {0, 1, u"", kRightMiddle, kWhite, 0, kSlotSetting},
    };
    PutCells(titles);
    merge(0, 0, 5, 1);
    merge(5, 0, captionColumns, 1);
    text(5, 0, m_data.caption);
    text(0, 1, m_data.settingCaption);
    struct Float {
        int column;
        int row;
        int flags;
        double position;
    };
    for (const Float& f :
         {Float{0, 0, kTitleFloat, 0}, Float{5, 0, kTitleFloat, kCaptionFloatMm}, Float{0, 1, kSettingFloat, 0}}) {
        if (CReportCell* cell = book()->GetCell(currentPage(), f.column, f.row, true)) {
            cell->floatFlags = f.flags;
            cell->floatPosition = f.position;
        }
    }
}

void CReportClsPoint::putBodyText(int column, int row, const RowCell& value, bool evaluationPlace) {
    CReportCell* cell = book()->GetCell(currentPage(), column, row, true);
    if (!cell) {
        return;
    }
    const QString& t = value.text;
    cell->used = true;
    cell->format = kRightMiddle;
    const int markSlot = evaluationPlace ? kSlotMarkEvaluation : kSlotMarkOther;
    // The colour follows the level, not the text: a class may show two levels by one symbol.
    if (!t.isEmpty() && value.level >= 0 && value.level < static_cast<int>(kLevelColours.size())) {
        book()->SetCellFont(markSlot, currentPage(), column, row, kLevelColours[static_cast<size_t>(value.level)]);
        cell->format = kCentred;
    } else if (t == QStringView(kAbsent)) {
        book()->SetCellFont(markSlot, currentPage(), column, row, 0);
        cell->format = kCentred;
    } else {
        book()->SetCellFont(t.size() <= kShortNumberLength ? kSlotShortNumber : kSlotLongNumber, currentPage(), column,
                            row, 0);
        cell->textOffsetLeft = kNumberShift;
        cell->textOffsetTop = 0;
    }
    book()->SetCellText(currentPage(), column, row, t);
}

QString CReportClsPoint::footerText() const {
    QString footer = QString::fromUtf16(kFooterStart);
    const int levels =
        std::min(m_context.screen().classSetting.evaluationLevels, static_cast<int>(m_data.levelCounts.size()));
    for (int i = 0; i < levels; ++i) {
        footer += QString::fromUtf16(kFooterItem)
                      .arg(m_marks[static_cast<size_t>(i)])
                      .arg(m_data.levelCounts[static_cast<size_t>(i)], 2, 10, QChar(u'0'));
    }
    return footer;
}

QString CReportClsPoint::attitudeName() const {
    return classdata::AttitudeViewpointName(m_data.caption.mid(1, 2));
}

CReportPage* CReportClsPoint::page() const {
    return book()->GetPage(currentPage());
}

void CReportClsPoint::merge(int column, int row, int columns, int rows) {
    book()->MergeCells(currentPage(), column, row, columns, rows);
}

void CReportClsPoint::text(int column, int row, const QString& t) {
    book()->SetCellText(currentPage(), column, row, t);
}

void CReportClsPoint::style(int column, int row, int slot, int format) {
    book()->SetCellFont(slot, currentPage(), column, row, 0);
    book()->SetCellFormat(currentPage(), column, row, format);
}

void CReportClsPoint::put(int column, int row, int slot, int format, const QString& t) {
    style(column, row, slot, format);
    text(column, row, t);
}

void CReportClsPoint::offsets(int column, int row, double left, double top) {
    if (CReportCell* cell = book()->GetCell(currentPage(), column, row, true)) {
        cell->textOffsetLeft = left;
        cell->textOffsetTop = top;
    }
}

void CReportClsPoint::fill(int column, int row, ColorRef background) {
    if (CReportCell* cell = book()->GetCell(currentPage(), column, row, true)) {
        cell->used = true;
        cell->background = background;
    }
}

void CReportClsPoint::border(int column, int row, int sides, int lineStyle) {
    book()->SetCellBorder(currentPage(), column, row, sides, lineStyle);
}

void CReportClsPoint::width(int column, double millimetres) {
    book()->SetColumnWidth(currentPage(), column, millimetres);
}

void CReportClsPoint::height(int row, double millimetres) {
    book()->SetRowHeight(currentPage(), row, millimetres);
}

// ---- by line and place

void CReportClsPoint::mergeAt(int line, int place, int lines, int places) {
    const auto [column, row] = onPage(line, place);
    const auto [columns, rows] = onPage(lines, places);
    merge(column, row, columns, rows);
}

void CReportClsPoint::styleAt(int line, int place, int slot, int format) {
    const auto [column, row] = onPage(line, place);
    style(column, row, slot, format);
}

void CReportClsPoint::putAt(int line, int place, int slot, int format, const QString& t) {
    const auto [column, row] = onPage(line, place);
    put(column, row, slot, format, t);
}

void CReportClsPoint::offsetsAt(int line, int place, double alongLines, double alongPlaces) {
    const auto [column, row] = onPage(line, place);
    const auto [left, top] = onPage(alongLines, alongPlaces);
    offsets(column, row, left, top);
}

void CReportClsPoint::fillAt(int line, int place, ColorRef background) {
    const auto [column, row] = onPage(line, place);
    fill(column, row, background);
}

void CReportClsPoint::borderAt(int line, int place, int sides, int lineStyle) {
    const auto [column, row] = onPage(line, place);
    border(column, row, sides, lineStyle);
}

void CReportClsPoint::blockBorderAt(int line, int place, int lines, int places, int sides, int lineStyle) {
    const auto [column, row] = onPage(line, place);
    const auto [columns, rows] = onPage(lines, places);
    book()->SetBlockBorder(currentPage(), column, row, columns, rows, sides, lineStyle);
}

void CReportClsPoint::frameAt(int firstLine, int firstPlace, int lastLine, int lastPlace, int sides, int lineStyle) {
    const auto [firstColumn, firstRow] = onPage(firstLine, firstPlace);
    const auto [lastColumn, lastRow] = onPage(lastLine, lastPlace);
    book()->SetFrameBorder(currentPage(), firstColumn, firstRow, lastColumn, lastRow, sides, lineStyle);
}

void CReportClsPoint::lineSize(int line, double millimetres) {
    if (layout().linesAreRows) {
        height(line, millimetres);
    } else {
        width(line, millimetres);
    }
}

void CReportClsPoint::placeSize(int place, double millimetres) {
    if (layout().linesAreRows) {
        width(place, millimetres);
    } else {
        height(place, millimetres);
    }
}

void CReportClsPoint::lineBreak(int line) {
    if (CReportPage* p = page()) {
        (layout().linesAreRows ? p->rowBreaks : p->columnBreaks).push_back(line);
    }
}

void CReportClsPoint::placeBreak(int place) {
    if (CReportPage* p = page()) {
        (layout().linesAreRows ? p->columnBreaks : p->rowBreaks).push_back(place);
    }
}

}  // namespace reports::classdefinitions
