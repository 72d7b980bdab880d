// The cache's loaders of a class's pupils: tally range, roster, scores, absences and attitude evaluations.
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "platform/text/WholeCharacters.h"
#include "reports/class/achievement/AchievementNames.h"
#include "reports/class/achievement/AchievementNotices.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/MyXmlRWApp.h"
#include "store/PartScores.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace reports {

using namespace classxml;

namespace {

// One row of the tally range, held just long enough to be sorted and handed to the bean. With
// scored false, the unit has evaluations entered but no scores.
struct RangeUnit {
    QString unitCode;
    int term = 0;
    int subject = 0;
    bool scored = true;
};

// The class's "class.xml" is the bean's: it opens and holds exactly one class setting of the bean's 組.
bool acceptClass(store::XmlTableCursor& c, const QString& archive, const QString& className) {
    // A document that cannot be opened and a missing settings table give the same false as a wrong
    // class, so the caller has one failure path.
    if (!classdata::OpenDocument(c, archive, kDocument) || !c.Select(kClassSettingTable)) {
        return false;
    }
    // Rows are counted while the name is overwritten, so the name matters only when the count is
    // 1. An empty table and a table with two rows are both refused, even if a row carries the
    // right name.
    int rows = 0;
    QString name;
    for (; c.HasRow(); c.MoveNext()) {
        ++rows;
        name = c.GetString(kClassNameField);
    }
    return rows == 1 && name == className;
}

}  // namespace

// Marks the bean as without data, then throws for bean 0 alone. For another index it returns
// normally, so LoadScores has to follow each call with its own return false.
void CDbClassAchievement::failScores(int beanIndex) {
    m_beans[static_cast<size_t>(beanIndex)].dataAvailable = false;
    if (beanIndex == 0) {
        throw store::CExceptionAppDb{.message = kDatabaseOpenFailedMessage};
    }
}

