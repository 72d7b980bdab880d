#include "accounts/CDbTakeOut.h"

#include "accounts/AccountNames.h"
#include "classdata/DocumentAccess.h"
#include "classdata/EvaluationMarks.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/TemporaryFiles.h"
#include "platform/xml/XPathText.h"
#include "store/ArchiveLock.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"

#include <QStringList>
#include <QTemporaryFile>

#include <algorithm>
#include <optional>
#include <set>

namespace accounts {

using platform::xml::attributeCondition;
using platform::xml::attributeEquals;
using platform::xml::xpathLiteral;

namespace {

// How the rows of a table that belong to the chosen subjects are found.
enum class RowKey { Subject, Unit, Viewpoint };

struct MovedTable {
    const QString& name;
    RowKey key;
};

namespace classxml = store::classxml;

// The tables whose rows of the chosen subjects are replaced in the target as a whole.
const MovedTable kMovedTables[] = {
    {classxml::kUnitScoreTable, RowKey::Unit},
    {classxml::kPupilUnitSentence1Table, RowKey::Unit},
    {classxml::kPupilUnitSentence2Table, RowKey::Unit},
    {classxml::kPupilTermSentence1Table, RowKey::Viewpoint},
    {classxml::kPupilTermSentence2Table, RowKey::Subject},
    {classxml::kUnitAbsenceTable, RowKey::Unit},
    {classxml::kAttitudeItemTable, RowKey::Unit},
    {classxml::kAttitudeOverallTable, RowKey::Unit},
    {classxml::kRecordLockTable, RowKey::Subject},
    {classxml::kRecordEvaluationTable, RowKey::Viewpoint},
    {classxml::kRecordMarksTable, RowKey::Subject},
    {classxml::kEvalItemTable, RowKey::Subject},
    {classxml::kEvaluationViewpointTable, RowKey::Viewpoint},
};

const QString& kUnitCode = classxml::kUnitCodeField;
const QString& kViewpointCode = classxml::kViewpointCodeField;
const QString& kInputFormat = classxml::kInputFormField;
// The unit flags that travel with a subject; the units themselves stay where they are.
const QStringList kUnitFlags = {classxml::kScoreLockField, classxml::kAttitudeLockField, classxml::kScoresEnteredField,
                                classxml::kAttitudeEnteredField, classxml::kTalliedField};
const QStringList kThresholds = {classxml::kThresholdAField, classxml::kThresholdBField, classxml::kThresholdCField,
                                 classxml::kThresholdDField};

// Only the attitude viewpoints' thresholds are the teacher's own; the others come from the master.
QString attitudeCriteria() {
    const QString& name = classxml::kViewpointNameField;
    return u'[' + name + u'=' + xpathLiteral(classdata::kAttitudeViewpoint) + u" or "_qs + name + u'=' +
           xpathLiteral(classdata::kEnglishAttitudeViewpoint) + u']';
}

using store::classxml::kThreeLevels;
constexpr int kNextScreen = 106;
constexpr int kNextInputMode = 1;

// Rows that are not there need no writing; only a write to rows that are there can fail.
bool updateRows(store::XmlTableCursor& cursor, const QString& field, const QString& value, const QString& table,
                const QString& condition = {}) {
    return !cursor.Exists(table, condition) || cursor.Update(field, value, table, condition);
}

QString anyOf(const QString& field, const QStringList& values) {
    QStringList terms;
    for (const QString& value : values) {
        terms << attributeEquals(field, value);
    }
    return u"["_qs + terms.join(u" or "_qs) + u"]"_qs;
}

QStringList codesOf(const std::vector<int>& subjects) {
    QStringList codes;
    for (const int code : subjects) {
        codes << QString::number(code);
    }
    return codes;
}

// The unit or viewpoint codes of the subjects in the document.
QStringList keysOf(store::XmlTableCursor& cursor, const QString& table, const QString& field,
                   const std::vector<int>& subjects) {
    std::set<QString> keys;
    if (cursor.Select(table, anyOf(fields::kSubjectCode, codesOf(subjects)))) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            keys.insert(cursor.GetString(field));
        }
    }
    return {keys.begin(), keys.end()};
}

struct SubjectKeys {
    QStringList subjects;
    QStringList units;
    QStringList viewpoints;

    SubjectKeys(store::XmlTableCursor& cursor, const std::vector<int>& codes)
        : subjects(codesOf(codes)),
          units(keysOf(cursor, tables::kUnits, kUnitCode, codes)),
          viewpoints(keysOf(cursor, classxml::kViewpointKindTable, kViewpointCode, codes)) {}

