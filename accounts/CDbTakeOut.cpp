#include "accounts/CDbTakeOut.h"

#include "accounts/AccountNames.h"
#include "classdata/DocumentAccess.h"
#include "classdata/EvaluationMarks.h"
#include "classdata/SecretChecks.h"
#include "platform/crypto/SecretHash.h"
#include "platform/fs/AtomicFile.h"
#include "platform/xml/XPathText.h"
#include "store/ArchiveLock.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"
#include "store/TempFolders.h"
#include "store/XmlTableCursor.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryFile>

#include <algorithm>
#include <array>
#include <iterator>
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
const QString& kIdentity = classxml::kTakeOutIdentityField;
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

// The unit or viewpoint codes the document files under the subject.
std::set<QString> keysOf(store::XmlTableCursor& cursor, const QString& table, const QString& field, int subject) {
    std::set<QString> keys;
    if (cursor.Select(table, attributeCondition(fields::kSubjectCode, subject))) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            keys.insert(cursor.GetString(field));
        }
    }
    return keys;
}

// The keys both documents file under the same one of the subjects: only their rows move. A unit that one document
// names as 国語 and the other files under 社会 belongs to no subject that moves, and its rows stay as they are in both.
std::set<QString> sharedKeysOf(store::XmlTableCursor& source, store::XmlTableCursor& target, const QString& table,
                               const QString& field, int subject) {
    const std::set<QString> theirs = keysOf(source, table, field, subject);
    const std::set<QString> ours = keysOf(target, table, field, subject);
    std::set<QString> shared;
    std::ranges::set_intersection(theirs, ours, std::inserter(shared, shared.end()));
    return shared;
}

QStringList sharedKeys(store::XmlTableCursor& source, store::XmlTableCursor& target, const QString& table,
                       const QString& field, const std::vector<int>& subjects) {
    std::set<QString> keys;
    for (const int subject : subjects) {
        keys.merge(sharedKeysOf(source, target, table, field, subject));
    }
    return {keys.begin(), keys.end()};
}

struct SubjectKeys {
    QStringList subjects;
    QStringList units;
    QStringList viewpoints;

