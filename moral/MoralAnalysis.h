#pragma once

#include "moral/HeartCheckAnswers.h"
#include "moral/MoralMasters.h"

#include <QString>

#include <array>
#include <map>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace moral {

// The class analysis of the questionnaire: per pupil and content item an understanding and an action code, per
// item the class's rates, the comments on strong, weak and inconsistent items and on the four viewpoints, and the
// data of the viewpoint chart.

// One pupil's answers as the analysis takes them.
struct _stMoralAnalysisPupil {
    QString name;
    int inputOrder = 0;  // 得点入力順: the order of the results
    int pupilId = 0;
    int attendanceNo = 0;
    std::array<int, kHeartCheckSlots> answers{};
    bool locked = false;
    bool transferred = false;
};

// One pupil's codes: (understanding, action) for items 1 to 22 at places 0 to 21, -1 when absent.
struct _stMoralAnalysisResult {
    QString name;
    int inputOrder = 0;
    int pupilId = 0;
    int attendanceNo = 0;
    std::array<std::array<int, 2>, kMoralItems> codes{};
    bool locked = false;
};

// One item's figures over the class.
struct _stMoralItemStat {
    int item = 0;
    int combinedRate = 0;  // percent
    double combinedSpread = 0;
    // The spread exactly, for ordering: per rate the pupils' squared distances from the mean, the codes' shares and
    // the mean both times the divisor (whole numbers); the combined spread is the mean of their roots over the
    // divisor. Item 21 holds its understanding's twice.
    std::array<long long, 2> spreadSquares{};
    double difference = 0;  // understanding mean minus action mean
    QString name;
};

// An entry of a comment list: an item (0 none) and its name.
struct MoralCommentEntry {
    int item = 0;
    QString name;
};
using MoralCommentList = std::array<MoralCommentEntry, 3>;

// A viewpoint's averages for the chart: understanding and action rate.
struct MoralViewpointAverages {
    double understanding = 0;
    double action = 0;
};

// What the analysis reads of the masters for the class's grade and publisher.
struct MoralAnalysisMaster {
    struct Item {
        int number = 0;
        QString name;
    };
    struct Material {
        int itemNumber = 0;
        QString name;
    };
    std::vector<Item> items;  // the band's items, in master order: what the report shows
    std::vector<int> excluded;
    MoralPointsTable points;
    bool hasPublisher = false;
    std::vector<Material> materials;
};

MoralAnalysisMaster LoadMoralAnalysisMaster(int grade, int publisherNumber);

// The pupils of the class with an answer row, transferred pupils and rows of pupils the roster lacks left out.
std::vector<_stMoralAnalysisPupil> LoadMoralAnalysisPupils(const classcontext::CClassContext& context);

// The marks of the codes; empty for any other value.
QString UnderstandingMark(int code);
QString ActionMark(int code);

// The pages of the report whose build runs the analysis: the graph page leaves a pupil's missing codes out, the
// list page shows them as 0.
inline constexpr int kMoralGraphPage = 0;
inline constexpr int kMoralListPage = 1;

class MoralAnalysis {
public:
    MoralAnalysis(int grade, MoralAnalysisMaster master);

    void SetPupils(std::vector<_stMoralAnalysisPupil> pupils) { m_pupils = std::move(pupils); }
    const std::vector<_stMoralAnalysisPupil>& pupils() const { return m_pupils; }

    // The results, the per-item rates and the statistics of the page's build.
    void ComputeMoralAnalysis(int page);
    // The high, low and gap lists from the statistics.
    void BuildMoralCommentLists();
    // The three comments of the graph page.
    QString HighComment() const;
    QString LowComment() const;
    QString GapComment() const;
    // The viewpoint comment; fills the chart data.
    QString BuildViewpointComment();

    QString FormatItemList(const MoralCommentList& list, bool explain) const;
    QString FormatTextbookRelation(const MoralCommentList& list) const;
    bool IsItemEligible(int item) const;
    QString GetItemName(int item) const;

    const MoralAnalysisMaster& master() const { return m_master; }
    const MoralViewpointCounts& counts() const { return m_counts; }
    int answeredPupils() const { return m_answered; }
    const std::map<int, _stMoralAnalysisResult>& results() const { return m_results; }
    // Understanding and action rate of item i at place i - 1.
    const std::array<std::array<int, 2>, kMoralItems>& rates() const { return m_rates; }
    const std::vector<_stMoralItemStat>& statistics() const { return m_stats; }
    const MoralCommentList& highList() const { return m_high; }
    const MoralCommentList& lowList() const { return m_low; }
    const MoralCommentList& gapList() const { return m_gap; }
    const std::array<MoralViewpointAverages, 4>& chart() const { return m_chart; }

private:
    QString comment(const char16_t* lead, const MoralCommentList& list, bool explain) const;

    MoralAnalysisMaster m_master;
    MoralViewpointCounts m_counts;
    std::vector<_stMoralAnalysisPupil> m_pupils;
    std::map<int, _stMoralAnalysisResult> m_results;
    int m_answered = 0;
    std::array<std::array<int, 2>, kMoralItems> m_rates{};
    std::vector<_stMoralItemStat> m_stats;
    MoralCommentList m_high;
    MoralCommentList m_low;
    MoralCommentList m_gap;
    std::array<MoralViewpointAverages, 4> m_chart{};
};

// The viewpoint names of the viewpoint comment, A to D.
inline constexpr const char16_t* kViewpointCommentNames[4] = {
    u"A 主として自分自身に関すること", u"Ｂ 主として人との関わりに関すること",
    u"Ｃ 主として集団や社会との関わりに関すること", u"Ｄ 主として生命や自然，崇高なものとの関わりに関すること"};

}  // namespace moral