    // The rows of the table that belong to the subjects; empty when none can.
    QString condition(const MovedTable& table) const {
        const auto [field, keys] = table.key == RowKey::Unit        ? std::pair{kUnitCode, &units}
                                   : table.key == RowKey::Viewpoint ? std::pair{kViewpointCode, &viewpoints}
                                                                    : std::pair{fields::kSubjectCode, &subjects};
        if (keys->isEmpty()) {
            return {};
        }
        QString condition = anyOf(field, *keys);
        if (&table.name == &classxml::kRecordMarksTable) {
            condition += attributeCondition(fields::kTermCode, 0);  // the yearly grades only
        }
        return condition;
    }
};

// Each returns false at the first write that failed; what was written before stays in the loaded target.

// The target's rows are replaced by what the source holds of the same units, viewpoints and subjects: rows of a unit
// or viewpoint the source does not know stay, for nothing of the source stands in their place.
bool replaceRows(store::XmlTableCursor& source, store::XmlTableCursor& target, const std::vector<int>& subjects) {
    const SubjectKeys from(source, subjects);
    for (const MovedTable& table : kMovedTables) {
        const QString& name = table.name;
        const QString rows = from.condition(table);
        if (rows.isEmpty()) {
            continue;
        }
        if (target.Exists(name, rows) && !target.Delete(name, rows)) {
            return false;
        }
        if (source.Select(name, rows, true) && source.GetRowCount() > 0 && !target.CopyTable(source, name, rows)) {
            return false;
        }
    }
    return true;
}

// A source without a single unit of a subject the target has units of does not hold that subject (a copy saved from
// another teacher's view, or one whose units went missing): what it holds of it would replace the target's work with
// its empty tables.
bool holdsTheSubjects(store::XmlTableCursor& source, store::XmlTableCursor& target, const std::vector<int>& subjects) {
    return std::ranges::all_of(subjects, [&](int code) {
        return !keysOf(source, tables::kUnits, kUnitCode, {code}).isEmpty() ||
               keysOf(target, tables::kUnits, kUnitCode, {code}).isEmpty();
    });
}

bool updateUnitFlags(store::XmlTableCursor& source, store::XmlTableCursor& target, const std::vector<int>& subjects) {
    if (!source.Select(tables::kUnits, anyOf(fields::kSubjectCode, codesOf(subjects)))) {
        return true;
    }
    for (; source.HasRow(); source.MoveNext()) {
        const QString row = attributeCondition(kUnitCode, source.GetString(kUnitCode));
        for (const QString& flag : kUnitFlags) {
            const std::optional<QString> value = source.GetBstr(flag);
            if (value && !updateRows(target, flag, *value, tables::kUnits, row)) {
                return false;
            }
        }
    }
    return true;
}

bool updateInputFormats(store::XmlTableCursor& source, store::XmlTableCursor& target,
                        const std::vector<int>& subjects) {
    for (const int code : subjects) {
        const QString row = attributeCondition(fields::kSubjectCode, code);
        if (!source.Select(tables::kSubjectKinds, row) || !source.HasRow()) {
            continue;
        }
        const std::optional<QString> value = source.GetBstr(kInputFormat);
        if (value && !updateRows(target, kInputFormat, *value, tables::kSubjectKinds, row)) {
            return false;
        }
    }
    return true;
}

bool updateAttitudeCriteria(store::XmlTableCursor& source, store::XmlTableCursor& target,
                            const std::vector<int>& subjects, bool threeLevels) {
    const QStringList units = keysOf(source, tables::kUnits, kUnitCode, subjects);
    if (units.isEmpty() || !source.Select(tables::kCriteria, anyOf(kUnitCode, units) + attitudeCriteria())) {
        return true;
    }
    for (; source.HasRow(); source.MoveNext()) {
        const QString row = attributeCondition(kUnitCode, source.GetString(kUnitCode)) +
                            attributeCondition(kViewpointCode, source.GetString(kViewpointCode));
        // A class of three levels has no C and D thresholds to work on: the target keeps what it holds there, so
        // that a subject taken out and back leaves them as they were.
        const qsizetype moved = threeLevels ? 2 : kThresholds.size();
        for (qsizetype i = 0; i < moved; ++i) {
            if (!updateRows(target, kThresholds[i], source.GetString(kThresholds[i]), tables::kCriteria, row)) {
                return false;
            }
        }
    }
    return true;
}

