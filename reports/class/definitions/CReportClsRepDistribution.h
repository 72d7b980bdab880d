#pragma once

#include "reports/book/CReportBase.h"
#include "reports/class/beans/DistributionRecords.h"
#include "subjectdata/SubjectPointLists.h"

#include <QString>

#include <array>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace classdata {
class CTermViewpointResults;
}  // namespace classdata

namespace app {}
namespace evaluation {
class CGuideRepEvaluationMgr;
}
namespace store {}

namespace reports {

// What the score distribution shows, as its screen chose it.
struct _stDistReportParams {
    int periodMode = 0;  // 0 the year, 1 one term
    int term = 0;        // 期コード of the current term
    int subject = 0;     // 教科コード
    int mode = 0;        // DistributionMode
    int viewpointCode = 0;
    QString viewpointName;  // up to 12
    QString unitCode;       // up to 12
    QString unitName;       // up to 30
};

// One row of 期末教科評価.
struct _stSubjectThreshold {
    int term = 0;  // 期コード, 0 the year
    int subject = 0;
    std::array<int, 4> thresholds{};  // A to D; C and D 0 with three levels
};

// A pupil placed on the chart.
struct _stDistPupil {
    int pupilId = 0;
    QString name;  // up to 40
    double rate = 0;
    double score = 0;
    int colour = -1;  // the mark's colour (COLORREF); -1 without a mark A to E
};

// The score distribution's page: twenty bands of 5 % of the rate, in which every pupil stands as a name cell,
// stacked from the bottom, coloured by the pupil's mark, with a heading naming the subject, class, period and the
// chosen unit or viewpoint, and a legend counting the pupils of each mark.
class CReportClsRepDistribution : public CReportBase {
public:
    // The book goes landscape; the subject thresholds are read (throws store::CExceptionAppDb when "class.xml"
    // cannot be read). Without a manager the legend names the levels by their letters.
    CReportClsRepDistribution(CReportBook& book, const ReportSource& source, ReportView* view,
                              evaluation::CGuideRepEvaluationMgr* marks);
    ~CReportClsRepDistribution() override;

    // What to show and where the pupils' results come from; none of them is owned. Reads the subjects'
    // viewpoints.
    void SetDataSources(const _stDistReportParams* params, const DistributionRecords* records,
                        const classdata::CTermViewpointResults* results);
    // Builds page 0 from the parameters as they stand and shows it.
    int ShowFirstPage();

    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupExtras() override;
    int SetupBody() override;

    // The mark of an integer rate by the first 期末教科評価 row of the term and subject; "-" without one.
    QString LevelOfRate(int term, int subject, int rate) const;
    // The pupils of the last build in the order they were laid out, and the pupils counted per mark A to E.
    const std::vector<_stDistPupil>& pupils() const { return m_pupils; }
    const std::array<int, 5>& counts() const { return m_counts; }
    const std::vector<_stSubjectThreshold>& thresholds() const { return m_thresholds; }

    // The band (1 to 20) of a rate: up to 5 % the first, above 95 % the last.
    static int BandOfRate(double rate);

private:
    void LoadSubjectThresholds();
    void BuildUnitMode();
    void BuildViewpointMode();
    void BuildOverallMode();
    void PlacePupil(int pupilId, const QString& name, double rate, double score, const QString& mark);
    void LayoutPupils();
    void PutLevelCounts();
    int levels() const;
    // "E" with five levels, else "C".
    QString lowestMark() const;

    const classcontext::CClassContext& m_context;
    evaluation::CGuideRepEvaluationMgr* m_marks;
    bool m_absentAsZero = false;
    std::vector<_stSubjectThreshold> m_thresholds;
    const classdata::CTermViewpointResults* m_results = nullptr;
    const DistributionRecords* m_records = nullptr;
    const _stDistReportParams* m_params = nullptr;
    std::vector<subjectdata::_stIndSubjectPointList> m_subjectViewpoints;
    std::vector<_stDistPupil> m_pupils;
    std::array<int, 5> m_counts{};
};

}  // namespace reports
