#include "reports/class/beans/DistributionRecords.h"

#include "classcontext/CClassContext.h"
#include "platform/text/WholeCharacters.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"
#include "subjectdata/UnitDataCache.h"

#include <array>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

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

using store::classxml::kFiveLevels;
using store::classxml::kUnitCodeLength;
using store::classxml::kUnitNameLength;
// The merged language viewpoint never counts.
using store::classxml::kLanguageViewpoint;
// Viewpoints that are not scored against full marks: language and the attitudes.
bool isUnscoredName(const QString& name) {
    return name == store::classxml::kLanguageViewpointName || name == store::classxml::kAttitudeViewpointName ||
           name == store::classxml::kEnglishAttitudeViewpointName;
}

// A unit with the thresholds its own mark is earned by (those of 単元情報, as every report marks the unit).
struct UnitInfo {
    QString code;
    QString name;
    int subject = 0;
    int termOfThree = 0;
    int termOfTwo = 0;
    std::array<int, 4> thresholds{};
};

// The full marks of one row of 単元観点評価 that counts. The distribution sorts pupils by a unit's own rate, which its
// weight does not change (a unit weighted 0 has one too).
struct CriteriaRow {
    int fullMarks = 0;
};

// The full marks a pupil's unit collected.
struct UnitPoint {
    int fullMarks = 0;
};

using PupilUnit = std::pair<int, int>;      // pupil, unit place
using PartKey = std::tuple<int, int, int>;  // unit place, ランク, 観点コード

// Empties the unit-score cache before the distribution reads it and the unit-data caches after, however it ends.
class DistributionScoreRead {
public:
    DistributionScoreRead() { subjectdata::ClearUnitScoreCache(); }
    ~DistributionScoreRead() { subjectdata::ClearUnitDataCaches(); }
    DistributionScoreRead(const DistributionScoreRead&) = delete;
    DistributionScoreRead& operator=(const DistributionScoreRead&) = delete;
};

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

void LoadDistributionRecords(const classcontext::CClassContext& context, DistributionRecords& out) {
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
        if (isUnscoredName(name)) {
            unscored.insert(c.GetIntAt(kKindCodeAt));
        }
    }

    if (!c.Select(kUnitTable, {}, true)) {
        throw store::CExceptionAppDb{};
    }
    // The units by place; their codes map to the place, so that the working tables key on numbers.
    std::vector<UnitInfo> units;
    std::unordered_map<QString, int> unitPlace;
    for (; c.HasRow(); c.MoveNext()) {
        if (c.GetBoolAt(kUnitScoresEnteredAt) && c.GetBoolAt(kUnitUsedAt)) {
            const QString code = platform::text::cutCharacters(c.GetStringAt(kUnitCodeAt), kUnitCodeLength);
            if (unitPlace.try_emplace(code, static_cast<int>(units.size())).second) {
                units.push_back({code,
                                 platform::text::cutCharacters(c.GetStringAt(kUnitNameAt), kUnitNameLength),
                                 c.GetIntAt(kUnitSubjectAt),
                                 c.GetIntAt(kUnitThreeTermAt),
                                 c.GetIntAt(kUnitTwoTermAt),
                                 {c.GetIntAt(kUnitThresholdAAt), c.GetIntAt(kUnitThresholdBAt),
                                  fiveLevels ? c.GetIntAt(kUnitThresholdCAt) : -1,
                                  fiveLevels ? c.GetIntAt(kUnitThresholdDAt) : -1}});
            }
        }
    }

    // The full marks of each part of a unit (ランク, 観点コード); parts that are not scored against full marks have
    // none. A part defined twice counts once, by its first row, as a score stored twice does.
    if (!c.Select(kCriteriaTable, {}, true)) {
        throw store::CExceptionAppDb{};
    }
    std::map<PartKey, CriteriaRow> criteria;
    for (; c.HasRow(); c.MoveNext()) {
        const int viewpoint = c.GetIntAt(kCriteriaViewpointAt);
        const auto unit =
            unitPlace.find(platform::text::cutCharacters(c.GetStringAt(kCriteriaUnitAt), kUnitCodeLength));
        if (unscored.contains(viewpoint) || unit == unitPlace.end()) {
            continue;
        }
        criteria.try_emplace({unit->second, c.GetIntAt(kCriteriaRankAt), viewpoint},
                             CriteriaRow{c.GetIntAt(kCriteriaFullMarksAt)});
    }
    c.Close();

    // Each pupil's points per unit, and the full marks of the parts that count: every part with a score,
    // and with absent pupils counting as zero every part without one too. A viewpoint that has no full marks adds
    // no points either, so that no rate passes 100 %.
    // The unit-score cache is shared: the per-pupil reports fill it with the tally range's units only, and the
    // distribution wants every used unit. It is read afresh here and emptied again when the records are made, so
    // that neither sees the other's rows.
    const DistributionScoreRead scoresReadAlone;
    subjectdata::CachedUnitScores scores;
    subjectdata::LoadCachedUnitScores(context, kDocument, archive, scores, -1, -1, false, false);
    std::map<PupilUnit, int> totals;
    std::map<PupilUnit, UnitPoint> points;
    for (const subjectdata::_stCacheUnitScore* s : scores) {
        if (unscored.contains(s->viewpointCode) || !pupils.contains(s->pupilId)) {
            continue;
        }
        const auto unit = unitPlace.find(s->unitCode);
        if (unit == unitPlace.end()) {
            continue;
        }
        // Only a part with full marks counts (a score stored twice the reader already counts once, by its first
        // row), so that no rate passes 100 %.
        const auto part = criteria.find({unit->second, s->rank, s->viewpointCode});
        if (part == criteria.end()) {
            continue;
        }
        if (s->score == -1 && !absentAsZero) {
            continue;
        }
        const PupilUnit key{s->pupilId, unit->second};
        if (s->score != -1) {
            totals[key] += s->score;
        }
        points[key].fullMarks += part->second.fullMarks;
    }

    for (int place = 0; place < static_cast<int>(units.size()); ++place) {
        const UnitInfo& info = units[static_cast<size_t>(place)];
        for (const int pupil : pupils) {
            const auto total = totals.find({pupil, place});
            const auto point = points.find({pupil, place});
            // Without full marks there is no rate to show.
            if (total == totals.end() || point == points.end() || point->second.fullMarks == 0) {
                continue;
            }
            _SUnitRate r;
            r.pupil = pupil;
            r.subject = info.subject;
            r.termOfThree = info.termOfThree;
            r.termOfTwo = info.termOfTwo;
            r.unitCode = info.code;
            r.unitName = info.name;
            r.score = total->second;
            r.fullMarks = point->second.fullMarks;
            const int rate = r.score * 100 / r.fullMarks;
            r.rate = rate;
            r.mark = markOf(rate, info.thresholds, fiveLevels);
            out.push_back(std::move(r));
        }
    }
}

}  // namespace reports