bool CDbClassAchievement::LoadScores(int beanIndex) {
    if (beanIndex < 0 || static_cast<size_t>(beanIndex) >= m_beans.size()) {
        return false;
    }
    CClsRepAchievementBean& bean = m_beans[static_cast<size_t>(beanIndex)];
    // Another class's document is read once per change of its archive; the store need not keep it.
    struct Release {
        // An empty archive means nothing to release: that is the case for bean 0 and for a bean
        // sharing the context's archive. The guard is declared before the cursor, so on each way
        // out, the throw from failScores included, the cursor is destroyed first and the document
        // released after it.
        QString archive;
        ~Release() {
            if (!archive.isEmpty()) {
                store::MyXmlRWApp::ReleaseXML(archive, kDocument);
            }
        }
    } release{beanIndex != 0 && bean.archivePath() != context().archivePath() ? bean.archivePath() : QString()};
    store::XmlTableCursor c;
    // Counted before the document is opened, so a load that fails is counted as well.
    ++m_scoreLoads;
    const bool threeTerms = readsThreeTerms();
    if (!acceptClass(c, bean.archivePath(), bean.className()) || !c.Select(kUnitTable, {}, true)) {
        failScores(beanIndex);
        return false;
    }

    // The tally range: the units with scores or evaluations entered. A unit evaluated before its test is scored
    // counts for the attitude only.
    std::vector<RangeUnit> range;
    for (; c.HasRow(); c.MoveNext()) {
        const bool scored = c.GetBoolAt(kUnitScoreEntered);
        if (scored || c.GetBoolAt(kUnitAttitudeEntered)) {
            // The period comes from the three-term or the two-term column, whichever division is
            // in use, so a unit's term code fits the class's setting.
            range.push_back({platform::text::cutCharacters(c.GetStringAt(kUnitCode), kUnitCodeLength),
                             c.GetIntAt(threeTerms ? kUnitThreeTermPeriod : kUnitTwoTermPeriod),
                             c.GetIntAt(kUnitSubject), scored});
        }
    }
    bean.ClearTallyRange();
    // The bean receives the range ordered by subject, then term, then unit code. Rows equal in all
    // three keep their document order.
    std::stable_sort(range.begin(), range.end(), [](const RangeUnit& a, const RangeUnit& b) {
        return std::tie(a.subject, a.term, a.unitCode) < std::tie(b.subject, b.term, b.unitCode);
    });
    for (const RangeUnit& u : range) {
        bean.AddRangeUnit(u.unitCode, u.term, u.subject, u.scored);
    }

    // The entered scores, by pupil in document order. A part stored twice (the same pupil, unit, 観点コード and
    // ランク) counts once, by its first row, as the shared unit-score reader counts it: so every row is read, and a
    // first row without a score leaves the part without one.
    store::PartScores parts;
    // The parts are read through the same cursor, so this has to finish before the score table is
    // selected. The loop below needs them to judge each score.
    if (!parts.Read(c) || !c.Select(kUnitScoreTable, {}, true)) {
        failScores(beanIndex);
        return false;
    }
    std::map<int, std::vector<_SScorePointPerPoint4Tmp08>> scoresOf;
    std::set<std::tuple<int, QString, int, int>> stored;
    for (; c.HasRow(); c.MoveNext()) {
        const int pupil = c.GetIntByTag(kPupilIdField);
        const QString unitCode = platform::text::cutCharacters(c.GetStringAt(kScoreUnit), kUnitCodeLength);
        const int rank = c.GetIntByTag(kRankField);
        const int viewpoint = c.GetIntByTag(kViewpointCodeField);
        // The key is recorded before the score is looked at. If pupil 7 has two rows for the same
        // unit, viewpoint 2 and rank 1, the first without a score and the second with 40, the
        // second is skipped here and the part stays without a score.
        if (!stored.insert({pupil, unitCode, viewpoint, rank}).second) {
            continue;
        }
        // One no test can give, or above its part's full marks, is no score either.
        const int score = parts.Score(unitCode, viewpoint, rank, c.GetIntByTag(kScoreField));
        if (score < 0) {
            continue;
        }
        scoresOf[pupil].push_back({unitCode, rank, viewpoint, score});
    }

    std::vector<PupilIdentity> roster;
    if (c.Select(kRosterTable, kListedPupils, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            roster.push_back({c.GetIntByTag(kPupilIdField), c.GetIntByTag(kAttendanceField),
                              platform::text::cutCharacters(c.GetStringAt(kPupilName), kPupilNameLength),
                              platform::text::cutCharacters(c.GetStringAt(kPupilSchoolNumber), kSchoolNumberLength)});
        }
    }
    // Pupils enter the bean in order of their id, whatever order the roster table has. Scores of a
    // pupil who is not in the roster stay in scoresOf and are not used.
    std::stable_sort(roster.begin(), roster.end(),
                     [](const PupilIdentity& a, const PupilIdentity& b) { return a.pupilId < b.pupilId; });

    // Takes generic arguments because it sorts both the summed records and the single parts, which
    // are different types with the same two fields.
    const auto byUnitAndViewpoint = [](const auto& a, const auto& b) {
        return std::tie(a.unitCode, a.viewpoint) < std::tie(b.unitCode, b.viewpoint);
    };
    for (const PupilIdentity& pupil : roster) {
        const auto scores = scoresOf.find(pupil.pupilId);
        if (bean.absenceFlag()) {
            // A unit's parts of one viewpoint are summed.
            if (scores == scoresOf.end()) {
                bean.AddPupil(pupil);
                continue;
            }
            std::vector<_SScorePointPerUnit4add> sums;
            std::map<std::pair<QString, int>, size_t> sumOf;
            for (const _SScorePointPerPoint4Tmp08& part : scores->second) {
                // The index stored for a new key is sums.size() before the append, which is the
                // place the new record then takes. Parts of 30 and 15 points for one unit and
                // viewpoint thus end as one record of 45; its full marks stay 0 here.
                const auto [it, added] = sumOf.try_emplace({part.unitCode, part.viewpoint}, sums.size());
                if (added) {
                    sums.push_back({part.viewpoint, 0, 0, part.unitCode});
                }
                sums[it->second].points += part.score;
            }
            std::stable_sort(sums.begin(), sums.end(), byUnitAndViewpoint);
            for (const _SScorePointPerUnit4add& sum : sums) {
                bean.AddPupilScore(pupil, sum);
            }
        } else {
            // Each part is kept for the calculator to take with its own full marks.
            int row = bean.FindPupilById(pupil.pupilId);
            // A pupil already in the bean is reused. A new one is taken to be the last after
            // AddPupil, so its row is the count minus one.
            if (row < 0) {
                bean.AddPupil(pupil);
                row = bean.pupilCount() - 1;
            }
            AchievementCalculator& calculator = bean.calculator(row);
            // A pupil without scores still gets one call, with a default-made part, before the
            // loop goes on.
            if (scores == scoresOf.end()) {
                calculator.SetPartScore({});
                continue;
            }
            // A sorted copy of the pupil's parts; inside this block the name hides the PartScores
            // object declared above.
            std::vector<_SScorePointPerPoint4Tmp08> parts = scores->second;
            std::stable_sort(parts.begin(), parts.end(), byUnitAndViewpoint);
            for (const _SScorePointPerPoint4Tmp08& part : parts) {
                calculator.SetPartScore(part);
            }
        }
    }

    // Absences are added after the roster loop, when the pupils are already in the bean. If the
    // table cannot be selected, none are added and the load still succeeds.
    if (c.Select(kUnitAbsenceTable, kAbsentRows, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            bean.AddAbsence(c.GetIntAt(kAbsencePupil),
                            platform::text::cutCharacters(c.GetStringAt(kAbsenceUnit), kUnitCodeLength));
        }
    }
    bean.aggregationStamp = 0;
    c.Close();
    // Evaluations are loaded for bean 0 alone, after its pupils exist and this cursor is closed. A
    // failure there leaves by exception, not by a false result.
    if (beanIndex == 0) {
        LoadOverallEvaluations(0);
    }
    return true;
}

