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

int CReportClsPoint::SetupHeadings() {
    // BuildPage gave a fresh page 0: no breaks yet.
    m_blockEndsA.clear();
    m_blockEndsB.clear();
    if (viewpointsOnTop()) {
        headingsA();
    } else {
        headingsB();
    }
    return 0;
}

int CReportClsPoint::SetupExtras() {
    if (viewpointsOnTop()) {
        blocksA();
        pupilRowsA();
        footerA();
    } else {
        blocksB();
        pupilColumnsB();
        footerB();
    }
    return 0;
}

int CReportClsPoint::SetupBody() {
    const bool a = viewpointsOnTop();
    if (a) {
        bodyA();
    } else {
        bodyB();
    }
    // The spacer's cell follows the body; it holds nothing, so it is not counted as used.
    const int spacer = a ? m_spacerRowA : m_spacerRowB;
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

void CReportClsPoint::putBodyText(int column, int row, const QString& t, bool evaluationPlace) {
    CReportCell* cell = book()->GetCell(currentPage(), column, row, true);
    if (!cell) {
        return;
    }
    cell->used = true;
    cell->format = kRightMiddle;
    const int markSlot = evaluationPlace ? kSlotMarkEvaluation : kSlotMarkOther;
    int level = -1;
    for (int i = 0; i < static_cast<int>(m_marks.size()); ++i) {
        // An empty mark names no level: an empty cell is no mark.
        if (!m_marks[static_cast<size_t>(i)].isEmpty() && t == m_marks[static_cast<size_t>(i)]) {
            level = i;
            break;
        }
    }
    if (level >= 0) {
        book()->SetCellFont(markSlot, currentPage(), column, row, kLevelColours[static_cast<size_t>(level)]);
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

void CReportClsPoint::putRows(int firstLine, int lineEnd, int firstCell, int cellEnd, bool transposed) {
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const int line = firstLine + static_cast<int>(r);
        if (line >= lineEnd) {
            break;
        }
        const ReportRow& cells = m_rows[r];
        for (int j = 0; j < cells.size(); ++j) {
            const int across = firstCell + j;
            if (across >= cellEnd) {
                break;
            }
            const bool evaluation = transposed ? isEvaluationRow(across) : isEvaluationColumn(across);
            putBodyText(transposed ? line : across, transposed ? across : line, cells[j], evaluation);
        }
    }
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

}  // namespace reports::classdefinitions
