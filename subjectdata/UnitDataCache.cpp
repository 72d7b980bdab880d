/*
 * Reads the class's unit scores, attitude evaluations, viewpoint criteria, standard sentences and
 * thresholds out of its XML document and keeps each kind in its own process-wide cache. A load
 * call first asks its cache whether it was filled from the same archive, document and revision; if
 * not, a fill function walks the table once through a cursor and builds a fresh snapshot. The row
 * loaders then pick the requested periods or pupil and hand out pointers into that snapshot
 * together with shared ownership of it, while the map loaders return the snapshot itself. Unit
 * information is read before the row tables, since it decides which rows are kept and which period
 * they belong to. Clearing a cache forces the next call to read again.
 */
#include "subjectdata/UnitDataCache.h"

#include "classcontext/CClassContext.h"
#include "classcontext/ClassHolders.h"
#include "platform/text/WholeCharacters.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/PartScores.h"
#include "store/StoredText.h"
#include "store/XmlTableCursor.h"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace subjectdata {

namespace {

using namespace store::classxml;

// Period codes serve directly as slot numbers, 0 to 5. Slot 0 can receive rows but is not handed
// out, because a request for period 0 means every period of the class.
constexpr int kPeriodSlots = 6;
constexpr int kSentenceLength = 255;
constexpr int kExcludedSubjectA = 15;
constexpr int kExcludedSubjectB = 35;

// Which document and revision of it a cache was filled from.
struct Source {
    QString archive;
    QString xml;
    std::uint64_t revision = 0;

    static Source of(const QString& archive, const QString& xml) {
        // A document without a revision is noted as 0. That 0 cannot match later by accident:
        // isCurrent compares the optional itself, and an empty optional equals no number, so such
        // a document is read again at each call.
        return {archive, xml, store::MyXmlRWApp::DocumentRevision(archive, xml).value_or(0)};
    }
    bool isCurrent(const QString& a, const QString& x) const {
        return a == archive && x == xml && store::MyXmlRWApp::DocumentRevision(a, x) == revision;
    }
};

// The ordered map is what gives the ascending pupil order on output; the vector below it keeps
// document order within a pupil.
template <class Record>
using ByPupil = std::map<int, std::vector<Record>>;

struct UnitScores {
    std::array<ByPupil<_stCacheUnitScore>, kPeriodSlots> periods;
};
struct AttitudeTotals {
    std::array<ByPupil<_stCacheAttitudeTotal>, kPeriodSlots> periods;
};
// Criteria belong to a unit and not to a pupil, so each slot is a plain list in document order.
struct UnitPointEvals {
    std::array<std::vector<_stCacheUnitPointEval>, kPeriodSlots> periods;
};
using AttitudeEvals = std::vector<_stCacheAttitudeEval>;

// Tells an empty fill from a useful one for both shapes of data: the flat attitude list, and the
// structures with period slots, where one filled slot is enough.
template <class Data>
bool holdsRows(const Data& d) {
    if constexpr (std::is_same_v<Data, AttitudeEvals>) {
        return !d.empty();
    } else {
        for (const auto& slot : d.periods) {
            if (!slot.empty()) {
                return true;
            }
        }
        return false;
    }
}

// A cache holds its rows as one shared snapshot: a clear drops the cache's hold, and rows already handed out live on
// with their holders. An empty fill leaves nothing, so the next call reads again.
template <class Data>
struct Cache {
    std::shared_ptr<const Data> data;
    Source source;

