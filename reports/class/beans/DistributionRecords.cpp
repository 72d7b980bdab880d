#include "reports/class/beans/DistributionRecords.h"

#include "app/CClassContext.h"
#include "classdata/CExceptionAppDb.h"
#include "records/data/UnitDataCache.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

#include <array>
#include <map>
#include <set>
#include <tuple>

namespace reports {

namespace {

using namespace store::classxml;

// 名簿: the fields the distribution reads, by position.
constexpr int kRosterPupilAt = 0;
constexpr int kRosterEntryOrderAt = 2;
constexpr int kRosterTransferredAt = 6;
// 観点種類.
constexpr int kKindCodeAt = 0;
constexpr int kKindNameAt = 1;

constexpr int kUnitCodeLength = 12;
constexpr int kUnitNameLength = 30;
constexpr int kFiveLevels = 5;
// The merged language viewpoint never counts.
constexpr int kLanguageViewpoint = 105;
// Viewpoints that are not scored against full marks: language and the attitudes.
constexpr std::array<const char16_t*, 3> kUnscoredNames = {u"言語", u"関意態", u"態度"};

struct UnitInfo {
    QString name;
    int subject = 0;
    int weight = 0;
    int termOfThree = 0;
    int termOfTwo = 0;
};

// The full marks a pupil's unit collected, with the thresholds of its first counted viewpoint.
struct UnitPoint {
    int fullMarks = 0;
    std::array<int, 4> thresholds{};
};

using PupilUnit = std::pair<int, QString>;
using ScoreKey = std::tuple<int, QString, int, int>;  // pupil, unit, ランク, 観点コード

QString markOf(int rate, const std::array<int, 4>& t, bool fiveLevels) {
    if (rate >= t[0]) {
        return u"A"_qs;
    }
    if (rate >= t[1]) {
        return u"B"_qs;
    }
    if (!fiveLevels || rate >= t[2]) {
        return u"C"_qs;
    }
    return rate >= t[3] ? u"D"_qs : u"E"_qs;
}

}  // namespace

void LoadDistributionRecords(const app::CClassContext& context, DistributionRecords& out) {
    const bool fiveLevels = context.screen().classSetting.evaluationLevels == kFiveLevels;
    const bool absentAsZero = context.applicationState().absentCountsAsZero;
    const QString archive = context.archivePath();

    store::XmlTableCursor c;
    if (!c.Open(archive, kDocument) || !c.Select(kRosterTable, {}, true)) {
        throw store::CExceptionAppDb{};
    }
    // Pupils who take tests and are not transferred out.
    std::set<int> pupils;
    for (; c.HasRow(); c.MoveNext()) {
        if (!c.GetStringAt(kRosterEntryOrderAt).isEmpty() && c.GetStringAt(kRosterTransferredAt) == u"0") {
            pupils.insert(c.GetIntAt(kRosterPupilAt));
        }
    }

    if (!c.Select(kViewpointKindTable, {}, true)) {
        throw store::CExceptionAppDb{};
    }
    std::set<int> unscored = {kLanguageViewpoint};
    for (; c.HasRow(); c.MoveNext()) {
        const QString name = c.GetStringAt(kKindNameAt);
        for (const char16_t* excluded : kUnscoredNames) {
            if (name == excluded) {
                unscored.insert(c.GetIntAt(kKindCodeAt));
            }
        }
    }

    if (!c.Select(kUnitTable, {}, true)) {
        throw store::CExceptionAppDb{};
    }
    std::map<QString, UnitInfo> units;
    for (; c.HasRow(); c.MoveNext()) {
        if (c.GetBoolAt(kUnitScoresEnteredAt) && c.GetBoolAt(kUnitUsedAt)) {
            units[c.GetStringAt(kUnitCodeAt).left(kUnitCodeLength)] = {
                c.GetStringAt(kUnitNameAt).left(kUnitNameLength), c.GetIntAt(kUnitSubjectAt), c.GetIntAt(kUnitWeightAt),
                c.GetIntAt(kUnitThreeTermAt), c.GetIntAt(kUnitTwoTermAt)};
        }
    }
    const auto weightOf = [&units](const QString& unit) {
        const auto it = units.find(unit);
        return it == units.end() ? 0 : it->second.weight;
    };

    // The weighted scores per viewpoint part (-1 not entered) and each pupil's weighted total per unit. A viewpoint
    // that has no full marks adds no points either, so that no rate passes 100 %.
    records::ClearUnitScoreCache();
    records::CachedUnitScores scores;
    records::LoadCachedUnitScores(context, kDocument, archive, scores, -1, -1, false, false);
    std::map<ScoreKey, int> parts;
    std::map<PupilUnit, int> totals;
    for (const records::_stCacheUnitScore* s : scores) {
        if (unscored.contains(s->viewpointCode) || (s->score == -1 && !absentAsZero)) {
            continue;
        }
        const int w = weightOf(s->unitCode);
        parts[{s->pupilId, s->unitCode, s->rank, s->viewpointCode}] = s->score == -1 ? -1 : s->score * w;
        if (s->score != -1) {
            totals[{s->pupilId, s->unitCode}] += s->score * w;
        }
    }

    if (!c.Select(kCriteriaTable, {}, true)) {
        throw store::CExceptionAppDb{};
    }
    std::map<PupilUnit, UnitPoint> points;
    for (; c.HasRow(); c.MoveNext()) {
        const int viewpoint = c.GetIntAt(kCriteriaViewpointAt);
        if (unscored.contains(viewpoint)) {
            continue;
        }
        const QString unit = c.GetStringAt(kCriteriaUnitAt).left(kUnitCodeLength);
        const int rank = c.GetIntAt(kCriteriaRankAt);
        const int full = c.GetIntAt(kCriteriaFullMarksAt) * weightOf(unit);
        const std::array<int, 4> thresholds = {c.GetIntAt(kCriteriaThresholdAAt), c.GetIntAt(kCriteriaThresholdBAt),
                                               fiveLevels ? c.GetIntAt(kCriteriaThresholdCAt) : -1,
                                               fiveLevels ? c.GetIntAt(kCriteriaThresholdDAt) : -1};
        for (const int pupil : pupils) {
            // Only parts left out above are missing; an unentered part is here only when it counts as 0.
            if (!parts.contains({pupil, unit, rank, viewpoint})) {
                continue;
            }
            const auto [it, added] = points.try_emplace({pupil, unit}, UnitPoint{0, thresholds});
            it->second.fullMarks += full;
        }
    }
    c.Close();

    for (const auto& [code, info] : units) {
        for (const int pupil : pupils) {
            const auto total = totals.find({pupil, code});
            const auto point = points.find({pupil, code});
            // Without full marks there is no rate to show.
            if (total == totals.end() || point == points.end() || point->second.fullMarks == 0) {
                continue;
            }
            _SUnitRate r;
            r.pupil = pupil;
            r.subject = info.subject;
            r.termOfThree = info.termOfThree;
            r.termOfTwo = info.termOfTwo;
            r.unitCode = code;
            r.unitName = info.name;
            r.score = total->second;
            r.fullMarks = point->second.fullMarks;
            const int rate = r.score * 100 / r.fullMarks;
            r.rate = rate;
            r.mark = markOf(rate, point->second.thresholds, fiveLevels);
            out.push_back(std::move(r));
        }
    }
    records::ClearUnitDataCaches();
}

}  // namespace reports
