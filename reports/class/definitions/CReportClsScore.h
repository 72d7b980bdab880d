#pragma once

#include "reports/book/CReportBase.h"
#include "reports/class/beans/ScoreListData.h"

#include <QString>

#include <array>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}
namespace evaluation {
class CGuideRepEvaluationMgr;
}

namespace reports {
struct CReportPage;
}

namespace reports::classdefinitions {

// The class score list (児童成績一覧表) on page 0: every pupil with every shown subject and column, the grade of each
// subject and, when asked for, each pupil's grade tally. Across (viewpoints on top): pupils down the rows, one row
// per shown period; down: pupils across the columns, the current period only. The definition owns the layout, the
// rows and the flags that the bean fills.
class CReportClsScore : public CReportBase {
public:
    // The class's heading and the display marks come from the context and the manager (none: no marks).
    CReportClsScore(CReportBook& book, const ReportSource& source, ReportView* view,
                    evaluation::CGuideRepEvaluationMgr* manager);

    // Without rows the control shows its blank area and nothing is built.
    int BuildPage(int page) override;
    int SetupFonts() override;
    // Title, class, order caption, period label, page setup and the name heading.
    int SetupHeadings() override;
    // The subject and column headings and the grade tally's.
    int SetupExtras() override;
    int SetupBody() override;

    ScoreListLayout& layout() { return m_layout; }
    ScoreListRows& rows() { return m_rows; }
    // A pupil's cell the page shows holds a figure, a mark or a grade.
    bool ShowsAnEntry() const;
    ScoreListFlags& flags() { return m_flags; }
    // Set while the screen builds for the print preview: the down layout then adds fewer filler columns.
    bool printing = false;

    // The label of the period at the index (the terms, then the year).
    QString PeriodLabel(int index) const;

private:
    bool across() const { return m_layout.viewpointsOnTop; }
    // Shown, and not 「漢字」 or 「言葉」 while they are merged.
    bool laidOut(const SupportLinkViewpoint& v) const;
    // Each shown subject that has a column laid out: its place in the layout and the places of those columns.
    struct LaidOutSubject {
        size_t index = 0;
        std::vector<size_t> columns;
    };
    std::vector<LaidOutSubject> laidOutSubjects() const;
    CReportPage* page() const;
    CReportCell* cell(int column, int row) const;
    void border(int column, int row, int sides, int style);
    void putValue(int column, int row, const ScoreListCell& value);
    void putGrade(int column, int row, const QString& grade);
    // The grade of a grade column, the value of any other.
    void putBlockCell(int column, int row, const SupportLinkViewpoint& v, const ScoreListPeriodBlock& block, size_t at);
    void putTally(int column, int row, int level, const QString& text);
    void headingsAcross();
    void headingsDown();
    void bodyAcross();
    void bodyDown();
    int currentPeriod() const;
    int yearIndex() const;
    bool smallGrades() const;

    const classcontext::CClassContext& m_context;
    evaluation::CGuideRepEvaluationMgr* m_manager;
    ScoreListLayout m_layout;
    ScoreListRows m_rows;
    ScoreListFlags m_flags;
};

}  // namespace reports::classdefinitions