    // The data test comes first because source keeps its old value after a clear or an empty fill
    // and means nothing without data.
    bool serves(const QString& archive, const QString& xml) const { return data && source.isCurrent(archive, xml); }
    // Swaps in a whole new snapshot and never edits the old one, since rows handed out earlier
    // point into it.
    void keep(std::shared_ptr<Data> filled, const Source& from) {
        if (holdsRows(*filled)) {
            data = std::move(filled);
            source = from;
        } else {
            data.reset();
        }
    }
};

// Has no serves or keep of its own: loadMap does both jobs, and unlike Cache it stores an empty
// map too.
template <class Map>
struct MapCache {
    std::shared_ptr<const Map> data;
    Source source;
};

Cache<UnitScores>& unitScores() {
    // A function-local static is built at its first use, so a clear that comes before any load
    // still meets a constructed cache.
    static Cache<UnitScores> c;
    return c;
}
Cache<AttitudeEvals>& attitudeEvals() {
    static Cache<AttitudeEvals> c;
    return c;
}
Cache<AttitudeTotals>& attitudeTotals() {
    static Cache<AttitudeTotals> c;
    return c;
}
Cache<UnitPointEvals>& unitPointEvals() {
    static Cache<UnitPointEvals> c;
    return c;
}
MapCache<StdTermEndOpinionMap>& termSentences() {
    static MapCache<StdTermEndOpinionMap> c;
    return c;
}
MapCache<TermEndPointThresholdMap>& termThresholds() {
    static MapCache<TermEndPointThresholdMap> c;
    return c;
}
MapCache<StdUnitOpinionMap>& unitSentences() {
    static MapCache<StdUnitOpinionMap> c;
    return c;
}

// Guards the conversion to an array index: a missing period field reads as -1, which would become
// a huge size_t.
bool validPeriod(int period) {
    return period >= 0 && period < kPeriodSlots;
}

// Turns the request into slot numbers. In a three-term class 0 gives 1, 2, 3 and 2 gives just 2; a
// code such as 7 comes back unchanged, so callers that pass on a caller's period test each result
// with validPeriod.
std::vector<int> requestedPeriods(const classcontext::CClassContext& context, int period) {
    return period == 0 || period == -1 ? AllPeriodCodes(context.screen().classSetting.termDivision)
                                       : std::vector<int>{period};
}

// No set and an empty set differ: nullopt lets every pupil through, while an empty set, from a
// roster without active pupils, lets none through.
std::optional<std::set<int>> activePupils(const classcontext::CClassContext& context, bool unfiltered) {
    if (unfiltered) {
        return std::nullopt;
    }
    std::set<int> active;
    for (const classcontext::_stPupilInfo* pupil : context.roster().ActivePupils()) {
        active.insert(pupil->pupilId);
    }
    return active;
}

struct CachedUnitInfo {
    int period = 0;
    int subjectCode = 0;
    bool scoresEntered = false;
    bool attitudeEntered = false;
    int weight = 0;
};

// The conditions each fill puts on a unit. Scores alone does not ask for the tallied flag; both
// attitude filters do, and All does not even ask that the unit is used.
enum class UnitFilter { Scores, ScoresTallied, Attitude, ScoreOrAttitude, All };

// 単元情報 by 単元コード, of the units that pass the filter; a later row of a code replaces an earlier one.
std::map<QString, CachedUnitInfo> readUnits(store::XmlTableCursor& c, bool threeTerms, UnitFilter filter) {
    // Expects an opened cursor and leaves it on the unit table, so the caller has to select its
    // own table afterwards.
    if (!c.Select(kUnitTable, {}, true)) {
        throw store::CExceptionAppDb{};
    }
    std::map<QString, CachedUnitInfo> units;
    for (; c.HasRow(); c.MoveNext()) {
        // The flags count only when they are exactly 1; a missing field reads as -1 and so as not
        // set.
        const bool used = c.GetIntByTag(kUsedField) == 1;
        const bool tallied = c.GetIntByTag(kTalliedField) == 1;
        const bool scores = c.GetIntByTag(kScoresEnteredField) == 1;
        const bool attitude = c.GetIntByTag(kAttitudeEnteredField) == 1;
        bool passes = true;
        switch (filter) {
            case UnitFilter::Scores:
                passes = used && scores;
                break;
            case UnitFilter::ScoresTallied:
                passes = used && scores && tallied;
                break;
            case UnitFilter::Attitude:
                passes = used && tallied && attitude;
                break;
            case UnitFilter::ScoreOrAttitude:
                passes = used && tallied && (scores || attitude);
                break;
            case UnitFilter::All:
                break;
        }
        if (passes) {
            // The code is cut to the same length here and in the row tables, otherwise the lookups
            // by unit code would miss. A later row replaces an earlier one only if it passes the
            // filter itself: a failing one leaves the earlier entry standing.
            units[platform::text::cutCharacters(c.GetStringByTag(kUnitCodeField), kUnitCodeLength)] = {
                c.GetIntByTag(threeTerms ? kThreeTermField : kTwoTermField), c.GetIntByTag(kSubjectCodeField), scores,
                attitude, store::classxml::StoredUnitWeight(c.GetIntByTag(kWeightField))};
        }
    }
    return units;
}

// Splits classes the same way as AllPeriodCodes, and the two must agree: this one picks the field
// that decides a unit's slot, the other the slots that are read back.
bool threeTerms(const classcontext::CClassContext& context) {
    return context.screen().classSetting.termDivision == kThreeTerms;
}

void openOrThrow(store::XmlTableCursor& c, const QString& archive, const QString& xml) {
    if (!c.Open(archive, xml)) {
        throw store::CExceptionAppDb{};
    }
}

void selectOrThrow(store::XmlTableCursor& c, const QString& table) {
    if (!c.Select(table, {}, true)) {
        throw store::CExceptionAppDb{};
    }
}

// Builds the snapshot in three passes over one cursor: units, then the part data, then the scores.
// The score table is selected last because the earlier steps use the same cursor.
std::shared_ptr<UnitScores> fillUnitScores(const classcontext::CClassContext& context, const QString& xml,
                                           const QString& archive, bool talliedOnly, bool unfiltered) {
    const std::optional<std::set<int>> active = activePupils(context, unfiltered);
    store::XmlTableCursor c;
    openOrThrow(c, archive, xml);
    // unfiltered outranks talliedOnly: with both set, every unit passes, tallied or not.
    const UnitFilter filter =
        unfiltered ? UnitFilter::All : (talliedOnly ? UnitFilter::ScoresTallied : UnitFilter::Scores);
    const std::map<QString, CachedUnitInfo> units = readUnits(c, threeTerms(context), filter);
    store::PartScores parts;
    if (!parts.Read(c)) {
        throw store::CExceptionAppDb{};
    }
    selectOrThrow(c, kUnitScoreTable);
    auto data = std::make_shared<UnitScores>();
    // A score stored twice (the same pupil, unit, 観点コード and ランク) counts once, by its first row, as the score
    // screens show it: a second row would add the score again to every figure read from here.
    std::set<std::tuple<int, QString, int, int>> stored;
    for (; c.HasRow(); c.MoveNext()) {
        const int pupil = c.GetIntByTag(kPupilIdField);
        if (active && !active->contains(pupil)) {
            continue;
        }
        const QString unitCode = platform::text::cutCharacters(c.GetStringByTag(kUnitCodeField), kUnitCodeLength);
        // A score whose unit was filtered out or has no unit row is dropped here, which is how the
        // unit filter reaches the scores.
        const auto unit = units.find(unitCode);
        // A period outside the six slots cannot be asked for: such a row is left out.
        if (unit == units.end() || !validPeriod(unit->second.period)) {
            continue;
        }
        const int viewpoint = c.GetIntByTag(kViewpointCodeField);
        const int rank = c.GetIntByTag(kRankField);
        // For example, pupil 7 with unit U1, viewpoint 2, rank 1 stored as 40 and then as 45 keeps
        // 40; the same row with rank 2 is another part and is kept as well.
        if (!stored.insert({pupil, unitCode, viewpoint, rank}).second) {
            continue;
        }
        // The subject comes from the unit, and the stored score goes through the part data read
        // above instead of being taken as it stands.
        data->periods[static_cast<size_t>(unit->second.period)][pupil].push_back(
            {pupil, unitCode, unit->second.subjectCode, viewpoint, rank,
             parts.Score(unitCode, viewpoint, rank, c.GetIntByTag(kScoreField))});
    }
    return data;
}

// Follows the same path as fillUnitScores, but without part data and without dropping repeated
// rows: each row of an accepted pupil and unit is kept.
std::shared_ptr<AttitudeTotals> fillAttitudeTotals(const classcontext::CClassContext& context, const QString& xml,
                                                   const QString& archive, bool unfiltered) {
    const std::optional<std::set<int>> active = activePupils(context, unfiltered);
    store::XmlTableCursor c;
    openOrThrow(c, archive, xml);
    const std::map<QString, CachedUnitInfo> units =
        readUnits(c, threeTerms(context), unfiltered ? UnitFilter::All : UnitFilter::Attitude);
    selectOrThrow(c, kAttitudeOverallTable);
    auto data = std::make_shared<AttitudeTotals>();
    for (; c.HasRow(); c.MoveNext()) {
        const int pupil = c.GetIntByTag(kPupilIdField);
        if (active && !active->contains(pupil)) {
            continue;
        }
        const QString unitCode = platform::text::cutCharacters(c.GetStringByTag(kUnitCodeField), kUnitCodeLength);
        const auto unit = units.find(unitCode);
        if (unit == units.end() || !validPeriod(unit->second.period)) {
            continue;
        }
        // Marks and numbers are copied whether or not they were entered; the two entered flags
        // travel with them so that a reader can tell.
        data->periods[static_cast<size_t>(unit->second.period)][pupil].push_back(
            {pupil, unitCode, c.GetStringByTag(kOverallMarkField).left(1), c.GetIntByTag(kOverallNumberField),
             c.GetIntByTag(kOverallMarkEnteredField) == 1, c.GetIntByTag(kOverallNumberEnteredField) == 1,
             c.GetIntByTag(kLockField) == 1, c.GetIntByTag(kAbsentField) == 1});
    }
    return data;
}

// Reads neither roster nor unit table, so rows of inactive pupils and of unused units are in the
// result, and choosing among them is left to the caller.
std::shared_ptr<AttitudeEvals> fillAttitudeEvals(const QString& archive, const QString& xml) {
    store::XmlTableCursor c;
    openOrThrow(c, archive, xml);
    selectOrThrow(c, kAttitudeItemTable);
    auto data = std::make_shared<AttitudeEvals>();
    for (; c.HasRow(); c.MoveNext()) {
        data->push_back({c.GetIntByTag(kPupilIdField),
                         platform::text::cutCharacters(c.GetStringByTag(kUnitCodeField), kUnitCodeLength),
                         c.GetStringByTag(kMarkField).left(1), c.GetIntByTag(kItemCodeField),
                         c.GetIntByTag(kNumberField), c.GetIntByTag(kMarkEnteredField) == 1,
                         c.GetIntByTag(kNumberEnteredField) == 1});
    }
    return data;
}

// Works on the class document alone and takes no pupil filter, as no pupil occurs in its rows.
std::shared_ptr<UnitPointEvals> fillUnitPointEvals(const classcontext::CClassContext& context, const QString& archive) {
    store::XmlTableCursor c;
    openOrThrow(c, archive, kDocument);
    const std::map<QString, CachedUnitInfo> units = readUnits(c, threeTerms(context), UnitFilter::ScoreOrAttitude);
    selectOrThrow(c, kCriteriaTable);
    auto data = std::make_shared<UnitPointEvals>();
    // A part (unit, 観点コード, ランク) defined twice counts once, by its first row: a second row would add its full
    // marks and its score again to every total read from here.
    std::set<std::tuple<QString, int, int>> parts;
    for (; c.HasRow(); c.MoveNext()) {
        const QString unitCode = platform::text::cutCharacters(c.GetStringByTag(kUnitCodeField), kUnitCodeLength);
        const auto unit = units.find(unitCode);
        if (unit == units.end() || !validPeriod(unit->second.period)) {
            continue;
        }
        _stCacheUnitPointEval r;
        r.unitCode = unitCode;
        r.viewpointCode = c.GetIntByTag(kViewpointCodeField);
        r.back = c.GetIntByTag(kBackField) == 1;
        r.rank = c.GetIntByTag(kRankField);
        // The back flag is not part of the key: a second row that differs only in that flag is
        // dropped, and the first row's flag stands.
        if (!parts.insert({r.unitCode, r.viewpointCode, r.rank}).second) {
            continue;
        }
        r.thresholdA = c.GetIntByTag(kThresholdAField);
        r.thresholdB = c.GetIntByTag(kThresholdBField);
        r.thresholdC = c.GetIntByTag(kThresholdCField);
        r.thresholdD = c.GetIntByTag(kThresholdDField);
        r.fullMarks = c.GetIntByTag(kFullMarksField);
        r.expectedScore = c.GetIntByTag(kExpectedScoreField);
        r.subjectCode = c.GetIntByTag(kSubjectCodeField);
        r.viewpointName = platform::text::cutCharacters(c.GetStringByTag(kViewpointNameField), kViewpointNameLength);
        r.backColor = store::UnsignedField(c.GetStringByTag(kBackColorField));
        // The filter lets a unit in with either kind of entry, so both flags are carried along to
        // show which one it has.
        r.scoresEntered = unit->second.scoresEntered;
        r.attitudeEntered = unit->second.attitudeEntered;
        r.weight = unit->second.weight;
        data->periods[static_cast<size_t>(unit->second.period)].push_back(std::move(r));
    }
    return data;
}

// A map cache serves the revision of "class.xml" it read; an empty map is read again at the next call.
template <class Map, class Fill>
std::shared_ptr<const Map> loadMap(MapCache<Map>& cache, const QString& archive, const QString& table,
                                   const QString& condition, Fill fillRow) {
    // Besides the revision this asks for a filled map, so a failed or empty read is not served
    // again.
    if (cache.data && !cache.data->empty() && cache.source.isCurrent(archive, kDocument)) {
        return cache.data;
    }
    auto map = std::make_shared<Map>();
    store::XmlTableCursor c;
    // A failure to open or select is not thrown, in contrast to the row caches: the loop is
    // skipped and the caller gets an empty map, never a null pointer.
    if (c.Open(archive, kDocument) && c.Select(table, condition, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            fillRow(c, *map);
        }
    }
    // Replaces the pointer and leaves the former map untouched, so callers still holding that one
    // see no change.
    cache.data = map;
    cache.source = Source::of(archive, kDocument);
    return map;
}

}  // namespace

