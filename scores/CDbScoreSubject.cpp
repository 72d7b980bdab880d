/*
 * Loads one unit test's scores and absences into per-pupil records and writes edited records back
 * by replacing rows. Load first copies the matching rows into maps, then walks the roster of the
 * class context and fills one record per pupil from them. Save queues rows for the two tables,
 * recomputes the unit's flag after both are inserted, and lets a single SaveWritten call decide
 * the outcome. The context hears of the new flag only when that call succeeds. Load, Save and
 * SetScoreLock share the base class's cursor, opened by open() and given up with EndLoad.
 */
#include "scores/CDbScoreSubject.h"

#include "classcontext/CClassContext.h"
#include "classcontext/ClassTestList.h"
#include "classdata/ClassArchiveQueries.h"
#include "classdata/SaveWritten.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "scores/LanguageRows.h"
#include "scores/ScoreNotices.h"
#include "scores/ScoreRows.h"
#include "scores/ScoreTables.h"
#include "scores/ScoreText.h"
#include "store/ClassValues.h"
#include "store/DocumentChange.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace scores {

namespace {

using platform::xml::attributeCondition;

// One stored score row without its pupil, whose number is the map key in Load. Load fills it by
// position, so the member order must stay viewpoint, rank, score.
struct ScoreRow {
    int viewpointCode = 0;
    int rank = 0;
    int score = kNoScore;
};

QString unitCondition(const QString& unitCode) {
    return attributeCondition(kUnitCodeField, unitCode);
}

// 国語 rows holding 言語 without its parts, or the parts without 言語, made whole (CompleteLanguageRows).
void completeLanguageEntries(_stUnitScorePupil& pupil,
                             const std::vector<const classcontext::_stUnitPointEval*>& unitCriteria) {
    // CompleteLanguageRows reaches the record only through these two callbacks, one reading and
    // one writing. A part without an entry reads as kNoScore, so it counts as having no score.
    CompleteLanguageRows(
        unitCriteria,
        [&pupil](int viewpointCode, int rank) {
            const _stUnitScoreEntry* entry = FindUnitScoreEntry(pupil, viewpointCode, rank);
            return entry ? entry->score : kNoScore;
        },
        [&pupil](int viewpointCode, int rank, int score) {
            if (_stUnitScoreEntry* entry = FindUnitScoreEntry(pupil, viewpointCode, rank)) {
                entry->score = score;
            } else {
                // A completed part may have no stored row and so no entry yet; without this it
                // would be missing from the pupil's record.
                AddUnitScoreEntry(pupil, viewpointCode, rank, score);
            }
        });
}

// Both progress passes (scores, then absences) step once per pupil.
constexpr int kSavePasses = 2;

}  // namespace

CDbScoreSubject::CDbScoreSubject(classcontext::CClassContext* context) : CDbBase(context) {}

// ThrowClassUnreadable leaves by exception, so code after open() uses the cursor without a check
// of its own.
void CDbScoreSubject::open() {
    if (!BeginLoad()) {
        ThrowClassUnreadable();
    }
}

