#pragma once

#include "records/sheets/CReportPupilSheet.h"
#include "reports/book/ReportOwner.h"

#include <map>
#include <memory>
#include <vector>

namespace records {

inline constexpr char16_t kYearlyResultsTitle[] = u"年間成績推移表";

// The materials a yearly results page may show beside its table (bits of the materials mask).
inline constexpr int kMaterialLearning = 0x1;    // 学習の様子
inline constexpr int kMaterialBars = 0x2;        // 到達度グラフ
inline constexpr int kMaterialTransition = 0x4;  // 推移グラフ
inline constexpr int kMaterialRadar = 0x8;       // レーダーチャート
inline constexpr int kAllMaterials = 0xF;

// The kinds of graph cell the page places.
enum YearGraphKind { kYearBar = 0, kYearTransition = 1, kYearRadar = 2 };

// What a graph cell of a built page draws: its kind, the bar's rate, its colour and its subject.
struct YearGraphRecord {
    int kind = kYearBar;
    int value = 0;
    platform::paint::ColorRef colour = 0;
    int subjectCode = 0;
    int page = 0;
};

// The yearly results (年間成績推移表): per ticked subject and shown viewpoint the rate and mark of each period and
// of the year, the subject's total for the year, and beside the table up to four materials: a bar per row, the
// learning-situation texts, a transition graph and a radar chart of each subject. All four on A4 landscape, or two
// on A4 portrait. One page per pupil; the graph cells are drawn on request (DrawGraphCell).
//
// The screen hands it the results with opinions and the year thresholds.
class CReportIndTransYRRslt : public CReportPupilSheet {
public:
    CReportIndTransYRRslt(reports::CReportBook& book, const reports::ReportSource& source, const PupilSheetOwner& owner,
                          reports::ReportView* view = nullptr);

    void SetYearThresholds(YearThresholdMap thresholds) { m_thresholds = std::move(thresholds); }
    void SetMaterials(int mask) { m_materials = mask; }
    int materials() const { return m_materials; }
    // Whether the attitude viewpoint (関意態, 英語 態度) gets rows and graph series.
    void SetAttitudeShown(bool shown) { m_attitudeShown = shown; }
    bool attitudeShown() const { return m_attitudeShown; }

    int BuildPage(int page) override;
    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupExtras() override;
    int SetupBody() override;

    // Draws a graph cell of a built page with the fonts of the device that asks (screen, preview, paper or picture).
    void DrawGraphCell(const reports::ReportGraphDrawRequest& request) const;

    // The graph records of the pages built so far (a page's are replaced when it is built again).
    const std::map<int, YearGraphRecord>& graphs() const { return m_graphs; }
    const std::map<int, int>& viewpointRows() const { return m_viewpointRows; }
    const std::map<int, int>& subjectTotalRows() const { return m_totalRows; }
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }
    int learningColumn() const { return m_learningColumn; }

protected:
    // A result of a ticked subject, of its attitude viewpoint only while that has rows.
    bool showsResult(const _stIndPointResult& result) const override;

private:
    struct Shown {
        int subjectCode = 0;
        std::vector<subjectdata::_stIndPointName> points;
    };
    std::vector<Shown> shownSubjects() const;
    bool viewpointShown(int subjectCode, const QString& name) const;
    bool mergeSkips(const QString& name) const;
    int periodOffset(int period) const;
    bool isAttitude(const _stIndPointResult& result) const;
    void addBar(platform::paint::ColorRef colour, int row, int subjectCode);
    int addGraph(int column, int row, const YearGraphRecord& record);
    void setBarValue(int row, int value);
    void writeSubjectTotal(int subjectCode, int fullMarks, int score);
    void writeLearningSituation(const std::map<int, std::vector<_stIndPointResult>>* pupil);

    void drawRateBar(const reports::ReportGraphDrawRequest& request, const YearGraphRecord& record) const;
    void drawTransitionGraph(const reports::ReportGraphDrawRequest& request, const YearGraphRecord& record) const;
    void drawRadarChart(const reports::ReportGraphDrawRequest& request, const YearGraphRecord& record) const;

    YearThresholdMap m_thresholds;
    int m_rowCount = 0;
    int m_columnCount = 0;
    PupilPages::Built m_pupil;
    int m_materials = kAllMaterials;
    int m_learningColumn = 0;
    int m_barGapColumn = 0;
    bool m_attitudeShown = false;
    std::map<int, int> m_viewpointRows;
    std::map<int, int> m_totalRows;
    std::map<int, int> m_firstRows;
    std::map<int, int> m_barRows;
    std::map<int, YearGraphRecord> m_graphs;
    std::map<int, int> m_nextGraphOfPage;
};

}  // namespace records