std::vector<int> AllPeriodCodes(int termDivision) {
    return termDivision == kThreeTerms ? std::vector<int>{1, 2, 3} : std::vector<int>{4, 5};
}

// The flags and the active roster act only while the cache is filled; period and pupil are applied
// to each call. If the first call fills it with talliedOnly, a later call without it gets the same
// tallied rows until the cache is cleared or the document's revision changes.
void LoadCachedUnitScores(const classcontext::CClassContext& context, const QString& xmlName,
                          const QString& archivePath, CachedUnitScores& out, int period, int pupilId, bool talliedOnly,
                          bool unfiltered) {
    Cache<UnitScores>& cache = unitScores();
    if (!cache.serves(archivePath, xmlName)) {
        // If the fill throws, keep is not reached and the cache stays as it was, still refused by
        // serves because its source does not match.
        auto filled = fillUnitScores(context, xmlName, archivePath, talliedOnly, unfiltered);
        cache.keep(std::move(filled), Source::of(archivePath, xmlName));
        // Nothing was found to cache, so there is nothing to append and out keeps the rows it came
        // with.
        if (!cache.data) {
            return;
        }
    }
    for (const int p : requestedPeriods(context, period)) {
        if (!validPeriod(p)) {
            continue;
        }
        for (const auto& [pupil, rows] : cache.data->periods[static_cast<size_t>(p)]) {
            if (pupilId != -1 && pupil != pupilId) {
                continue;
            }
            for (const _stCacheUnitScore& row : rows) {
                // The list stores the bare row address, so the snapshot has to go along as its
                // owner; without it a clear would leave the pointer dangling.
                out.append(cache.data, &row);
            }
        }
    }
}

