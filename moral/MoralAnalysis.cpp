/*
 * Turns a class's questionnaire answers into understanding and action codes per content item, then
 * into class rates, spreads, comment texts and chart figures. Once the pupils are set,
 * ComputeMoralAnalysis fills the codes, the rates and the item statistics; BuildMoralCommentLists
 * ranks those statistics into the lists the high, low and gap comments read. The viewpoint comment
 * needs the statistics but not the lists. Each step leaves its result in the object, so after a
 * change of pupils or page the steps must run again in that order. Rates and spread comparisons
 * use whole numbers, so that equal items really tie.
 */
#include "moral/MoralAnalysis.h"

#include "classcontext/CClassContext.h"
#include "common/ExactRates.h"
#include "moral/LessonCodes.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <cmath>

namespace moral {
namespace {

namespace cls = store::classxml;

// Indexes into the code pairs, the rates and the per-item sums; they must match the order
// {understanding, action} in which ComputeMoralAnalysis stores a pair.
constexpr int kUnderstanding = 0;
constexpr int kAction = 1;
// The first item of each viewpoint; C always averages over its seven items.
constexpr int kViewpointFirstItem[4] = {1, 7, 12, 19};
constexpr int kViewpointCItems = 7;

constexpr char16_t kHighLead[] = u"道徳的価値の理解が高く,道徳的行為の実践意欲が高い内容項目は,";
constexpr char16_t kLowLead[] = u"道徳的価値の理解が低く,道徳的行為の実践意欲が低い内容項目は,";
constexpr char16_t kGapLead[] = u"道徳的価値の理解が高いのにも関わらず,道徳的行為の実践意欲が低い内容項目は,";
constexpr char16_t kNone[] = u"ありません。";
constexpr char16_t kListEnd[] = u"です。";
constexpr char16_t kGapExplanation[] =
    u"これは,良い行為と知っていながら,行う自信がなかったり,迷いがあったりすることを表しています。";
constexpr char16_t kTextbookLead[] = u"・教科書との関連…";
constexpr char16_t kNoBias[] = u"道徳的価値の理解や,道徳的行為の実践意欲について, 視点による偏りは見られません。";
constexpr char16_t kBias[] = u"全体として「%1」の意識が高く,「%2」の意識がやや低いようです。";
// A class without any answer has nothing to single out: the comments say so instead of naming items by tie-breaks.
constexpr char16_t kNoAnswers[] = u"アンケートの回答が入力されていないため,わかりません。";
constexpr char16_t kNoAnswersViewpoint[] = u"アンケートの回答が入力されていないため,視点による傾向はわかりません。";

// The best code of an answer (understanding 8, action 2 × 4).
constexpr int kBestCode = 8;

// A code as a percentage, in integer arithmetic: 0, 12, 25, … 100 for 0 to 8.
int codePercent(int code) {
    return code * 100 / kBestCode;
}

// Names are set inside 「」 in running text, so a line feed within one would break the sentence.
QString withoutLineFeeds(QString text) {
    return text.remove(u'\n');
}

int signOf(__int128 value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// The sign of e + 2√x − 2√y, e of 0 or more: compared squared, where both sides are of 0 or more.
int signOfRootDifference(__int128 e, __int128 x, __int128 y) {
    // (2√x + e)² − (2√y)² = g + 4e√x.
    const __int128 g = 4 * x + e * e - 4 * y;
    // 4e√x is never negative, so it cannot turn a g of 0 or more round; the result is 0 only when
    // g is 0 and e or x is 0 too.
    if (g >= 0) {
        return g > 0 || (e > 0 && x > 0) ? 1 : 0;
    }
    // g < 0: the sign of 4e√x − |g|, both of 0 or more.
    return signOf(16 * e * e * x - g * g);
}

// Compares √a + √b with √c + √d (whole numbers from 0 to 2500 × 100³, below 2^32: the squares of a class of 100,
// which keep every product here below 2^125), exact: -1, 0, 1. A spread is such a sum; worked out in floating point
// two equal ones can differ in their last bit, and the order would follow that noise.
int compareRootSums(long long a, long long b, long long c, long long d) {
    // (√a + √b)² − (√c + √d)² = e + 2√(ab) − 2√(cd); both sums are of 0 or more, so their squares order them.
    const __int128 e = static_cast<__int128>(a) + b - c - d;
    const __int128 x = static_cast<__int128>(a) * b;
    const __int128 y = static_cast<__int128>(c) * d;
    // For a negative e the whole difference is negated, which swaps x and y, and the result is
    // negated back. Example: √1 + √4 against √9 + √0 gives e = -4, x = 4, y = 0; the swapped call
    // finds g = 0 + 16 - 16 = 0 with its own x at 0, so the sums are equal.
    return e >= 0 ? signOfRootDifference(e, x, y) : -signOfRootDifference(-e, y, x);
}

// The spreads of two items compared exactly: every item's divides by the same count.
int compareSpreads(const _stMoralItemStat& a, const _stMoralItemStat& b) {
    return compareRootSums(a.spreadSquares[0], a.spreadSquares[1], b.spreadSquares[0], b.spreadSquares[1]);
}

// Weakest item first: the lower combined rate, then the wider spread, then the higher item number.
// As item numbers differ, no two items tie, and the outcome does not depend on how the statistics
// were sorted before.
bool lowOrder(const _stMoralItemStat& a, const _stMoralItemStat& b) {
    if (a.combinedRate != b.combinedRate) {
        return a.combinedRate < b.combinedRate;
    }
    if (const int spread = compareSpreads(a, b); spread != 0) {
        return spread > 0;
    }
    return a.item > b.item;
}

// The exact reverse of lowOrder, down to the last key: of two items with equal rates and spreads
// the lower number leads here, the higher one there.
bool highOrder(const _stMoralItemStat& a, const _stMoralItemStat& b) {
    if (a.combinedRate != b.combinedRate) {
        return a.combinedRate > b.combinedRate;
    }
    if (const int spread = compareSpreads(a, b); spread != 0) {
        return spread < 0;
    }
    return a.item < b.item;
}

}  // namespace

MoralAnalysisMaster LoadMoralAnalysisMaster(int grade, int publisherNumber) {
    MoralAnalysisMaster master;
    for (const MoralContentItemRow& row : LoadMoralContentItems(grade)) {
        master.items.push_back({row.number, row.name});
    }
    master.excluded = LoadExcludedMoralItems(grade);
    master.points = LoadMoralPoints(grade);
    // When no publisher is found, hasPublisher stays false and the materials stay empty;
    // FormatTextbookRelation then gives an empty text.
    if (const std::optional<MoralPublisherEntry> publisher = FindMoralPublisher(publisherNumber)) {
        master.hasPublisher = true;
        for (const MoralMaterialEntry& material : LoadMoralMaterials(publisher->name, grade)) {
            master.materials.push_back({material.itemNumber, material.name});
        }
    }
    return master;
}

std::vector<_stMoralAnalysisPupil> LoadMoralAnalysisPupils(const classcontext::CClassContext& context) {
    std::vector<_stMoralAnalysisPupil> pupils;
    std::vector<classcontext::_stPupilInfo> roster(context.roster().AllPupils().begin(),
                                                   context.roster().AllPupils().end());
    HeartCheckAnswerMap answers;
    LoadAnswers(context.archivePath(), roster, answers);
    for (const auto& [id, record] : answers) {
        const classcontext::_stPupilInfo& pupil = context.roster().FindByPupilId(id);
        // Rows of pupils the roster lacks, and of pupils not transferred out only.
        if (pupil.pupilId != id || pupil.transferred) {
            continue;
        }
        _stMoralAnalysisPupil input;
        input.name = platform::text::cutCharacters(pupil.name, store::classxml::kPupilNameLength);
        input.inputOrder = pupil.entryOrder;
        input.pupilId = pupil.pupilId;
        input.attendanceNo = pupil.attendanceNo;
        input.answers = record.answers;
        input.locked = record.locked;
        input.transferred = pupil.transferred;
        pupils.push_back(input);
    }
    return pupils;
}

QString UnderstandingMark(int code) {
    switch (code) {
        case 8:
            return u"◎"_qs;
        case 4:
            return u"○"_qs;
        case 0:
            return u"▲"_qs;
        default:
            return {};
    }
}

// The codes are products: 8, 6 and 2 are 2 times 4, 3 and 1 and get ◎; 4, 3 and 1 are 1 times the
// same factors and get ○. The second factor gives the +, 0 or -.
QString ActionMark(int code) {
    switch (code) {
        case 8:
            return u"◎+"_qs;
        case 6:
            return u"◎0"_qs;
        case 2:
            return u"◎-"_qs;
        case 4:
            return u"○+"_qs;
        case 3:
            return u"○0"_qs;
        case 1:
            return u"○-"_qs;
        case 0:
            return u"▲"_qs;
        default:
            return {};
    }
}

// The grade must be the one the master was loaded for, since the viewpoint counts are taken from
// it separately.
MoralAnalysis::MoralAnalysis(int grade, MoralAnalysisMaster master)
    : m_master(std::move(master)), m_counts(MoralViewpointCountsOfGrade(grade)) {}

bool MoralAnalysis::IsItemEligible(int item) const {
    return std::find(m_master.excluded.begin(), m_master.excluded.end(), item) == m_master.excluded.end();
}

QString MoralAnalysis::GetItemName(int item) const {
    for (const MoralAnalysisMaster::Item& entry : m_master.items) {
        if (entry.number == item) {
            return entry.name;
        }
    }
    return {};
}

// The page only decides how an answered pupil's missing codes count. The rates are the same on
// both pages, because a 0 adds nothing to a sum and the divisor is the answered pupils either way.
// The spreads can be larger on the list page, where each filled-in 0 adds its own distance from
// the mean.
void MoralAnalysis::ComputeMoralAnalysis(int page) {
    m_answered = 0;
    m_results.clear();
    for (const _stMoralAnalysisPupil& pupil : m_pupils) {
        _stMoralAnalysisResult result;
        result.name = pupil.name;
        result.inputOrder = pupil.inputOrder;
        result.pupilId = pupil.pupilId;
        result.attendanceNo = pupil.attendanceNo;
        result.locked = pupil.locked;
        // Absence has to be written in: the default 0 is a real code, the one marked ▲.
        for (auto& pair : result.codes) {
            pair = {-1, -1};
        }
        for (int lesson = 1; lesson <= kMoralQuestions; ++lesson) {
            const std::optional<MoralQuestionPoints>& row = m_master.points[static_cast<size_t>(lesson)];
            // A question without points gives no codes, so its items stay at -1 unless another
            // question names them.
            if (!row) {
                continue;
            }
            const auto answer = [&](int sub) {
                return pupil.answers[static_cast<size_t>(HeartCheckSlot(lesson, sub))];
            };
            const LessonCodes codes = ComputeLessonCodes(row->points, answer(1), answer(2), answer(3));
            // A question can name two items, and both get the same codes; a number outside 1 to 22
            // names none. If several questions name one item, the last of them decides its codes.
            for (size_t i = 0; i < 2; ++i) {
                const int item = row->items[i];
                if (item >= 1 && item <= kMoralItems) {
                    result.codes[static_cast<size_t>(item - 1)] = {codes.understanding, codes.action};
                }
            }
        }
        // Decided while missing codes are still -1, because a 0 counts as an answer. A pupil
        // without any code keeps his -1s on both pages and stays out of the divisor.
        const bool answered = std::any_of(result.codes.begin(), result.codes.end(), [](const std::array<int, 2>& pair) {
            return pair[0] != -1 || pair[1] != -1;
        });
        if (answered) {
            ++m_answered;
            if (page == kMoralListPage) {
                for (auto& pair : result.codes) {
                    for (int& code : pair) {
                        code = code == -1 ? 0 : code;
                    }
                }
            }
        }
        // The input order is the key, so it must differ between pupils: a second pupil with the
        // same order would replace the first here, though both were counted as answered.
        m_results[pupil.inputOrder] = result;
    }

    // Every item's means divide by the pupils with any answer, those without a code for the item included.
    const int count = m_answered == 0 ? 1 : m_answered;
    m_stats.clear();
    for (int item = 1; item <= kMoralItems; ++item) {
        long long sum[2] = {0, 0};
        std::vector<int> values[2];
        for (const auto& [order, result] : m_results) {
            for (int kind : {kUnderstanding, kAction}) {
                const int code = result.codes[static_cast<size_t>(item - 1)][static_cast<size_t>(kind)];
                if (code != -1) {
                    values[kind].push_back(codePercent(code));
                    sum[kind] += codePercent(code);
                }
            }
        }
        double spread[2];
        long long squares[2] = {0, 0};
        int rate[2];
        for (int kind : {kUnderstanding, kAction}) {
            // (value − mean)² times count², in whole numbers.
            for (const int value : values[kind]) {
                // Example: three answered pupils have the codes 8, 4 and none, so the values are
                // 100 and 50, the sum 150 and the count 3. The distances are 300 - 150 = 150 and
                // 150 - 150 = 0, the squares 22500, the spread 150 / 3 = 50 and the rate 50. On
                // the list page the third pupil's 0 adds another 22500.
                const long long distance = static_cast<long long>(value) * count - sum[kind];
                squares[kind] += distance * distance;
            }
            spread[kind] = std::sqrt(static_cast<double>(squares[kind])) / count;
            // The item's rate: the mean of the codes' percentages rounded half up, as the analysis names it,
            // worked out in whole numbers.
            rate[kind] = std::max(0, common::RoundedHalfUp(sum[kind], count));
            m_rates[static_cast<size_t>(item - 1)][static_cast<size_t>(kind)] = rate[kind];
        }
        _stMoralItemStat stat;
        stat.item = item;
        if (item == kSingleValueItem) {
            // This item counts by its understanding alone. Holding its squares twice makes its sum
            // of two roots comparable with that of the other items.
            stat.combinedRate = rate[kUnderstanding];
            stat.combinedSpread = spread[kUnderstanding];
            stat.spreadSquares = {squares[kUnderstanding], squares[kUnderstanding]};
        } else {
            // Integer division drops a half: rates of 50 and 75 combine to 62.
            stat.combinedRate = (rate[kUnderstanding] + rate[kAction]) / 2;
            stat.combinedSpread = (spread[kUnderstanding] + spread[kAction]) / 2;
            stat.spreadSquares = {squares[kUnderstanding], squares[kAction]};
        }
        // The same divisor for every item: the difference of the sums orders the items exactly.
        stat.difference = static_cast<double>(sum[kUnderstanding] - sum[kAction]) / count;
        m_stats.push_back(stat);
    }
}

// Needs the statistics of ComputeMoralAnalysis and re-sorts them in place. Lists are filled from
// the front, so unused entries (item 0) stand at the end.
void MoralAnalysis::BuildMoralCommentLists() {
    m_high = {};
    m_low = {};
    m_gap = {};
    // Without answers the lists stay empty, but the statistics are still left in the order of the
    // normal path.
    if (m_answered == 0) {
        std::stable_sort(m_stats.begin(), m_stats.end(), lowOrder);
        return;
    }
    std::vector<int> picked;
    const auto fill = [&](MoralCommentList& list, bool (*order)(const _stMoralItemStat&, const _stMoralItemStat&)) {
        std::stable_sort(m_stats.begin(), m_stats.end(), order);
        size_t counted = 0;
        for (const _stMoralItemStat& stat : m_stats) {
            if (counted == list.size()) {
                break;
            }
            if (stat.item == kSingleValueItem || !IsItemEligible(stat.item)) {
                continue;
            }
            // Items the master does not name for this grade have an empty name and are passed
            // over, so they take up no place in the list.
            const QString name = GetItemName(stat.item);
            if (!name.isEmpty()) {
                list[counted++] = {stat.item, name};
                picked.push_back(stat.item);
            }
        }
    };
    fill(m_low, lowOrder);
    fill(m_high, highOrder);

    // The gap list takes only items of the master that are in neither the low nor the high list.
    // Those two do not exclude each other, so with few eligible items one can stand in both.
    std::vector<int> candidates;
    for (const MoralAnalysisMaster::Item& item : m_master.items) {
        if (std::find(picked.begin(), picked.end(), item.number) == picked.end()) {
            candidates.push_back(item.number);
        }
    }
    // Largest surplus of understanding over action first. Only a surplus above 0 is taken below,
    // so the gap list may hold fewer than three items or none.
    std::stable_sort(m_stats.begin(), m_stats.end(), [](const _stMoralItemStat& a, const _stMoralItemStat& b) {
        return a.difference != b.difference ? a.difference > b.difference : a.item > b.item;
    });
    size_t taken = 0;
    for (const _stMoralItemStat& stat : m_stats) {
        if (taken == m_gap.size()) {
            break;
        }
        if (std::find(candidates.begin(), candidates.end(), stat.item) != candidates.end() && stat.difference > 0 &&
            stat.item != kSingleValueItem && IsItemEligible(stat.item)) {
            m_gap[taken++] = {stat.item, GetItemName(stat.item)};
        }
    }
    // Callers of statistics() see the items weakest first, whichever sorts ran before.
    std::stable_sort(m_stats.begin(), m_stats.end(), lowOrder);
}

// An empty first entry means an empty list: the text is then only "none", without the closing or
// the explanation. Empty entries after a named one are skipped.
QString MoralAnalysis::FormatItemList(const MoralCommentList& list, bool explain) const {
    QString text;
    bool appended = false;
    for (const MoralCommentEntry& entry : list) {
        if (entry.item != 0 && !entry.name.isEmpty()) {
            text += u'「' + withoutLineFeeds(entry.name) + u'」';
            appended = true;
        } else if (!appended) {
            return QString::fromUtf16(kNone);
        }
    }
    text += QString::fromUtf16(kListEnd);
    if (explain) {
        text += QString::fromUtf16(kGapExplanation);
    }
    return text;
}

QString MoralAnalysis::FormatTextbookRelation(const MoralCommentList& list) const {
    if (!m_master.hasPublisher) {
        return {};
    }
    QString text = QString::fromUtf16(kTextbookLead);
    int appended = 0;
    for (size_t i = 0; i < list.size() && appended < 3; ++i) {
        const MoralCommentEntry& entry = list[i];
        // The first empty entry ends the list. If it is the very first, even the lead is dropped,
        // so no heading stands without items.
        if (entry.item == 0 || entry.name.isEmpty()) {
            return i == 0 ? QString() : text;
        }
        for (const MoralAnalysisMaster::Material& material : m_master.materials) {
            // Only the first material of an item, in master order, is named; an item without one
            // adds nothing.
            if (material.itemNumber == entry.item) {
                text += u'「' + withoutLineFeeds(material.name) + u'」';
                ++appended;
                break;
            }
        }
    }
    return text;
}

// The answer check comes first, because empty lists would otherwise read as "no such items" when
// in fact nothing is known.
QString MoralAnalysis::comment(const char16_t* lead, const MoralCommentList& list, bool explain) const {
    if (m_answered == 0) {
        return QString::fromUtf16(lead) + QString::fromUtf16(kNoAnswers);
    }
    return QString::fromUtf16(lead) + FormatItemList(list, explain) + u"\r\n\r\n"_qs + FormatTextbookRelation(list);
}

QString MoralAnalysis::HighComment() const {
    return comment(kHighLead, m_high, false);
}

QString MoralAnalysis::LowComment() const {
    return comment(kLowLead, m_low, false);
}

QString MoralAnalysis::GapComment() const {
    return comment(kGapLead, m_gap, true);
}

QString MoralAnalysis::BuildViewpointComment() {
    // The statistics are sorted by strength at this point, so they are put back by item number;
    // each viewpoint is a run of consecutive numbers.
    std::array<_stMoralItemStat, kMoralItems> byItem{};
    for (const _stMoralItemStat& stat : m_stats) {
        if (stat.item >= 1 && stat.item <= kMoralItems) {
            byItem[static_cast<size_t>(stat.item - 1)] = stat;
        }
    }
    const int counts[4] = {m_counts.a, m_counts.b, m_counts.c, m_counts.d};
    std::vector<std::pair<double, QString>> means;
    for (int viewpoint = 0; viewpoint < 4; ++viewpoint) {
        const int n = counts[viewpoint];
        double combined = 0;
        double understanding = 0;
        double action = 0;
        for (int k = 0; k < n; ++k) {
            const size_t place = static_cast<size_t>(kViewpointFirstItem[viewpoint] + k - 1);
            combined += byItem[place].combinedRate;
            understanding += m_rates[place][kUnderstanding];
            action += m_rates[place][kAction];
        }
        const bool isC = viewpoint == 2;
        const bool isD = viewpoint == 3;
        // The mean of the combined rates, used for the wording only; the chart keeps understanding
        // and action apart.
        means.emplace_back(combined / (isC ? kViewpointCItems : n),
                           QString::fromUtf16(kViewpointCommentNames[viewpoint]));
        // Item 21 of D has no action rate.
        m_chart[static_cast<size_t>(viewpoint)] = {understanding / n, action / (isD ? n - 1 : n)};
    }
    // Sorted by mean and, between equal means, by name, so the weakest viewpoint is at the front
    // and the strongest at the back. The chart is already filled here, also for a class without
    // answers, where its values are 0.
    std::stable_sort(means.begin(), means.end());
    if (m_answered == 0) {
        return QString::fromUtf16(kNoAnswersViewpoint);
    }
    // Lowest equal to highest means that all four are equal.
    if (means.front().first == means.back().first) {
        return QString::fromUtf16(kNoBias);
    }
    return QString::fromUtf16(kBias).arg(means.back().second, means.front().second);
}

}  // namespace moral
