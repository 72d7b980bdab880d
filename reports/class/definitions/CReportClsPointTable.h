#pragma once

#include "reports/book/CReportBase.h"
#include "reports/class/beans/PointTableData.h"

#include <QString>

#include <array>
#include <map>

namespace reports {

// The grade list's page (成績一覧表): a form of at least 45 pupil rows (one per pupil when the class is larger), a
// column per viewpoint of every subject with each pupil's grade drawn as a symbol, two columns counting each pupil's
// first and third steps, and three summary rows counting each step per viewpoint and in all, with the share of each
// step. The screen prints it in landscape and exports it as a workbook or CSV.
class CReportClsPointTable : public CReportBase {
public:
    CReportClsPointTable(CReportBook& book, const ReportSource& source, ReportView* view = nullptr);

    // Nothing is shown without pupils: the control draws no page and the page is left as it was.
    int BuildPage(int page) override;
    int SetupFonts() override;
    int SetupHeadings() override;
    int SetupExtras() override;
    int SetupBody() override;

    // What the bean fills.
    _stPointTableData& data() { return m_data; }
    const _stPointTableData& data() const { return m_data; }
    PointTableGrades& grades() { return m_grades; }
    const PointTableGrades& grades() const { return m_grades; }
    // A pupil still in the class has a grade in a column of a subject the grade uses: without one the page is the
    // names over empty columns and counts of nobody.
    bool GradesAPupil() const;

    // The symbol of a grade 0 to 2 in a mark style 0 to 2; empty otherwise.
    static QString GradeSymbol(int markStyle, int grade);
    // The one-character heading of a viewpoint in the short display; empty for a code without one.
    QString ShortName(int viewpointCode) const;
    // The share of each step in whole percent: the first two rounded half up, the third what they leave of 100,
    // never below 0; all 0 without any grade.
    static std::array<int, kGradeSteps> StepPercentages(const std::array<int, kGradeSteps>& totals);

    // ---- the page's plan
    static constexpr int kFirstPupilRow = 5;
    static constexpr int kFormRows = 45;
    static constexpr int kFirstViewpointColumn = 2;
    // The pupil rows: the form's 45, or one per pupil.
    int pupilRows() const;
    int summaryRow() const { return kFirstPupilRow + pupilRows(); }
    int viewpointCount() const;

private:
    // The cell, made when needed and counted as written.
    CReportCell* cellAt(int column, int row);
    void setBackground(int column, int row, ColorRef colour);
    void putText(int column, int row, const QString& text, int format, int fontSlot);
    // A count or share, right-aligned clear of the cell's right line.
    void putCount(int column, int row, int value, ColorRef background);

    _stPointTableData m_data;
    PointTableGrades m_grades;
    std::map<int, QString> m_shortNames;
};

}  // namespace reports