// Takes the archive before the document name, the reverse of the score and attitude total loaders.
// Both are strings, so a swapped call would still compile.
void LoadCachedAttitudeEvals(const classcontext::CClassContext&, const QString& archivePath, const QString& xmlName,
                             CachedAttitudeEvals& out) {
    Cache<AttitudeEvals>& cache = attitudeEvals();
    if (!cache.serves(archivePath, xmlName)) {
        auto filled = fillAttitudeEvals(archivePath, xmlName);
        cache.keep(std::move(filled), Source::of(archivePath, xmlName));
        if (!cache.data) {
            return;
        }
    }
    out.clear();
    for (const _stCacheAttitudeEval& row : *cache.data) {
        out.append(cache.data, &row);
    }
}

void LoadCachedAttitudeTotals(const classcontext::CClassContext& context, const QString& xmlName,
                              const QString& archivePath, CachedAttitudeTotals& out, int pupilId, bool unfiltered) {
    Cache<AttitudeTotals>& cache = attitudeTotals();
    if (!cache.serves(archivePath, xmlName)) {
        auto filled = fillAttitudeTotals(context, xmlName, archivePath, unfiltered);
        cache.keep(std::move(filled), Source::of(archivePath, xmlName));
        if (!cache.data) {
            return;
        }
    }
    // No validPeriod test is needed: the request is fixed at -1, and AllPeriodCodes gives only
    // codes from 1 to 5.
    for (const int p : requestedPeriods(context, -1)) {
        for (const auto& [pupil, rows] : cache.data->periods[static_cast<size_t>(p)]) {
            if (pupilId != -1 && pupil != pupilId) {
                continue;
            }
            for (const _stCacheAttitudeTotal& row : rows) {
                out.append(cache.data, &row);
            }
        }
    }
}

