/*
 * Reads and writes the attitude evaluations and the lock flags of units in the class document. A
 * read takes the overall rows first and then hangs the item values on the pupils those rows
 * produced. An attitude save deletes the stored rows that match and inserts the new ones within
 * one DocumentChange, whose outcome classdata::SaveWritten settles; the lock saves update flags in
 * place under the same scheme. The latest single-unit read and lock read stay in m_attitude and
 * m_locks.
 */
#include "evaluation/CDbEvaluationSetting.h"

#include "classcontext/CClassContext.h"
#include "classdata/ClassArchiveQueries.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SaveWritten.h"
#include "evaluation/AttitudeTables.h"
#include "platform/notices/Progress.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"

#include <QStringList>

#include <algorithm>
#include <set>

namespace evaluation {

namespace {

using platform::xml::attributeCondition;
using platform::xml::attributeEquals;

// The steps of a save of the attitude evaluations.
using platform::notices::ProgressStep;
constexpr char16_t kSavingText[] = u"保存中...";
// The numbers rise in the order in which SaveUnitAttitude reports the steps.
constexpr ProgressStep kStepOpened{20, kSavingText};
constexpr ProgressStep kStepItemsDeleted{30, kSavingText};
constexpr ProgressStep kStepItemsWritten{40, kSavingText};
constexpr ProgressStep kStepOverallDeleted{50, kSavingText};
constexpr ProgressStep kStepOverallWritten{70, kSavingText};
constexpr ProgressStep kStepSaved{100, kSavingText};

// The result is a complete bracketed predicate, so conditions can be joined by writing them one
// after the other, and a row must then meet both.
QString unitCondition(const QString& unitCode) {
    return attributeCondition(kUnitCodeField, unitCode);
}

// The unit's rows of the listed pupils: [@単元コード="u" and (@児童管理番号="1" or ...)].
QString pupilRowsCondition(const QString& unitCode, const std::vector<_stUnitAttitudeEval>& rows) {
    // Callers pass at least one row: an empty list would leave "and ()", which is not valid XPath.
    QStringList pupils;
    for (const _stUnitAttitudeEval& row : rows) {
        pupils << attributeEquals(kPupilIdField, row.pupilId);
    }
    return u'[' + attributeEquals(kUnitCodeField, unitCode) + u" and ("_qs + pupils.join(u" or "_qs) + u")]"_qs;
}

// The item rows of the listed pupils of the items they hold: an item set aside (not used) keeps its values for
// when it is used again.
QString pupilItemRowsCondition(const QString& unitCode, const std::vector<_stUnitAttitudeEval>& rows) {
    // The codes of the rows are pooled and a set drops repeats: two pupils who both hold items 1
    // and 3 give two codes, not four. The condition then covers the listed pupils for the whole
    // pool.
    std::set<int> codes;
    for (const _stUnitAttitudeEval& row : rows) {
        for (const _stAttitudeItemValue& value : row.items) {
            codes.insert(value.itemCode);
        }
    }
    // An empty condition tells SaveUnitAttitude that there are no item rows to delete, and it
    // skips the deletion.
    if (codes.empty()) {
        return {};
    }
    QStringList items;
    for (const int code : codes) {
        items << attributeEquals(kItemCodeField, code);
    }
    // The second predicate narrows the first: the row must belong to a listed pupil of the unit
    // and also carry one of the codes.
    return pupilRowsCondition(unitCode, rows) + u"[("_qs + items.join(u" or "_qs) + u")]"_qs;
}

// The overall row the cursor stands on.
_stUnitAttitudeEval readOverallRow(store::XmlTableCursor& cursor) {
    // The items stay empty here; they come from the other table in a second pass.
    _stUnitAttitudeEval row;
    row.pupilId = cursor.GetIntAt(kOverallPupilIdAt);
    row.overallMark = platform::text::cutCharacters(cursor.GetStringAt(kOverallMarkAt), kOverallMarkLength);
    row.overallNumber = cursor.GetIntAt(kOverallNumberAt);
    row.overallMarkEntered = cursor.GetBoolAt(kOverallMarkEnteredAt);
    row.overallNumberEntered = cursor.GetBoolAt(kOverallNumberEnteredAt);
    row.locked = cursor.GetBoolAt(kOverallLockAt);
    row.absent = cursor.GetBoolAt(kOverallAbsentAt);
    return row;
}

// The item value row the cursor stands on.
_stAttitudeItemValue readItemValue(store::XmlTableCursor& cursor) {
    _stAttitudeItemValue value;
    value.itemCode = cursor.GetIntAt(kItemCodeAt);
    // The mark is a single character, so longer stored text loses its rest.
    value.mark = cursor.GetStringAt(kItemMarkAt).left(1);
    value.number = cursor.GetIntAt(kItemNumberAt);
    value.markEntered = cursor.GetBoolAt(kItemMarkEnteredAt);
    value.numberEntered = cursor.GetBoolAt(kItemNumberEnteredAt);
    return value;
}

}  // namespace

CDbEvaluationSetting::CDbEvaluationSetting(classcontext::CClassContext* context) : m_context(context) {}

// Without a context of its own the object asks for the open class at each call, so the result can
// differ between calls and can be null.
classcontext::CClassContext* CDbEvaluationSetting::context() const {
    return m_context ? m_context : classdata::OpenClassContext();
}

void CDbEvaluationSetting::openClassXml(store::XmlTableCursor& cursor) const {
    const classcontext::CClassContext* ctx = context();
    // A missing class and a document that does not open end in the same exception, so the callers
    // go on with an open cursor and do not test for it.
    if (!ctx || !classdata::OpenDocument(cursor, ctx->archivePath(), store::classxml::kDocument)) {
        throw store::CExceptionAppDb{.message = store::kXmlMissingLogoutMessage};
    }
}

// ---- attitude rows

bool CDbEvaluationSetting::LoadUnitAttitude(UnitAttitudeMap& out, const QString& unitCode) {
    // The cursor lives for this one read; ReadUnitAttitude is the variant for a caller that
    // already has one open.
    store::XmlTableCursor cursor;
    openClassXml(cursor);
    return ReadUnitAttitude(cursor, unitCode, out);
}

bool CDbEvaluationSetting::ReadUnitAttitude(store::XmlTableCursor& cursor, const QString& unitCode,
                                            UnitAttitudeMap& out) {
    // Both maps are emptied first and out is filled at the very end, so a failed read leaves out
    // empty and not half filled.
    m_attitude.clear();
    out.clear();
    // No unit is a valid request with an empty result, not an error.
    if (unitCode.isEmpty()) {
        return true;
    }
    if (!cursor.Select(kOverallTable, unitCondition(unitCode), true)) {
        return false;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        _stUnitAttitudeEval row = readOverallRow(cursor);
        // A second row of the same pupil is ignored.
        m_attitude.try_emplace(row.pupilId, std::move(row));
    }
    // Must follow the overall rows, because it looks up its pupils in m_attitude.
    if (!ReadItemValues(cursor, unitCode)) {
        return false;
    }
    out = m_attitude;
    return true;
}

// Adds to the pupils already in m_attitude and creates none: an item row of a pupil without an
// overall row is passed over. The items keep the order in which the cursor delivers them.
bool CDbEvaluationSetting::ReadItemValues(store::XmlTableCursor& cursor, const QString& unitCode) {
    if (!cursor.Select(kItemValueTable, unitCondition(unitCode), true)) {
        return false;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const auto pupil = m_attitude.find(cursor.GetIntAt(kItemPupilIdAt));
        if (pupil != m_attitude.end()) {
            pupil->second.items.push_back(readItemValue(cursor));
        }
    }
    return true;
}

// Works like ReadUnitAttitude for several units but fills out directly and leaves m_attitude
// alone. A unit without overall rows gets no entry: asked for units X and Y with rows for X alone,
// out holds just X. After a false return out may be partly filled.
bool CDbEvaluationSetting::ReadUnitsAttitude(store::XmlTableCursor& cursor, const QSet<QString>& unitCodes,
                                             std::map<QString, UnitAttitudeMap>& out) {
    out.clear();
    if (unitCodes.isEmpty()) {
        return true;
    }
    // Each table once, its rows sorted to their units here: a selection per unit would walk the tables as often.
    const auto unitOfRow = [&]() -> UnitAttitudeMap* {
        // Indexing out creates the unit's map at its first overall row; rows of units not asked
        // for yield null before that happens.
        const std::optional<QString> unit = cursor.GetAttribute(kUnitCodeField);
        return unit && unitCodes.contains(*unit) ? &out[*unit] : nullptr;
    };
    if (!cursor.Select(kOverallTable, {}, true)) {
        return false;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        if (UnitAttitudeMap* rows = unitOfRow()) {
            _stUnitAttitudeEval row = readOverallRow(cursor);
            rows->try_emplace(row.pupilId, std::move(row));
        }
    }
    if (!cursor.Select(kItemValueTable, {}, true)) {
        return false;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const std::optional<QString> unit = cursor.GetAttribute(kUnitCodeField);
        // A lookup and not an index, so an item row cannot add a unit. Units not asked for are
        // missing from out already, so unitCodes need not be checked again.
        const auto rows = unit ? out.find(*unit) : out.end();
        if (rows == out.end()) {
            continue;
        }
        const auto pupil = rows->second.find(cursor.GetIntAt(kItemPupilIdAt));
        if (pupil != rows->second.end()) {
            pupil->second.items.push_back(readItemValue(cursor));
        }
    }
    return true;
}

// Replaces the stored rows of the listed pupils; pupils not in the list keep theirs. With an empty
// list nothing is deleted or inserted, but the unit's entered flag is still worked out again and
// saved.
bool CDbEvaluationSetting::SaveUnitAttitude(const std::vector<_stUnitAttitudeEval>& rows, const QString& unitCode,
                                            classdata::SaveTo to) {
    store::XmlTableCursor cursor;
    openClassXml(cursor);
    platform::notices::reportProgress(kStepOpened);
    // Looked up once, before the change begins, and put on the new rows as an attribute.
    const QString subjectCode = QString::number(classdata::GetUnitSubjectCode(cursor.GetArchivePath(), unitCode));
    const QString replaced = rows.empty() ? QString() : pupilRowsCondition(unitCode, rows);
    const QString replacedItems = rows.empty() ? QString() : pupilItemRowsCondition(unitCode, rows);
    // Gathers the result of the steps. The call stands left of && so that it still runs after an
    // earlier step has failed.
    bool written = true;

    // Created before the first deletion, so that deletions, insertions and the flag update share
    // one result in SaveWritten.
    store::DocumentChange change(cursor.GetArchivePath(), cursor.GetXmlName());
    if (!replacedItems.isEmpty()) {
        // The pupils may have had no rows yet.
        written = cursor.DeleteRows(kItemValueTable, replacedItems) && written;
    }
    platform::notices::reportProgress(kStepItemsDeleted);
    for (const _stUnitAttitudeEval& row : rows) {
        for (const _stAttitudeItemValue& value : row.items) {
            // Fields go in by position: readItemValue expects the mark first and the entered flags
            // last, so a field added in between would shift what it reads.
            cursor.AddField(kMarkField, value.mark);
            cursor.AddFieldInt(kPupilIdField, row.pupilId);
            cursor.AddField(kUnitCodeField, unitCode);
            cursor.AddFieldInt(kItemCodeField, value.itemCode);
            cursor.AddFieldInt(kNumberField, value.number);
            cursor.AddFieldBool(kMarkEnteredField, value.markEntered);
            cursor.AddFieldBool(kNumberEnteredField, value.numberEntered);
            // Repeats the keys as attributes, which the deletion and selection conditions match;
            // without them a later save would not find these rows to replace.
            cursor.AddAttributeInt(kPupilIdField, row.pupilId);
            cursor.AddAttribute(kUnitCodeField, unitCode);
            cursor.AddAttributeInt(kItemCodeField, value.itemCode);
            cursor.AddAttribute(kSubjectCodeField, subjectCode);
            cursor.AddRow();
        }
    }
    // Pupils may come without items, and when none has an item no row was added and there is
    // nothing to insert.
    const bool anyItem = std::any_of(rows.begin(), rows.end(), [](const auto& r) { return !r.items.empty(); });
    if (anyItem) {
        written = cursor.InsertRows({}, {}, kItemValueTable) && written;
    }
    platform::notices::reportProgress(kStepItemsWritten);

    if (!rows.empty()) {
        written = cursor.DeleteRows(kOverallTable, replaced) && written;
    }
    platform::notices::reportProgress(kStepOverallDeleted);
    for (const _stUnitAttitudeEval& row : rows) {
        // Cut once, so that the field and the attribute hold the same text.
        const QString mark = platform::text::cutCharacters(row.overallMark, kOverallMarkLength);
        cursor.AddFieldInt(kPupilIdField, row.pupilId);
        cursor.AddField(kUnitCodeField, unitCode);
        cursor.AddField(kOverallMarkField, mark);
        cursor.AddFieldInt(kOverallNumberField, row.overallNumber);
        cursor.AddFieldBool(kOverallMarkEnteredField, row.overallMarkEntered);
        cursor.AddFieldBool(kOverallNumberEnteredField, row.overallNumberEntered);
        cursor.AddFieldBool(kLockField, row.locked);
        cursor.AddFieldBool(kAbsentField, row.absent);
        cursor.AddAttributeInt(kPupilIdField, row.pupilId);
        cursor.AddAttribute(kUnitCodeField, unitCode);
        // UpdateAttitudeInputFlag selects on this attribute, not on the field.
        cursor.AddAttribute(kOverallMarkField, mark);
        cursor.AddAttribute(kSubjectCodeField, subjectCode);
        cursor.AddRow();
    }
    if (!rows.empty()) {
        written = cursor.InsertRows({}, {}, kOverallTable) && written;
    }
    platform::notices::reportProgress(kStepOverallWritten);

    bool entered = false;
    // Comes after the overall rows are inserted, because the flag is derived from the marks in
    // that table.
    written = UpdateAttitudeInputFlag(cursor, unitCode, entered) && written;
    const bool saved = classdata::SaveWritten(change, written, to);
    cursor.Close();
    // The units in memory take the flag after a successful save, so they do not run ahead of the
    // document.
    if (saved) {
        for (const auto& u : context()->units().AllUnits()) {
            if (u->unitCode == unitCode) {
                u->attitudeEntered = entered;
            }
        }
    }
    // Reported after a failed save too; the return value tells the outcome.
    platform::notices::reportProgress(kStepSaved);
    return saved;
}

// Sets the unit's flag when at least one active pupil has an overall mark that is neither empty
// nor a single blank. If the one marked row belongs to pupil 7 and the roster no longer lists 7 as
// active, the flag becomes false. The caller gets the value through entered to update its units in
// memory.
bool CDbEvaluationSetting::UpdateAttitudeInputFlag(store::XmlTableCursor& cursor, const QString& unitCode,
                                                   bool& entered) {
    classcontext::CClassContext* ctx = context();
    if (!ctx) {
        return false;
    }
    std::set<int> active;
    for (const classcontext::_stPupilInfo* pupil : ctx->roster().ActivePupils()) {
        active.insert(pupil->pupilId);
    }
    const QString mark = kOverallMarkField;
    // In XPath a comparison with a missing attribute is false even for !=, so rows without the
    // mark attribute are left out as well.
    const QString markedRows = u'[' + attributeEquals(kUnitCodeField, unitCode) + u" and @"_qs + mark + u"!="_qs +
                               platform::xml::xpathLiteral(QString()) + u" and @"_qs + mark + u"!="_qs +
                               platform::xml::xpathLiteral(u" "_qs) + u']';
    entered = false;
    if (!cursor.Select(kOverallTable, markedRows, true)) {
        return false;
    }
    // One hit settles the answer, so the loop stops there.
    for (; cursor.HasRow() && !entered; cursor.MoveNext()) {
        entered = active.contains(cursor.GetIntAt(kOverallPupilIdAt));
    }
    // A unit the class no longer has keeps nothing to write.
    const QString unit = unitCondition(unitCode);
    return !cursor.Exists(kUnitTable, unit) || cursor.UpdateBool(kAttitudeEnteredField, entered, kUnitTable, unit);
}

// ---- lock rows

bool CDbEvaluationSetting::LoadUnitLocks(int subjectCode, std::vector<_stUnitLockState>& out) {
    m_locks.clear();
    out.clear();
    store::XmlTableCursor cursor;
    openClassXml(cursor);
    const QString usedUnits =
        attributeCondition(kSubjectCodeField, subjectCode) + attributeCondition(kUnitUsedField, 1);
    if (cursor.Select(kUnitTable, usedUnits)) {
        cursor.Sort({kUnitOrderField});
        for (; cursor.HasRow(); cursor.MoveNext()) {
            _stUnitLockState lock;
            lock.unitCode =
                platform::text::cutCharacters(cursor.GetString(kUnitCodeField), store::classxml::kUnitCodeLength);
            lock.unitName =
                platform::text::cutCharacters(cursor.GetString(kUnitNameField), store::classxml::kUnitNameLength);
            lock.scoreLocked = cursor.GetBool(kScoreLockField);
            lock.attitudeLocked = cursor.GetBool(kAttitudeLockField);
            m_locks.push_back(std::move(lock));
        }
    }
    cursor.Close();
    out = m_locks;
    return true;
}

// The map's key plays no part in the save: a row finds its unit by subject and unit code, so the
// order of the grid does not matter here.
bool CDbEvaluationSetting::SaveUnitLocks(const std::map<int, _stUnitLockState>& rows, int subjectCode) {
    store::XmlTableCursor cursor;
    openClassXml(cursor);
    bool written = true;
    store::DocumentChange change(cursor.GetArchivePath(), cursor.GetXmlName());
    for (const auto& [gridRow, lock] : rows) {
        const QString unit = attributeCondition(kSubjectCodeField, subjectCode) + unitCondition(lock.unitCode);
        // A unit that has gone from the class is passed over and does not make the save fail.
        if (!cursor.Exists(kUnitTable, unit)) {
            continue;
        }
        // Both flags are written for each unit found, whether or not they changed.
        written = cursor.UpdateBool(kScoreLockField, lock.scoreLocked, kUnitTable, unit) && written;
        written = cursor.UpdateBool(kAttitudeLockField, lock.attitudeLocked, kUnitTable, unit) && written;
    }
    const bool saved = classdata::SaveWritten(change, written);
    cursor.Close();
    return saved;
}

// Finds the unit by its code alone, without the subject. An unknown unit writes nothing and is not
// counted as a failure. m_locks is not touched, so it shows the new state after the next
// LoadUnitLocks.
bool CDbEvaluationSetting::SetAttitudeLock(const QString& unitCode, bool locked) {
    store::XmlTableCursor cursor;
    openClassXml(cursor);
    const QString unit = unitCondition(unitCode);
    bool written = true;
    store::DocumentChange change(cursor.GetArchivePath(), cursor.GetXmlName());
    if (cursor.Exists(kUnitTable, unit)) {
        written = cursor.UpdateBool(kAttitudeLockField, locked, kUnitTable, unit);
    }
    const bool saved = classdata::SaveWritten(change, written);
    cursor.Close();
    return saved;
}

// ---- marks

int EvaluationItemValue(const QString& mark, const classdata::EvaluationThresholds& t,
                        classdata::EvaluationSteps steps) {
    // An A has a fixed number that does not depend on the thresholds or steps; other marks are
    // worked out from both.
    return mark == u"A" ? classdata::kMarkANumber : classdata::EvaluationMarkValue(mark, t, steps);
}

QString EvaluationItemMark(int number, const classdata::EvaluationThresholds& t, classdata::EvaluationSteps steps) {
    // The value for no number is caught first, so that it is not graded against the thresholds as
    // if it were a score.
    return number == classdata::kNoNumber ? QString() : classdata::EvaluationMarkFor(number, t, steps);
}

}  // namespace evaluation