// The records of the subjects that move. The copy takes no other: a subject it holds from an earlier take-out, given
// up and made again elsewhere, would look like the class's current one there and be offered back with its older
// work.
std::vector<classcontext::_stTakeOutState> ofTheSubjects(const std::vector<classcontext::_stTakeOutState>& states,
                                                         const std::vector<int>& subjects) {
    std::vector<classcontext::_stTakeOutState> moved;
    std::copy_if(states.begin(), states.end(), std::back_inserter(moved), [&](const auto& state) {
        return std::find(subjects.begin(), subjects.end(), state.subjectCode) != subjects.end();
    });
    return moved;
}

// A copy of an archive in this run's temporary folder, to put back over it on request; it goes when this does. (Beside
// the archive it would be taken for a save's leftover and cleared by the next save.)
class CopyAside {
public:
    explicit CopyAside(const QString& archive)
        : m_archive(archive), m_file(platform::fs::temporaryFilesFolder() + u"/copy_aside_XXXXXX"_qs) {
        m_kept = m_file.open() && platform::fs::copyFileReplacing(archive, m_file.fileName());
    }

    bool kept() const { return m_kept; }
    // Under the archive's lock: a program copy at work on the taken-out class must not save into it half-way.
    bool putBack() {
        const store::ArchiveLock lock(m_archive);
        return m_kept && lock.held() && platform::fs::copyFileReplacing(m_file.fileName(), m_archive);
    }

private:
    QString m_archive;
    QTemporaryFile m_file;
    bool m_kept = false;
};

// Only the subjects' tests are in use in the copy, it records them out, and it opens on the score page.
bool markCopy(store::XmlTableCursor& copy, const std::vector<int>& subjects,
              const std::vector<classcontext::_stTakeOutState>& states) {
    return updateRows(copy, fields::kUsed, u"0"_qs, tables::kTestSettings) && SetSubjectTestUse(subjects, copy, true) &&
           WriteTakeOutState(copy, ofTheSubjects(states, subjects)) &&
           updateRows(copy, classxml::kCurrentPageField, QString::number(kNextScreen), tables::kApplicationState) &&
           updateRows(copy, classxml::kCurrentInputModeField, QString::number(kNextInputMode),
                      tables::kApplicationState) &&
           (!copy.Exists(tables::kScreenSettings, {}) || copy.Delete(tables::kScreenSettings, {}));
}

bool moveSubjectData(store::XmlTableCursor& source, store::XmlTableCursor& target, const std::vector<int>& subjects,
                     bool threeLevels) {
    return replaceRows(source, target, subjects) && updateUnitFlags(source, target, subjects) &&
           updateInputFormats(source, target, subjects) &&
           updateAttitudeCriteria(source, target, subjects, threeLevels);
}

}  // namespace

bool WriteTakeOutState(store::XmlTableCursor& cursor, const std::vector<classcontext::_stTakeOutState>& states) {
    for (const classcontext::_stTakeOutState& state : states) {
        const QString row = attributeCondition(fields::kSubjectCode, state.subjectCode);
        const QString date = state.outside ? state.takenOutAt : QString();
        const QString destination = state.outside ? state.destination : QString();
        const QString outside = state.outside ? u"1"_qs : u"0"_qs;
        if (!cursor.Exists(tables::kTakeOut, row)) {
            // A subject the class never recorded gets its row: a take-out nobody can see would be lost.
            cursor.AddAttribute(fields::kSubjectCode, QString::number(state.subjectCode));
            cursor.AddField(fields::kSubjectCode, QString::number(state.subjectCode));
            cursor.AddField(fields::kOutside, outside);
            cursor.AddField(fields::kTakenOutAt, date);
            cursor.AddField(fields::kDestination, destination);
            if (!cursor.Insert({}, {}, tables::kTakeOut)) {
                return false;
            }
            continue;
        }
        if (!cursor.Update(fields::kTakenOutAt, date, tables::kTakeOut, row) ||
            !cursor.Update(fields::kDestination, destination, tables::kTakeOut, row) ||
            !cursor.Update(fields::kOutside, outside, tables::kTakeOut, row)) {
            return false;
        }
    }
    return true;
}

std::optional<classcontext::_stTakeOutState> ReadTakeOutRecord(store::XmlTableCursor& cursor, int subject) {
    if (!cursor.Select(tables::kTakeOut, attributeCondition(fields::kSubjectCode, subject)) || !cursor.HasRow()) {
        return std::nullopt;
    }
    return classcontext::_stTakeOutState{subject, cursor.GetString(fields::kOutside) == u"1"_qs,
                                         cursor.GetString(fields::kTakenOutAt), cursor.GetString(fields::kDestination)};
}

bool HoldsTheTakeOut(const classcontext::_stTakeOutState& classRecord, store::XmlTableCursor& copy) {
    const std::optional<classcontext::_stTakeOutState> held = ReadTakeOutRecord(copy, classRecord.subjectCode);
    return classRecord.outside && held && held->outside && held->takenOutAt == classRecord.takenOutAt &&
           held->destination == classRecord.destination;
}