void LoadCachedUnitPointEvals(const classcontext::CClassContext& context, const QString& archivePath,
                              CachedUnitPointEvals& out, int period) {
    Cache<UnitPointEvals>& cache = unitPointEvals();
    // The document name is fixed, so only the archive and the revision can make this cache stale.
    if (!cache.serves(archivePath, kDocument)) {
        auto filled = fillUnitPointEvals(context, archivePath);
        cache.keep(std::move(filled), Source::of(archivePath, kDocument));
        if (!cache.data) {
            return;
        }
    }
    for (const int p : requestedPeriods(context, period)) {
        if (!validPeriod(p)) {
            continue;
        }
        for (const _stCacheUnitPointEval& row : cache.data->periods[static_cast<size_t>(p)]) {
            out.append(cache.data, &row);
        }
    }
}

std::shared_ptr<const StdTermEndOpinionMap> LoadStdTermEndOpinionMap(const QString& archivePath) {
    return loadMap(
        termSentences(), archivePath, kTermSentenceTable, {}, [](store::XmlTableCursor& c, StdTermEndOpinionMap& map) {
            // Filled by position in the order term, subject, viewpoint, while the key below starts
            // with subject and viewpoint. All of these are ints, so a mix-up would compile. A
            // later row with the same key replaces the earlier one.
            _stStdTermEndOpi r{c.GetIntByTag(kTermCodeField), c.GetIntByTag(kSubjectCodeField),
                               c.GetIntByTag(kViewpointCodeField), c.GetStringByTag(kGradeLetterField).left(1),
                               platform::text::cutCharacters(c.GetStringByTag(kSentenceField), kSentenceLength)};
            map[{r.subjectCode, r.viewpointCode, r.termCode, r.mark}] = r;
        });
}

