// The cache's loaders of the open class's settings: the model and the list of term-end viewpoints. Tables are read
// in fast mode by the fields' positions; each is selected whole and filtered here.
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "platform/text/WholeCharacters.h"
#include "reports/class/achievement/AchievementNames.h"
#include "reports/class/achievement/AchievementNotices.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/achievement/TextHash.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace reports {

using namespace classxml;

namespace {

// The stamp of a complete load: a generation shared by both caches, so no two loads ever get the same one.
std::uint64_t nextLoadStamp() {
    // The first stamp given is 1, which leaves 0 free to mean that no complete load has happened.
    static std::uint64_t last = 0;
    return ++last;
}

// The screen's guard tells it and logs out.
[[noreturn]] void giveUp(const char16_t* message) {
    throw store::CExceptionAppDb{.message = message};
}

// Both loaders go by this test: the model's to tell attitude viewpoints by their codes, the
// viewpoint list's to leave them out.
bool isAttitudeName(const QString& name) {
    return name == kAttitudeName || name == kEnglishAttitudeName;
}

// The 観点コード of the attitude viewpoints (関意態, 態度) in 観点種類.
std::unordered_set<int> attitudeViewpoints(store::XmlTableCursor& c) {
    // If the table cannot be selected the set stays empty, and no viewpoint is then treated as an
    // attitude one.
    std::unordered_set<int> codes;
    if (c.Select(kViewpointKindTable, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            if (isAttitudeName(c.GetStringAt(kKindName))) {
                codes.insert(c.GetIntAt(kKindCode));
            }
        }
    }
    return codes;
}

// Relies on the four thresholds standing in adjacent columns, in the same order, in every table it
// is used for; first is the position of the first of them.
void readThresholds(store::XmlTableCursor& c, int first, int& a, int& b, int& d3, int& d4) {
    a = c.GetIntAt(first);
    b = c.GetIntAt(first + 1);
    d3 = c.GetIntAt(first + 2);
    d4 = c.GetIntAt(first + 3);
}

}  // namespace

// Model, stamp and list flag are reset before anything is read. Opening the document is the one
// failure readClassDataModel reports, and it comes before the model is touched, so a failed load
// leaves an empty model with stamp 0 and not the settings of an earlier load.
void CDbClassAchievement::LoadClassDataModel() {
    m_model = ClassDataModel();
    m_loadStamp = 0;
    // The viewpoint list belongs to the model it was read with.
    m_viewpointListLoaded = false;
    const classcontext::CClassContext& ctx = context();
    if (!readClassDataModel(ctx.archivePath(), readsThreeTerms(), m_absenceFlag, m_model)) {
        giveUp(kDatabaseOpenFailedMessage);
    }
    // The count and the stamp move only after a successful read, so a stamp other than 0 vouches
    // for a complete model.
    ++m_classDataLoads;
    m_loadStamp = nextLoadStamp();
}

bool CDbClassAchievement::readsThreeTerms() const {
    return context().screen().classSetting.termDivision == store::classxml::kThreeTerms;
}