bool SetSubjectTestUse(const std::vector<int>& subjects, store::XmlTableCursor& cursor, bool used) {
    for (const int code : subjects) {
        if (!updateRows(cursor, fields::kUsed, used ? u"1"_qs : u"0"_qs, tables::kTestSettings,
                        attributeCondition(fields::kSubjectCode, code))) {
            return false;
        }
    }
    return true;
}

int CDbTakeOut::StartTakeOut(const std::vector<int>& subjects, const QString& classArchive, const QString& copyArchive,
                             const QString& copyConfigArchive, const TakeOutStates& states) {
    store::XmlTableCursor open;
    store::XmlTableCursor copy;
    store::XmlTableCursor copyConfig;
    if (!classdata::OpenDocument(open, classArchive, documents::kClassXml) ||
        !classdata::OpenDocument(copy, copyArchive, documents::kClassXml) ||
        !classdata::OpenDocument(copyConfig, copyConfigArchive, documents::kConfigXml)) {
        return 0;
    }
    const bool marked = WriteTakeOutState(open, states) &&
                        updateRows(copyConfig, fields::kExternalWork, u"1"_qs, tables::kEnvironment) &&
                        markCopy(copy, subjects, states);
    return marked ? 1 : 0;
}

int CDbTakeOut::MarkCopy(const std::vector<int>& subjects, const QString& copyArchive, const TakeOutStates& states) {
    store::XmlTableCursor copy;
    return classdata::OpenDocument(copy, copyArchive, documents::kClassXml) && markCopy(copy, subjects, states) ? 1 : 0;
}

int CDbTakeOut::MergeSubjects(const TakeOutStates& states, const QString& sourceArchive, const QString& targetArchive,
                              const std::vector<int>& subjects, int direction) {
    store::XmlTableCursor source;
    store::XmlTableCursor target;
    if (!classdata::OpenDocument(source, sourceArchive, documents::kClassXml) ||
        !classdata::OpenDocument(target, targetArchive, documents::kClassXml)) {
        return 0;
    }
    if (!holdsTheSubjects(source, target, subjects)) {
        return 0;
    }
    const bool takingOut = direction == 1;
    const bool written = moveSubjectData(source, target, subjects, m_evaluationLevels == kThreeLevels) &&
                         SetSubjectTestUse(subjects, takingOut ? target : source, takingOut) &&
                         WriteTakeOutState(takingOut ? source : target, states) &&
                         WriteTakeOutState(takingOut ? target : source, ofTheSubjects(states, subjects));
    // The copy is saved first: the class never records a take-out or a return the copy does not hold, and a
    // return whose class could not be saved can be made again from the copy.
    const QString& copyArchive = takingOut ? targetArchive : sourceArchive;
    const QString& classArchive = takingOut ? sourceArchive : targetArchive;
    store::XmlTableCursor& copy = takingOut ? target : source;
    store::XmlTableCursor& open = takingOut ? source : target;
    // A merge the class cannot take leaves the copy as it was: the copy never holds subjects out (or home) that the
    // class does not record so. Taking out, the copy would offer to work on a subject the class still has at home,
    // and that work could never come back; bringing back, nothing would offer the return again. The copy's archive
    // is kept aside until the class has been saved.
    std::optional<CopyAside> aside;
    if (written) {
        aside.emplace(copyArchive);
    }
    const bool copySaved = written && (!aside || aside->kept()) && copy.Save();
    const bool classSaved = copySaved && open.Save();
    const bool putBack = copySaved && !classSaved && aside && aside->putBack();
    // Half a merge must not reach an archive with a later save.
    if (putBack) {
        store::UndoAfterPuttingBack(copyArchive, documents::kClassXml);
    } else if (!copySaved || (aside && !classSaved)) {
        store::UndoDocumentChanges(copyArchive, documents::kClassXml);
    }
    if (!classSaved) {
        store::UndoDocumentChanges(classArchive, documents::kClassXml);
    }
    return classSaved ? 1 : 0;
}

bool CDbTakeOut::WriteArchiveTakeOutState(const QString& classArchive, const TakeOutStates& states) {
    store::XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, classArchive, documents::kClassXml)) {
        return false;
    }
    if (!WriteTakeOutState(cursor, states) || !cursor.Save()) {
        // What was written must not reach the archive with a later save.
        store::UndoDocumentChanges(classArchive, documents::kClassXml);
        return false;
    }
    return true;
}

}  // namespace accounts
