#pragma once

#include "records/sheets/CReportPersonalBase.h"

namespace records {

class CDbPersonalUnitReport;

// The reference column and marker of the unit diagnosis sheet.
enum class UnitReference { ClassAverage = 0, ExpectedScore = 1, None = 2 };
// The unit opinions it shows.
enum class UnitOpinions { OneExample = 0, TwoExamples = 1, None = 2 };

// The reference and opinion choices as the class remembers them: a value outside 0 to 2 counts as the first
// choice (class average; two examples).
UnitReference UnitReferenceOfSaved(int saved);
UnitOpinions UnitOpinionsOfSaved(int saved);
int SavedOfUnitOpinions(UnitOpinions opinions);

// "単元別個人診断表" of one pupil and one term: for each chosen subject the tallied units with full marks and score,
// the class average or the expected score, the rate, a bar of the rate and the unit opinion, and a total row when
// opinions are off or at most one subject is shown.
class CReportIndPersonalUnit : public CReportPersonalBase {
public:
    CReportIndPersonalUnit(reports::CReportBook& book, const reports::ReportSource& source, reports::ReportView* view,
                           const PupilSheetOwner& owner, const CDbPersonalUnitReport* data);

    void SetData(const CDbPersonalUnitReport* data) { m_data = data; }
    void SetReference(UnitReference reference) { m_reference = reference; }
    void SetOpinions(UnitOpinions opinions) { m_opinions = opinions; }
    UnitReference reference() const { return m_reference; }
    UnitOpinions opinions() const { return m_opinions; }
    // A ticked subject has a unit row some pupil has a rate in.
    bool ShowsASubject() const;

    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupNotes() override;
    int SetupBody() override;

    // The columns of the current choice: reference (-1 none), rate, the bar's two, the opinion (-1 none).
    struct Columns {
        int reference = -1;
        int rate = 0;
        int graph = 0;
        int opinion = -1;
        int count = 0;
    };
    Columns columns() const;

private:
    // A shown subject: its slot and its rows.
    struct SubjectRows {
        int slot = 0;
        int heading = 0;
        int firstUnit = 0;
        int total = -1;  // none
    };
    std::vector<SubjectRows> layOutRows() const;
    // One past the subject's last row.
    int endOf(const SubjectRows& rows) const;
    bool hasTotals() const;
    bool showsOpinions() const { return m_opinions != UnitOpinions::None; }
    bool showsReference() const { return m_reference != UnitReference::None; }
    void putHeadingRow(const SubjectRows& rows, int subjectCount);
    void putUnitRows(const SubjectRows& rows, int& graphId);
    void putTotalRow(const SubjectRows& rows, int subjectCount, int& graphId);
    void putValue(int column, int row, std::optional<int> value, bool total, bool plain);
    // A weighted figure kept in hundredths, exact.
    void putPoints(int column, int row, std::optional<long long> hundredths, bool total);
    double markerSize() const;

    const CDbPersonalUnitReport* m_data;
    UnitReference m_reference = UnitReference::ClassAverage;
    UnitOpinions m_opinions = UnitOpinions::TwoExamples;
};

}  // namespace records