// Fills the given model and changes no member, so the caller decides where the result goes. One
// cursor serves the tables in turn, which fixes the order: the attitude codes and the units' terms
// must be gathered before the allotments that are filtered by them. A table that cannot be
// selected counts as empty and the read still succeeds.
bool CDbClassAchievement::readClassDataModel(const QString& archive, bool threeTerms, bool absentAsZero,
                                             ClassDataModel& model) const {
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, archive, kDocument)) {
        return false;
    }
    const std::unordered_set<int> attitude = attitudeViewpoints(c);

    // Every unit's term (a later row of a code wins), and the used units.
    TextMap<int> unitTerms;
    std::vector<UsedUnitRecord> used;
    if (c.Select(kUnitTable, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            // The code is cut to the same length here and in the allotment rows; otherwise the two
            // would not match in the lookup of the term.
            const QString code = platform::text::cutCharacters(c.GetStringAt(kUnitCode), kUnitCodeLength);
            const int term = c.GetIntAt(threeTerms ? kUnitThreeTermPeriod : kUnitTwoTermPeriod);
            // Stored before the test for use, so the allotments of units that are not in use find
            // their term and reach the model as well.
            unitTerms[code] = term;
            if (!c.GetBoolAt(kUnitUsed)) {
                continue;
            }
            UsedUnitRecord u;
            u.unitCode = code;
            u.unitName = platform::text::cutCharacters(c.GetStringAt(kUnitName), kUnitNameLength);
            u.count = platform::text::cutCharacters(c.GetStringAt(kUnitCount), kUnitCountLength);
            u.order = c.GetIntAt(kUnitOrder);
            u.weight = store::classxml::StoredUnitWeight(c.GetIntAt(kUnitWeight));
            u.scoreInput = c.GetBoolAt(kUnitScoreEntered);
            u.attitudeInput = c.GetBoolAt(kUnitAttitudeEntered);
            u.counted = c.GetBoolAt(kUnitCounted);
            readThresholds(c, kUnitThresholdA, u.a, u.b, u.c, u.d);
            u.subject = c.GetIntAt(kUnitSubject);
            u.term = term;
            used.push_back(std::move(u));
        }
    }

    // The allotments of the known units but the attitude viewpoint; a unit's rows of one viewpoint (its front and
    // back side) merge into one with the sums and the smaller thresholds. A part (unit, 観点コード, ランク) stored
    // twice is one part, its first row, as the unit-data cache reads it for the per-pupil reports.
    std::vector<_stUnitViewpointRecord> parts;
    std::set<std::tuple<QString, int, int>> partsRead;
    if (c.Select(kUnitViewpointTable, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            const QString code = platform::text::cutCharacters(c.GetStringAt(kAllotUnit), kUnitCodeLength);
            const auto term = unitTerms.find(code);
            const int viewpoint = c.GetIntAt(kAllotViewpoint);
            const int rank = c.GetIntAt(kAllotRank);
            // The insertion is also the test for a repeated part. It stands last so that rows
            // already refused for their unit or viewpoint are not noted as read.
            if (term == unitTerms.end() || attitude.contains(viewpoint) ||
                !partsRead.emplace(code, viewpoint, rank).second) {
                continue;
            }
            _stUnitViewpointRecord r;
            r.rank = rank;
            r.subject = c.GetIntAt(kAllotSubject);
            r.unitCode = code;
            r.viewpoint = viewpoint;
            r.fullMarks = c.GetIntAt(kAllotFullMarks);
            r.expected = c.GetIntAt(kAllotExpected);
            readThresholds(c, kAllotThresholdA, r.thresholdA, r.thresholdB, r.thresholdC, r.thresholdD);
            // The term is the one chosen from the unit's row by the term division; the allotment
            // row is not asked for one.
            r.term = term->second;
            parts.push_back(std::move(r));
        }
    }
    std::vector<_stUnitViewpointRecord> merged;
    // Holds positions in merged and not pointers, because adding a record can move the earlier
    // ones.
    std::map<std::pair<QString, int>, size_t> mergedIndex;
    for (const _stUnitViewpointRecord& r : parts) {
        // The size before the append is the position the new record will get, so index and list
        // agree. For a known key the stored position stays and added is false.
        const auto [it, added] = mergedIndex.try_emplace({r.unitCode, r.viewpoint}, merged.size());
        if (added) {
            merged.push_back(r);
            continue;
        }
        // A front with 50 full marks, 30 expected and a first threshold of 40 and a back with 30,
        // 20 and 35 become 80, 50 and 35. The rank stays that of the row read first, and the sort
        // below goes by it.
        _stUnitViewpointRecord& kept = merged[it->second];
        kept.fullMarks += r.fullMarks;
        kept.expected += r.expected;
        kept.thresholdA = std::min(kept.thresholdA, r.thresholdA);
        kept.thresholdB = std::min(kept.thresholdB, r.thresholdB);
        kept.thresholdC = std::min(kept.thresholdC, r.thresholdC);
        kept.thresholdD = std::min(kept.thresholdD, r.thresholdD);
    }
    // The model receives the merged records grouped by subject and, within it, by term. Unit and
    // viewpoint are unique after the merge, so no two records tie.
    std::stable_sort(merged.begin(), merged.end(), [](const auto& a, const auto& b) {
        return std::tie(a.subject, a.term, a.unitCode, a.rank, a.viewpoint) <
               std::tie(b.subject, b.term, b.unitCode, b.rank, b.viewpoint);
    });
    for (const _stUnitViewpointRecord& r : merged) {
        model.AddUnitViewpoint(r);
    }
    // Leaving absent pupils out, a unit counts the full marks of the parts a pupil has scores for.
    if (!absentAsZero) {
        // The parts are sorted only now, as the merge above takes the rank and subject of the
        // first row in table order; sorting earlier could change which row that is.
        std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) {
            return std::tie(a.unitCode, a.rank, a.viewpoint) < std::tie(b.unitCode, b.rank, b.viewpoint);
        });
        for (const _stUnitViewpointRecord& r : parts) {
            model.SetPartViewpoint(r);
        }
    }

    std::vector<TermViewpointRecord> termViewpoints;
    if (c.Select(kTermViewpointTable, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            TermViewpointRecord r;
            r.grade = c.GetIntAt(kTermViewpointGrade);
            r.term = c.GetIntAt(kTermViewpointTerm);
            r.subject = c.GetIntAt(kTermViewpointSubject);
            r.viewpoint = c.GetIntAt(kTermViewpointCode);
            readThresholds(c, kTermViewpointThresholdA, r.a, r.b, r.c, r.d);
            // Unlike in the allotments, attitude viewpoints are kept here and only marked. The
            // rows of other grades are kept as well, with their grade in the record.
            r.attitude = attitude.contains(r.viewpoint);
            termViewpoints.push_back(r);
        }
    }
    std::stable_sort(termViewpoints.begin(), termViewpoints.end(), [](const auto& a, const auto& b) {
        return std::tie(a.grade, a.subject, a.term, a.viewpoint) < std::tie(b.grade, b.subject, b.term, b.viewpoint);
    });
    for (const TermViewpointRecord& r : termViewpoints) {
        model.AddTermViewpoint(r);
    }

    // Units with the same subject, term and order number keep their order in the table, which is
    // why the sort has to be stable.
    std::stable_sort(used.begin(), used.end(), [](const auto& a, const auto& b) {
        return std::tie(a.subject, a.term, a.order) < std::tie(b.subject, b.term, b.order);
    });
    for (const UsedUnitRecord& u : used) {
        model.AddUsedUnit(u);
    }

    std::vector<SubjectEvalRecord> subjectEvals;
    if (c.Select(kTermSubjectTable, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            SubjectEvalRecord r;
            r.term = c.GetIntAt(kTermSubjectTerm);
            r.subject = c.GetIntAt(kTermSubjectSubject);
            readThresholds(c, kTermSubjectThresholdA, r.a, r.b, r.c, r.d);
            subjectEvals.push_back(r);
        }
    }
    std::stable_sort(subjectEvals.begin(), subjectEvals.end(), [](const auto& a, const auto& b) {
        return std::tie(a.subject, a.term) < std::tie(b.subject, b.term);
    });
    for (const SubjectEvalRecord& r : subjectEvals) {
        model.AddSubjectEval(r);
    }
    return true;
}

