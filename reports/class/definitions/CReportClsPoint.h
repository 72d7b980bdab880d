#pragma once

#include "evaluation/EvaluationDisplayMarks.h"
#include "reports/book/CReportBase.h"
#include "reports/class/beans/PointReportData.h"

#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}
namespace evaluation {
class CGuideRepEvaluationMgr;
}

namespace reports::classdefinitions {

// The report of the per-viewpoint score totals (観点別得点集計表) of one class: a title and two caption lines, the
// fixed headings, a block per viewpoint (a column per unit or term, and the viewpoint's total, rate and mark), the
// attitude block, a line per pupil, the class averages and a footer with the pupils per level. The bean fills the
// data object and the rows this definition owns; the definition only places, styles and frames them.
//
// Two layouts, chosen on every build by the class's viewpoints-on-top setting: A (on) puts the pupils down the
// page and the viewpoints across; B (off) is the same table transposed, the pupils across the page.
class CReportClsPoint : public CReportBase {
public:
    // The marks come from the manager; without one every mark is empty.
    CReportClsPoint(CReportBook& book, const ReportSource& source, ReportView* view,
                    evaluation::CGuideRepEvaluationMgr* manager);

    // With no pupils to show the control goes blank and the page is left as it was; else the page is built.
    int BuildPage(int page) override;
    // The class report font set.
    int SetupFonts() override;
    int SetupHeadings() override;
    // Blocks, pupils, the class line, the footer and the frames.
    int SetupExtras() override;
    // The bean's texts into the table, then the finishing of the page.
    int SetupBody() override;

    _stPointReportData& data() { return m_data; }
    ReportRows& rows() { return m_rows; }

    // What the last build laid out (layout A: columns, layout B: rows).
    const std::vector<int>& blockEndsA() const { return m_blockEndsA; }
    int columnCountA() const { return m_columnCountA; }
    int spacerRowA() const { return m_spacerRowA; }
    int firstAttitudeColumnA() const { return m_firstAttitudeA; }
    const std::vector<int>& blockEndsB() const { return m_blockEndsB; }
    int columnCountB() const { return m_columnCountB; }
    int spacerRowB() const { return m_spacerRowB; }
    int firstAttitudeRowB() const { return m_firstAttitudeB; }

    // The layout the class's setting chooses now.
    bool viewpointsOnTop() const;

protected:
    // ---- layout A: pupils down the page
    void headingsA();
    void blocksA();
    void pupilRowsA();
    void footerA();
    void bodyA();
    bool isEvaluationColumn(int column) const;

    // ---- layout B: pupils across the page
    void headingsB();
    void blocksB();
    void pupilColumnsB();
    void footerB();
    void bodyB();
    bool isEvaluationRow(int row) const;

    // The title, caption and setting caption cells both layouts share; the caption spans this many columns.
    void putTitles(int captionColumns);
    // A text of the bean at its place, styled by what it holds: a mark in its colour, "欠", or a number.
    void putBodyText(int column, int row, const QString& text, bool evaluationPlace);
    // The bean's rows one to a line from firstLine (rows in layout A, columns in B), their cells across from
    // firstCell, as far as the table reaches.
    void putRows(int firstLine, int lineEnd, int firstCell, int cellEnd, bool transposed);
    // "総合評価　A：05人　…" over the class's levels.
    QString footerText() const;
    // The attitude heading: "態度" in 英語, else "関意態", read from the caption's subject.
    QString attitudeName() const;
    int pupilCount() const;

    // Shorthands on the current page.
    void merge(int column, int row, int columns, int rows);
    void text(int column, int row, const QString& text);
    // Font slot (black text) and format; the text and background stay.
    void style(int column, int row, int slot, int format);
    void put(int column, int row, int slot, int format, const QString& text);
    void offsets(int column, int row, double left, double top);
    void fill(int column, int row, ColorRef background);
    void border(int column, int row, int sides, int style);
    void width(int column, double millimetres);
    void height(int row, double millimetres);
    CReportPage* page() const;

private:
    const classcontext::CClassContext& m_context;
    evaluation::CGuideRepEvaluationMgr* m_manager;
    evaluation::DisplayMarks m_marks;

    _stPointReportData m_data;
    ReportRows m_rows;

    std::vector<int> m_blockEndsA;
    int m_firstAttitudeA = 0;
    int m_spacerRowA = -1;
    int m_columnCountA = 0;
    std::vector<int> m_blockEndsB;
    int m_firstAttitudeB = 0;
    int m_spacerRowB = -1;
    int m_columnCountB = 0;
};

}  // namespace reports::classdefinitions