std::optional<int> CDbScoreSubject::Load(const QString& unitCode) {
    // Cleared before the context check and before open() can throw, so neither exit leaves pupils
    // of an earlier unit behind.
    m_pupils.clear();
    if (!context()) {
        return std::nullopt;
    }
    open();
    store::XmlTableCursor& c = cursor();
    // Rows keyed by the text of 児童管理番号, matched against each pupil's number written "%d".
    std::map<QString, std::vector<ScoreRow>> scoreRows;
    if (c.Select(kScoreTable, unitCondition(unitCode), true)) {
        for (; c.HasRow(); c.MoveNext()) {
            // Every row is kept here, repeated parts included, in the order read; the walk over
            // the roster picks the first of each.
            scoreRows[c.GetStringAt(kScorePupilAt)].push_back(
                {c.GetIntAt(kScoreViewpointAt), c.GetIntAt(kScoreRankAt), c.GetIntAt(kScoreAt)});
        }
    }
    std::map<QString, QString> absences;
    if (c.Select(kAbsenceTable, unitCondition(unitCode), true)) {
        for (; c.HasRow(); c.MoveNext()) {
            // try_emplace keeps the first row of a pupil and ignores later ones.
            absences.try_emplace(c.GetStringAt(kAbsencePupilAt), c.GetStringAt(kAbsentAt));
        }
    }
    EndLoad();

    const std::vector<const classcontext::_stPupilInfo*> listed = ListedPupils(context()->roster());

    // Holds positions and not pointers, because emplace_back may move the records. A pupil listed
    // twice finds his first record again, and the duplicate check on entries keeps his scores from
    // being added twice.
    std::map<int, size_t> recordOfPupil;
    for (const classcontext::_stPupilInfo* pupil : listed) {
        auto [at, added] = recordOfPupil.try_emplace(pupil->pupilId, m_pupils.size());
        if (added) {
            m_pupils.emplace_back();
        }
        _stUnitScorePupil& record = m_pupils[at->second];
        record.pupilId = pupil->pupilId;
        record.attendanceNo = pupil->attendanceNo;
        record.entryOrder = pupil->entryOrder;
        record.name = platform::text::cutCharacters(pupil->name, store::classxml::kPupilNameLength);
        record.unitCode = platform::text::cutCharacters(unitCode, store::classxml::kUnitCodeLength);

        const QString key = QString::number(pupil->pupilId);
        // Every listed pupil's absence counts, whether or not he has scores.
        if (const auto absence = absences.find(key); absence != absences.end()) {
            record.absent = absence->second == text(kAbsentText);
            record.absenceStored = true;
        }
        const auto rows = scoreRows.find(key);
        // With an empty unit code the pupils are still listed, but without entries.
        if (unitCode.isEmpty() || rows == scoreRows.end()) {
            continue;
        }
        std::vector<ScoreRow> ordered = rows->second;
        // The sort must be stable for the duplicate check to keep the first row read. For one
        // viewpoint, rows (rank 2, 80), (rank 1, 50), (rank 2, 90) end as 50, 80; the 90 is
        // dropped.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const ScoreRow& a, const ScoreRow& b) { return a.rank < b.rank; });
        for (const ScoreRow& row : ordered) {
            if (row.viewpointCode == 0) {
                continue;
            }
            auto entry = std::find_if(record.entries.begin(), record.entries.end(), [&](const _stUnitScoreEntry& e) {
                return e.viewpointCode == row.viewpointCode && e.rank == row.rank;
            });
            // A part stored twice shows its first row, as every figure reads it.
            if (entry != record.entries.end()) {
                continue;
            }
            record.entries.push_back({row.viewpointCode, row.rank, row.score, true});
        }
    }
    const classcontext::_stClassUnit* unit = context()->units().FindUnit(unitCode);
    if (unit && unit->subjectCode == kJapaneseSubject) {
        const auto unitCriteria = classcontext::FindCriteriaRowsOfUnit(context()->criteria(), unitCode);
        for (_stUnitScorePupil& pupil : m_pupils) {
            completeLanguageEntries(pupil, unitCriteria);
        }
    }
    return static_cast<int>(m_pupils.size());
}