// Takes the names from the viewpoint kinds and the pairs of subject and viewpoint from the
// term-end table, and lists the pairs whose viewpoint has a name. The old list is replaced only
// once the first table could be selected; an empty term-end table gives an empty list, not an
// error.
void CDbClassAchievement::LoadViewpointList() {
    const classcontext::CClassContext& ctx = context();
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, ctx.archivePath(), kDocument) || !c.Select(kViewpointKindTable, {}, true)) {
        giveUp(kUnrecoverableMessage);
    }
    // The usage columns follow one another by grade: grade 1 reads the first of them, grade 3 the
    // one two further on.
    const int usage = kKindFirstGradeUsage + ctx.screen().classSetting.grade - 1;
    std::unordered_map<int, QString> names;
    for (; c.HasRow(); c.MoveNext()) {
        const QString name = c.GetStringAt(kKindName);
        if (c.GetBoolAt(usage) && !isAttitudeName(name)) {
            // A later row with the same code replaces the name of an earlier one.
            names[c.GetIntAt(kKindCode)] = platform::text::cutCharacters(name, kViewpointNameLength);
        }
    }
    m_viewpointList.clear();
    std::set<std::pair<int, int>> seen;
    if (c.Select(kTermViewpointTable, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            const int subject = c.GetIntAt(kTermViewpointSubject);
            const int viewpoint = c.GetIntAt(kTermViewpointCode);
            const auto name = names.find(viewpoint);
            // The term is not part of the key, so a viewpoint set for terms 1, 2 and 3 of a
            // subject is listed once.
            if (name != names.end() && seen.insert({subject, viewpoint}).second) {
                m_viewpointList.push_back({subject, viewpoint, name->second});
            }
        }
    }
    std::stable_sort(m_viewpointList.begin(), m_viewpointList.end(), [](const auto& a, const auto& b) {
        return std::tie(a.subject, a.viewpoint) < std::tie(b.subject, b.viewpoint);
    });
    // Set last, when the list is complete. LoadClassDataModel drops the flag again, so the list
    // has to be loaded after the model.
    m_viewpointListLoaded = true;
}

}  // namespace reports
