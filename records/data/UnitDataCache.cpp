/*
 * Keeps the unit scores of one class document in memory, sorted by period and pupil, so that
 * repeated requests need not read the tables again. LoadCachedUnitScores checks whether the cache
 * still matches the archive, the document name and its revision, and otherwise clears and refills
 * it. Callers receive pointers to records the cache owns, which end with the next clearing or
 * refill. The cache is a single static object shared by all callers, and nothing here locks it.
 */
#include "records/data/UnitDataCache.h"

#include "classcontext/CClassContext.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace records {

namespace {

using namespace store::classxml;

using store::classxml::kUnitCodeLength;
// Period codes serve directly as slot indexes, so codes 0 to 5 need six slots.
constexpr int kPeriodSlots = 6;

// Per period code 0-5, the records of each pupil in document order.
using PupilScores = std::map<int, std::vector<std::unique_ptr<_stCacheUnitScore>>>;

// Owns the records through unique_ptr, so their addresses hold while the vectors grow. The two
// names and the revision say which state of which document they came from.
struct UnitScoreCache {
    std::array<PupilScores, kPeriodSlots> periods;
    QString archivePath;
    QString xmlName;
    std::uint64_t revision = 0;

    // A document that yielded no records counts as not filled, so it is read again at each
    // request.
    bool filled() const {
        for (const PupilScores& p : periods) {
            if (!p.empty()) {
                return true;
            }
        }
        return false;
    }
    // A changed revision makes the records stale even under the same names. If the document has no
    // revision to report, the comparison fails and the cache is refilled.
    bool serves(const QString& archive, const QString& xml) const {
        return filled() && archive == archivePath && xml == xmlName &&
               store::MyXmlRWApp::DocumentRevision(archive, xml) == revision;
    }
};

UnitScoreCache& unitScores() {
    static UnitScoreCache cache;
    return cache;
}

struct UnitPlace {
    int period = 0;
    int subject = 0;
};

// Appends to the slots without emptying them, so the caller must clear the cache first. Throws
// when the document cannot be opened or either table cannot be selected.
void fill(const classcontext::CClassContext& context, const QString& xmlName, const QString& archivePath,
          bool talliedOnly, bool unfiltered) {
    // No value means no filter at all, which differs from an empty set: that one would reject
    // every pupil.
    std::optional<std::set<int>> active;
    if (!unfiltered) {
        active.emplace();
        for (const classcontext::_stPupilInfo* pupil : context.roster().ActivePupils()) {
            active->insert(pupil->pupilId);
        }
    }
    const bool threeTerms = context.screen().classSetting.termDivision == 3;

    store::XmlTableCursor c;
    if (!c.Open(archivePath, xmlName) || !c.Select(kUnitTable, {}, true)) {
        throw store::CExceptionAppDb{};
    }
    // Score rows carry no period or subject of their own here; both are taken from the unit, so
    // the unit table has to be read first.
    std::map<QString, UnitPlace> units;
    for (; c.HasRow(); c.MoveNext()) {
        const bool counted = unfiltered || (c.GetBoolAt(kUnitUsedAt) && c.GetBoolAt(kUnitScoresEnteredAt) &&
                                            (!talliedOnly || c.GetBoolAt(kUnitTalliedAt)));
        if (counted) {
            units[c.GetStringAt(kUnitCodeAt).left(kUnitCodeLength)] = {
                c.GetIntAt(threeTerms ? kUnitThreeTermAt : kUnitTwoTermAt), c.GetIntAt(kUnitSubjectAt)};
        }
    }
    if (!c.Select(kUnitScoreTable, {}, true)) {
        throw store::CExceptionAppDb{};
    }
    UnitScoreCache& cache = unitScores();
    for (; c.HasRow(); c.MoveNext()) {
        const int pupil = c.GetIntByTag(kPupilIdField);
        if (active && !active->contains(pupil)) {
            continue;
        }
        // Cut to the same length as the keys of `units`, or the lookup would miss.
        const QString unitCode = c.GetStringAt(kPupilRowUnitCodeAt).left(kUnitCodeLength);
        const auto unit = units.find(unitCode);
        // A period outside the six slots cannot be asked for: such a row is left out.
        if (unit == units.end() || unit->second.period < 0 || unit->second.period >= kPeriodSlots) {
            continue;
        }
        auto record = std::make_unique<_stCacheUnitScore>();
        record->pupilId = pupil;
        record->unitCode = unitCode;
        record->subjectCode = unit->second.subject;
        record->viewpointCode = c.GetIntByTag(kViewpointCodeField);
        record->rank = c.GetIntByTag(kRankField);
        record->score = c.GetIntByTag(kScoreField);
        cache.periods[static_cast<size_t>(unit->second.period)][pupil].push_back(std::move(record));
    }
    // Set only after all rows are in: if reading throws halfway, the names stay cleared and the
    // partial records do not pass for this document's.
    cache.archivePath = archivePath;
    cache.xmlName = xmlName;
    cache.revision = store::MyXmlRWApp::DocumentRevision(archivePath, xmlName).value_or(0);
}

}  // namespace

// The terms of a class have codes of their own per division: 1 to 3 with three terms, 4 and 5
// otherwise.
std::vector<int> AllPeriodCodes(int termDivision) {
    return termDivision == 3 ? std::vector<int>{1, 2, 3} : std::vector<int>{4, 5};
}

// Adds to `out` without clearing it, ordered by period, then pupil id, then document order. The
// pointers must not be kept beyond the next load, which may refill the cache.
void LoadCachedUnitScores(const classcontext::CClassContext& context, const QString& xmlName,
                          const QString& archivePath, CachedUnitScores& out, int period, int pupilId, bool talliedOnly,
                          bool unfiltered) {
    UnitScoreCache& cache = unitScores();
    if (!cache.serves(archivePath, xmlName)) {
        ClearUnitScoreCache();
        fill(context, xmlName, archivePath, talliedOnly, unfiltered);
    }
    // Both 0 and -1 ask for all terms of the class: with two terms that reads slots 4 and 5. For
    // the pupil only -1 means everyone.
    const std::vector<int> periods = period == 0 || period == -1
                                         ? AllPeriodCodes(context.screen().classSetting.termDivision)
                                         : std::vector<int>{period};
    for (const int p : periods) {
        // A period outside the slots gives no records rather than an error.
        if (p < 0 || p >= kPeriodSlots) {
            continue;
        }
        const PupilScores& slot = cache.periods[static_cast<size_t>(p)];
        for (const auto& [pupil, records] : slot) {
            if (pupilId != -1 && pupil != pupilId) {
                continue;
            }
            for (const auto& record : records) {
                out.push_back(record.get());
            }
        }
    }
}

// Destroys the records, so pointers handed out earlier must no longer be used.
void ClearUnitScoreCache() {
    UnitScoreCache& cache = unitScores();
    for (PupilScores& p : cache.periods) {
        p.clear();
    }
    cache.archivePath.clear();
    cache.xmlName.clear();
    cache.revision = 0;
}

void ClearUnitDataCaches() {
    ClearUnitScoreCache();
}

}  // namespace records