// Reads the document and the active pupils of the context, not the bean's own archive. When the
// table cannot be read it throws for whichever valid index was given, unlike failScores.
void CDbClassAchievement::LoadOverallEvaluations(int beanIndex) {
    if (beanIndex < 0 || static_cast<size_t>(beanIndex) >= m_beans.size()) {
        return;
    }
    CClsRepAchievementBean& bean = m_beans[static_cast<size_t>(beanIndex)];
    const classcontext::CClassContext& ctx = context();
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, ctx.archivePath(), kDocument) ||
        !c.Select(kUnitOverallTable, kMarkedOverall, true)) {
        bean.dataAvailable = false;
        throw store::CExceptionAppDb{.message = kDatabaseOpenFailedMessage};
    }
    // Grouping by pupil first lets the table be read once; rows of pupils who are not active are
    // then never looked up.
    std::map<int, std::vector<_SPersonalEvalPerUnit>> evaluationsOf;
    for (; c.HasRow(); c.MoveNext()) {
        evaluationsOf[c.GetIntByTag(kPupilIdField)].push_back(
            {platform::text::cutCharacters(c.GetStringAt(kOverallUnit), kUnitCodeLength),
             platform::text::cutCharacters(c.GetStringAt(kOverallMark), kMarkLength),
             c.GetIntByTag(kOverallNumberField)});
    }
    for (const classcontext::_stPupilInfo* pupil : ctx.roster().ActivePupils()) {
        const auto rows = evaluationsOf.find(pupil->pupilId);
        if (rows == evaluationsOf.end()) {
            continue;
        }
        std::vector<_SPersonalEvalPerUnit> sorted = rows->second;
        // The sort is stable, so two evaluations of one unit reach the bean in document order.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.unitCode < b.unitCode; });
        for (const _SPersonalEvalPerUnit& evaluation : sorted) {
            bean.AddUnitAttitude(pupil->pupilId, evaluation);
        }
    }
}

}  // namespace reports