bool CDbScoreSubject::Save(const QString& unitCode, UnitScorePupils& pupils, classdata::SaveTo to) {
    if (!context()) {
        return false;
    }
    open();
    store::XmlTableCursor& c = cursor();
    m_batch = true;
    // Two passes over 30 pupils make 60 steps.
    SaveProgress progress(static_cast<int>(pupils.size()) * kSavePasses);
    const int subjectCode = classdata::GetUnitSubjectCode(c.GetArchivePath(), unitCode);

    std::set<int> written;
    for (const _stUnitScorePupil& pupil : pupils) {
        written.insert(pupil.pupilId);
    }
    // Only the rows of the pupils written are replaced: a pupil who left keeps his scores and absences.
    const QString replaced = unitCondition(unitCode) + PupilsCondition(written);
    bool ok = true;

    // Begun before the first replacement, so that both tables and the flag belong to one change
    // that SaveWritten settles as a whole.
    store::DocumentChange change(c.GetArchivePath(), c.GetXmlName());
    RowReplacement scoreRows(c, kScoreTable, replaced);
    for (_stUnitScorePupil& pupil : pupils) {
        for (_stUnitScoreEntry& entry : pupil.entries) {
            // A viewpoint code of -1 ends the pupil's entries: with codes 2, 3, -1, 4 only the
            // first two are queued.
            if (entry.viewpointCode == -1) {
                break;
            }
            AddScoreRow(c, pupil.pupilId, unitCode, entry.viewpointCode, entry.rank, entry.score, subjectCode);
            entry.stored = true;
            scoreRows.Queued();
        }
        progress.Step();
    }
    ok = scoreRows.Insert() && ok;

    RowReplacement absenceRows(c, kAbsenceTable, replaced);
    for (_stUnitScorePupil& pupil : pupils) {
        // Only absence is written. A pupil marked present again gets no new row, and his old one
        // goes with the replaced rows.
        if (pupil.absent) {
            AddAbsenceRow(c, pupil.pupilId, unitCode, subjectCode);
            pupil.absenceStored = true;
            absenceRows.Queued();
        }
        progress.Step();
    }
    // Insert stands to the left of && so that the absences are inserted even after the scores
    // failed.
    ok = absenceRows.Insert() && ok;

    ShowSaveProgress(SaveProgress::kEnd);
    ScoresEntered entered;
    // Must follow both inserts, since the flag is worked out from the score rows in the document
    // and not from the pupil list.
    ok = UpdateScoreInputFlag(c, unitCode, entered) && ok;
    const bool saved = classdata::SaveWritten(change, ok, to);
    if (saved) {
        ApplyScoresEntered(context()->units(), entered);
    }
    m_batch = false;
    ShowSaveProgress(SaveProgress::kDone);
    EndLoad();
    return saved;
}

bool CDbScoreSubject::UpdateScoreInputFlag(store::XmlTableCursor& cursor, const QString& unitCode,
                                           ScoresEntered& flags) {
    const std::optional<std::set<QString>> counted = ListedPupilIds(cursor);
    if (!counted) {
        return false;
    }
    // A cursor of its own walks the score rows, leaving the caller's free for the unit table.
    store::XmlTableCursor scores;
    if (!scores.Open(cursor.GetArchivePath(), cursor.GetXmlName())) {
        return false;
    }
    const QString enteredCondition = u"[@"_qs + kScoreField + u"!=\"-1\"]"_qs + unitCondition(unitCode);
    bool entered = false;
    if (scores.Select(kScoreTable, enteredCondition, true)) {
        // One score of a counted pupil settles the flag, so the walk stops there.
        for (; scores.HasRow() && !entered; scores.MoveNext()) {
            entered = counted->contains(scores.GetStringAt(kScorePupilAt));
        }
    }
    scores.Close();
    // A unit the class no longer has keeps nothing to write.
    const QString unit = unitCondition(unitCode);
    const bool written =
        !cursor.Exists(kUnitTable, unit) || cursor.UpdateBool(kScoresEnteredField, entered, kUnitTable, unit);
    flags[unitCode] = entered;
    return written;
}

// Writes a single field, so it needs neither batch mode nor progress steps. Unlike Save, it passes
// nothing on to the class context.
bool CDbScoreSubject::SetScoreLock(const QString& unitCode, bool locked) {
    if (!context()) {
        return false;
    }
    open();
    store::DocumentChange change(cursor().GetArchivePath(), cursor().GetXmlName());
    const bool written = cursor().UpdateBool(kScoreLockField, locked, kUnitTable, unitCondition(unitCode));
    const bool saved = classdata::SaveWritten(change, written);
    EndLoad();
    return saved;
}

}  // namespace scores