std::shared_ptr<const TermEndPointThresholdMap> LoadTermEndPointThresholdMap(const QString& archivePath) {
    return loadMap(termThresholds(), archivePath, kTermViewpointTable, {},
                   [](store::XmlTableCursor& c, TermEndPointThresholdMap& map) {
                       _stTermEndPointEvlt r{c.GetIntByTag(kTermCodeField),      c.GetIntByTag(kSubjectCodeField),
                                             c.GetIntByTag(kViewpointCodeField), c.GetIntByTag(kThresholdAField),
                                             c.GetIntByTag(kThresholdBField),    c.GetIntByTag(kThresholdCField),
                                             c.GetIntByTag(kThresholdDField)};
                       // The key has no subject, so without this test a row of these two subjects
                       // could overwrite the thresholds another subject left for the same
                       // viewpoint and term.
                       if (r.subjectCode == kExcludedSubjectA || r.subjectCode == kExcludedSubjectB) {
                           return;
                       }
                       map[{r.viewpointCode, r.termCode}] = r;
                   });
}

std::shared_ptr<const StdUnitOpinionMap> LoadStdUnitOpinionMap(const QString& archivePath) {
    return loadMap(unitSentences(), archivePath, kUnitSentenceTable, {},
                   [](store::XmlTableCursor& c, StdUnitOpinionMap& map) {
                       // Only the sentence is stored as the value; unit, viewpoint, rank and grade
                       // letter can be had from the key alone.
                       map[{platform::text::cutCharacters(c.GetStringByTag(kUnitCodeField), kUnitCodeLength),
                            c.GetIntByTag(kViewpointCodeField), c.GetIntByTag(kRankField),
                            c.GetStringByTag(kGradeLetterField).left(1)}] =
                           platform::text::cutCharacters(c.GetStringByTag(kSentenceField), kSentenceLength);
                   });
}