    SubjectKeys(store::XmlTableCursor& source, store::XmlTableCursor& target, const std::vector<int>& codes)
        : subjects(codesOf(codes)),
          units(sharedKeys(source, target, tables::kUnits, kUnitCode, codes)),
          viewpoints(sharedKeys(source, target, classxml::kViewpointKindTable, kViewpointCode, codes)) {}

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
// or viewpoint the source does not know stay, for nothing of the source stands in their place, and so do the rows of
// one the two documents file under different subjects.
bool replaceRows(store::XmlTableCursor& source, store::XmlTableCursor& target, const SubjectKeys& keys) {
    for (const MovedTable& table : kMovedTables) {
        const QString& name = table.name;
        const QString rows = keys.condition(table);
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
// another teacher's view, or one whose units went missing, or were filed under another subject): what it holds of it
// would replace the target's work with its empty tables.
bool holdsTheSubjects(store::XmlTableCursor& source, store::XmlTableCursor& target, const std::vector<int>& subjects) {
    return std::ranges::all_of(subjects, [&](int code) {
        return !sharedKeysOf(source, target, tables::kUnits, kUnitCode, code).empty() ||
               keysOf(target, tables::kUnits, kUnitCode, code).empty();
    });
}

bool updateUnitFlags(store::XmlTableCursor& source, store::XmlTableCursor& target, const SubjectKeys& keys) {
    for (const QString& unit : keys.units) {
        const QString row = attributeCondition(kUnitCode, unit);
        if (!source.Select(tables::kUnits, row) || !source.HasRow()) {
            continue;
        }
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

bool updateAttitudeCriteria(store::XmlTableCursor& source, store::XmlTableCursor& target, const SubjectKeys& keys,
                            bool threeLevels) {
    const QStringList& units = keys.units;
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

// A copy of an archive in the store's private temporary folder of this run, to put back over it on request; it goes
// when this does, and with the folder when the program is killed meanwhile. (Beside the archive it would be taken for a
// save's leftover and cleared by the next save.) Named as an archive, which the folder's cleaning after each save
// keeps.
class CopyAside {
public:
    explicit CopyAside(const QString& archive) : m_archive(archive), m_place(placeFor()), m_file(m_place) {
        m_kept = !m_place.isEmpty() && m_file.open() && platform::fs::copyFileReplacing(archive, m_file.fileName());
    }

    bool kept() const { return m_kept; }
    // Under the archive's lock: a program copy at work on the taken-out class must not save into it half-way.
    bool putBack() {
        const store::ArchiveLock lock(m_archive);
        return m_kept && lock.held() && platform::fs::copyFileReplacing(m_file.fileName(), m_archive);
    }

private:
    static QString placeFor() {
        return store::EnsureTempFolder() ? store::TempFolder() + u"/copy_aside_XXXXXX.zip"_qs : QString();
    }

    QString m_archive;
    QString m_place;
    QTemporaryFile m_file;
    bool m_kept = false;
};

// Only the subjects' tests are in use in the copy, it records them out under the take-out's identity, and it opens on
// the score page.
bool markCopy(store::XmlTableCursor& copy, const std::vector<int>& subjects,
              const std::vector<classcontext::_stTakeOutState>& states, const QString& identity) {
    return updateRows(copy, fields::kUsed, u"0"_qs, tables::kTestSettings) && SetSubjectTestUse(subjects, copy, true) &&
           WriteTakeOutState(copy, ofTheSubjects(states, subjects)) && WriteTakeOutIdentity(copy, subjects, identity) &&
           updateRows(copy, classxml::kCurrentPageField, QString::number(kNextScreen), tables::kApplicationState) &&
           updateRows(copy, classxml::kCurrentInputModeField, QString::number(kNextInputMode),
                      tables::kApplicationState) &&
           (!copy.Exists(tables::kScreenSettings, {}) || copy.Delete(tables::kScreenSettings, {}));
}

bool moveSubjectData(store::XmlTableCursor& source, store::XmlTableCursor& target, const std::vector<int>& subjects,
                     bool threeLevels) {
    const SubjectKeys keys(source, target, subjects);
    return replaceRows(source, target, keys) && updateUnitFlags(source, target, keys) &&
           updateInputFormats(source, target, subjects) && updateAttitudeCriteria(source, target, keys, threeLevels);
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
        // A subject at home belongs to no copy any more: the identity it went out under goes with its take-out, and
        // its row is as it was before it went.
        if (!state.outside && !cursor.DeleteRows(tables::kTakeOut, row + u'/' + kIdentity)) {
            return false;
        }
    }
    return true;
}

QString NewTakeOutIdentity() {
    std::array<quint32, 4> bits{};
    QRandomGenerator::system()->fillRange(bits.data(), bits.size());
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bits.data()), sizeof bits).toHex());
}

bool WriteTakeOutIdentity(store::XmlTableCursor& cursor, const std::vector<int>& subjects, const QString& identity) {
    for (const int subject : subjects) {
        const QString row = attributeCondition(fields::kSubjectCode, subject);
        if (!cursor.Select(tables::kTakeOut, row) || !cursor.HasRow()) {
            return false;
        }
        // A row written before identities were given has no place for one yet.
        if (!cursor.GetBstr(kIdentity) && !cursor.Insert(kIdentity, row, tables::kTakeOut)) {
            return false;
        }
        if (!cursor.Update(kIdentity, identity, tables::kTakeOut, row)) {
            return false;
        }
    }
    return true;
}

QString ReadTakeOutIdentity(store::XmlTableCursor& cursor, int subject) {
    if (!cursor.Select(tables::kTakeOut, attributeCondition(fields::kSubjectCode, subject)) || !cursor.HasRow()) {
        return {};
    }
    return cursor.GetString(kIdentity);
}

std::optional<classcontext::_stTakeOutState> ReadTakeOutRecord(store::XmlTableCursor& cursor, int subject) {
    if (!cursor.Select(tables::kTakeOut, attributeCondition(fields::kSubjectCode, subject)) || !cursor.HasRow()) {
        return std::nullopt;
    }
    return classcontext::_stTakeOutState{subject, cursor.GetString(fields::kOutside) == u"1"_qs,
                                         cursor.GetString(fields::kTakenOutAt), cursor.GetString(fields::kDestination)};
}

TakeOutRecognition::TakeOutRecognition(const QString& classArchive, const QString& copyArchive) {
    const std::optional<QString> mine = classdata::ReadClassPassword(classArchive);
    const std::optional<QString> theirs = classdata::ReadClassPassword(copyArchive);
    m_sameSaltedPassword = mine && theirs && *mine == *theirs && platform::crypto::isSecretHash(*mine);
}

bool TakeOutRecognition::Claims(store::XmlTableCursor& open, store::XmlTableCursor& copy, int subject) {
    const std::optional<classcontext::_stTakeOutState> recorded = ReadTakeOutRecord(open, subject);
    const std::optional<classcontext::_stTakeOutState> held = ReadTakeOutRecord(copy, subject);
    return recorded && held && recorded->outside && held->outside && held->takenOutAt == recorded->takenOutAt &&
           held->destination == recorded->destination;
}

bool TakeOutRecognition::Holds(store::XmlTableCursor& open, store::XmlTableCursor& copy, int subject) const {
    if (!Claims(open, copy, subject)) {
        return false;
    }
    const QString given = ReadTakeOutIdentity(open, subject);
    if (!given.isEmpty()) {
        return ReadTakeOutIdentity(copy, subject) == given;
    }
    // Taken out before the class gave identities: only a copy that still holds the class's own salted password hash
    // was made from it. Day and destination alone are shared by any class of the same name taken to the same place.
    return ReadTakeOutIdentity(copy, subject).isEmpty() && m_sameSaltedPassword;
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
                             const QString& copyConfigArchive, const TakeOutStates& states, const QString& identity) {
    store::XmlTableCursor open;
    store::XmlTableCursor copy;
    store::XmlTableCursor copyConfig;
    if (!classdata::OpenDocument(open, classArchive, documents::kClassXml) ||
        !classdata::OpenDocument(copy, copyArchive, documents::kClassXml) ||
        !classdata::OpenDocument(copyConfig, copyConfigArchive, documents::kConfigXml)) {
        return 0;
    }
    const bool marked = WriteTakeOutState(open, states) && WriteTakeOutIdentity(open, subjects, identity) &&
                        updateRows(copyConfig, fields::kExternalWork, u"1"_qs, tables::kEnvironment) &&
                        markCopy(copy, subjects, states, identity);
    return marked ? 1 : 0;
}

int CDbTakeOut::MarkCopy(const std::vector<int>& subjects, const QString& copyArchive, const TakeOutStates& states,
                         const QString& identity) {
    store::XmlTableCursor copy;
    return classdata::OpenDocument(copy, copyArchive, documents::kClassXml) &&
                   markCopy(copy, subjects, states, identity)
               ? 1
               : 0;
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
    const QString identity = takingOut ? NewTakeOutIdentity() : QString();
    const bool written = moveSubjectData(source, target, subjects, m_evaluationLevels == kThreeLevels) &&
                         SetSubjectTestUse(subjects, takingOut ? target : source, takingOut) &&
                         WriteTakeOutState(takingOut ? source : target, states) &&
                         WriteTakeOutState(takingOut ? target : source, ofTheSubjects(states, subjects)) &&
                         (!takingOut || (WriteTakeOutIdentity(source, subjects, identity) &&
                                         WriteTakeOutIdentity(target, subjects, identity)));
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