void ClearUnitScoreCache() {
    // Releases the cache's share only; the memory goes when the last list holding these rows is
    // cleared or destroyed.
    unitScores().data.reset();
}

void ClearAttitudeEvalCache() {
    attitudeEvals().data.reset();
}

void ClearAttitudeTotalCache() {
    attitudeTotals().data.reset();
}

void ClearUnitPointEvalCache() {
    unitPointEvals().data.reset();
}

void ClearStdTermEndOpinionCache() {
    termSentences().data.reset();
}

void ClearTermEndPointEvalCache() {
    termThresholds().data.reset();
}

// A new cache has to be added here as well, because this is the function registered to run when
// the class goes.
void ClearUnitDataCaches() {
    ClearUnitScoreCache();
    ClearAttitudeEvalCache();
    ClearAttitudeTotalCache();
    ClearUnitPointEvalCache();
    ClearStdTermEndOpinionCache();
    ClearTermEndPointEvalCache();
    // The unit sentences have no clear function of their own, so their cache is emptied directly.
    unitSentences().data.reset();
}

namespace {

// Keyed by the document and its revision, the caches would serve no other class; they go with the class all the same,
// so that a closed class's rows are not kept for the run.
const classcontext::ClassHolder kUnitDataCaches{u"the unit-data caches"_qs, ClearUnitDataCaches};

}  // namespace

// Asks the document directly and neither uses nor fills a cache. hasRows is set to false first so
// that a failed read leaves a defined value.
bool XmlTableHasRows(const QString& archivePath, const QString& xmlName, bool& hasRows, const QString& table) {
    hasRows = false;
    store::XmlTableCursor c;
    if (!c.Open(archivePath, xmlName) || !c.Select(table, {}, true)) {
        return false;
    }
    hasRows = c.HasRow();
    return true;
}

}  // namespace subjectdata
