#include "evaluation/CDbEvaluationSetting.h"

#include "app/CClassContext.h"
#include "classdata/ClassArchiveQueries.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SaveWritten.h"
#include "evaluation/AttitudeTables.h"
#include "platform/notices/Progress.h"
#include "platform/xml/XPathText.h"
#include "store/StoreNames.h"
#include "store/XmlTableCursor.h"

#include <QStringList>

#include <algorithm>
#include <set>

namespace evaluation {

namespace {

using platform::xml::attributeCondition;
using platform::xml::attributeEquals;

QString text(const char16_t* name) {
    return QString::fromUtf16(name);
}

// The steps of a save of the attitude evaluations.
using platform::notices::ProgressStep;
constexpr char16_t kSavingText[] = u"保存中...";
constexpr ProgressStep kStepOpened{20, kSavingText};
constexpr ProgressStep kStepItemsDeleted{30, kSavingText};
constexpr ProgressStep kStepItemsWritten{40, kSavingText};
constexpr ProgressStep kStepOverallDeleted{50, kSavingText};
constexpr ProgressStep kStepOverallWritten{70, kSavingText};
constexpr ProgressStep kStepSaved{100, kSavingText};

QString unitCondition(const QString& unitCode) {
    return attributeCondition(text(kUnitCodeField), unitCode);
}

// The unit's rows of the listed pupils: [@単元コード="u" and (@児童管理番号="1" or ...)].
QString pupilRowsCondition(const QString& unitCode, const std::vector<_stUnitAttitudeEval>& rows) {
    QStringList pupils;
    for (const _stUnitAttitudeEval& row : rows) {
        pupils << attributeEquals(text(kPupilIdField), row.pupilId);
    }
    return u'[' + attributeEquals(text(kUnitCodeField), unitCode) + u" and ("_qs + pupils.join(u" or "_qs) + u")]"_qs;
}

}  // namespace

CDbEvaluationSetting::CDbEvaluationSetting(app::CClassContext* context) : m_context(context) {}

app::CClassContext* CDbEvaluationSetting::context() const {
    return m_context ? m_context : store::OpenClassContext();
}

bool CDbEvaluationSetting::openClassXml(store::XmlTableCursor& cursor) const {
    const app::CClassContext* ctx = context();
    if (!ctx || !store::OpenDocument(cursor, ctx->archivePath(), text(store::kClassXml))) {
        store::LogoutAfterMessage(text(store::kXmlMissingLogoutMessage));
        return false;
    }
    return true;
}

// ---- attitude rows

bool CDbEvaluationSetting::LoadUnitAttitude(UnitAttitudeMap& out, const QString& unitCode) {
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor)) {
        out.clear();
        return false;
    }
    return ReadUnitAttitude(cursor, unitCode, out);
}

bool CDbEvaluationSetting::ReadUnitAttitude(store::XmlTableCursor& cursor, const QString& unitCode,
                                            UnitAttitudeMap& out) {
    m_attitude.clear();
    out.clear();
    if (unitCode.isEmpty()) {
        return true;
    }
    if (!cursor.Select(text(kOverallTable), unitCondition(unitCode), true)) {
        return false;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        _stUnitAttitudeEval row;
        row.pupilId = cursor.GetIntAt(kOverallPupilIdAt);
        row.overallMark = cursor.GetStringAt(kOverallMarkAt).left(kOverallMarkLength);
        row.overallNumber = cursor.GetIntAt(kOverallNumberAt);
        row.overallMarkEntered = cursor.GetBoolAt(kOverallMarkEnteredAt);
        row.overallNumberEntered = cursor.GetBoolAt(kOverallNumberEnteredAt);
        row.locked = cursor.GetBoolAt(kOverallLockAt);
        row.absent = cursor.GetBoolAt(kOverallAbsentAt);
        // A second row of the same pupil is ignored.
        m_attitude.try_emplace(row.pupilId, std::move(row));
    }
    if (!ReadItemValues(cursor, unitCode)) {
        return false;
    }
    out = m_attitude;
    return true;
}

bool CDbEvaluationSetting::ReadItemValues(store::XmlTableCursor& cursor, const QString& unitCode) {
    if (!cursor.Select(text(kItemValueTable), unitCondition(unitCode), true)) {
        return false;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const auto pupil = m_attitude.find(cursor.GetIntAt(kItemPupilIdAt));
        if (pupil == m_attitude.end()) {
            continue;
        }
        _stAttitudeItemValue value;
        value.itemCode = cursor.GetIntAt(kItemCodeAt);
        value.mark = cursor.GetStringAt(kItemMarkAt).left(1);
        value.number = cursor.GetIntAt(kItemNumberAt);
        value.markEntered = cursor.GetBoolAt(kItemMarkEnteredAt);
        value.numberEntered = cursor.GetBoolAt(kItemNumberEnteredAt);
        pupil->second.items.push_back(std::move(value));
    }
    return true;
}

bool CDbEvaluationSetting::SaveUnitAttitude(const std::vector<_stUnitAttitudeEval>& rows, const QString& unitCode) {
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor)) {
        return false;
    }
    platform::notices::reportProgress(kStepOpened);
    const QString subjectCode = QString::number(store::GetUnitSubjectCode(cursor.GetArchivePath(), unitCode));
    const QString replaced = rows.empty() ? QString() : pupilRowsCondition(unitCode, rows);
    bool written = true;

    if (!rows.empty()) {
        // An empty selection is no failure: the pupils may have had no rows yet.
        cursor.Delete(text(kItemValueTable), replaced);
    }
    platform::notices::reportProgress(kStepItemsDeleted);
    for (const _stUnitAttitudeEval& row : rows) {
        for (const _stAttitudeItemValue& value : row.items) {
            cursor.AddField(text(kMarkField), value.mark);
            cursor.AddFieldInt(text(kPupilIdField), row.pupilId);
            cursor.AddField(text(kUnitCodeField), unitCode);
            cursor.AddFieldInt(text(kItemCodeField), value.itemCode);
            cursor.AddFieldInt(text(kNumberField), value.number);
            cursor.AddFieldBool(text(kMarkEnteredField), value.markEntered);
            cursor.AddFieldBool(text(kNumberEnteredField), value.numberEntered);
            cursor.AddAttributeInt(text(kPupilIdField), row.pupilId);
            cursor.AddAttribute(text(kUnitCodeField), unitCode);
            cursor.AddAttributeInt(text(kItemCodeField), value.itemCode);
            cursor.AddAttribute(text(kSubjectCodeField), subjectCode);
            cursor.AddRow();
        }
    }
    const bool anyItem = std::any_of(rows.begin(), rows.end(), [](const auto& r) { return !r.items.empty(); });
    if (anyItem) {
        written = cursor.InsertRows({}, {}, text(kItemValueTable)) && written;
    }
    platform::notices::reportProgress(kStepItemsWritten);

    if (!rows.empty()) {
        cursor.Delete(text(kOverallTable), replaced);
    }
    platform::notices::reportProgress(kStepOverallDeleted);
    for (const _stUnitAttitudeEval& row : rows) {
        const QString mark = row.overallMark.left(kOverallMarkLength);
        cursor.AddFieldInt(text(kPupilIdField), row.pupilId);
        cursor.AddField(text(kUnitCodeField), unitCode);
        cursor.AddField(text(kOverallMarkField), mark);
        cursor.AddFieldInt(text(kOverallNumberField), row.overallNumber);
        cursor.AddFieldBool(text(kOverallMarkEnteredField), row.overallMarkEntered);
        cursor.AddFieldBool(text(kOverallNumberEnteredField), row.overallNumberEntered);
        cursor.AddFieldBool(text(kLockField), row.locked);
        cursor.AddFieldBool(text(kAbsentField), row.absent);
        cursor.AddAttributeInt(text(kPupilIdField), row.pupilId);
        cursor.AddAttribute(text(kUnitCodeField), unitCode);
        cursor.AddAttribute(text(kOverallMarkField), mark);
        cursor.AddAttribute(text(kSubjectCodeField), subjectCode);
        cursor.AddRow();
    }
    if (!rows.empty()) {
        written = cursor.InsertRows({}, {}, text(kOverallTable)) && written;
    }
    platform::notices::reportProgress(kStepOverallWritten);

    UpdateAttitudeInputFlag(cursor, unitCode);
    const bool saved = store::SaveWritten(cursor, written);
    cursor.Close();
    platform::notices::reportProgress(kStepSaved);
    return saved;
}

bool CDbEvaluationSetting::UpdateAttitudeInputFlag(store::XmlTableCursor& cursor, const QString& unitCode) {
    app::CClassContext* ctx = context();
    if (!ctx) {
        return false;
    }
    std::set<int> active;
    for (const app::_stPupilInfo* pupil : ctx->roster().ActivePupils()) {
        active.insert(pupil->pupilId);
    }
    const QString mark = text(kOverallMarkField);
    const QString markedRows = u'[' + attributeEquals(text(kUnitCodeField), unitCode) + u" and @"_qs + mark + u"!="_qs +
                               platform::xml::xpathLiteral(QString()) + u" and @"_qs + mark + u"!="_qs +
                               platform::xml::xpathLiteral(u" "_qs) + u']';
    bool entered = false;
    if (!cursor.Select(text(kOverallTable), markedRows, true)) {
        return false;
    }
    for (; cursor.HasRow() && !entered; cursor.MoveNext()) {
        entered = active.contains(cursor.GetIntAt(kOverallPupilIdAt));
    }
    const QString unit = unitCondition(unitCode);
    if (cursor.Exists(text(kUnitTable), unit)) {
        cursor.UpdateBool(text(kAttitudeEnteredField), entered, text(kUnitTable), unit);
    }
    for (const auto& u : ctx->units().AllUnits()) {
        if (u->unitCode == unitCode) {
            u->attitudeEntered = entered;
        }
    }
    return true;
}

// ---- lock rows

bool CDbEvaluationSetting::LoadUnitLocks(int subjectCode, std::vector<_stUnitLockState>& out) {
    m_locks.clear();
    out.clear();
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor)) {
        return false;
    }
    const QString usedUnits =
        attributeCondition(text(kSubjectCodeField), subjectCode) + attributeCondition(text(kUnitUsedField), 1);
    if (cursor.Select(text(kUnitTable), usedUnits)) {
        cursor.Sort({text(kUnitOrderField)});
        for (; cursor.HasRow(); cursor.MoveNext()) {
            _stUnitLockState lock;
            lock.unitCode = cursor.GetString(text(kUnitCodeField)).left(kLockUnitCodeLength);
            lock.unitName = cursor.GetString(text(kUnitNameField)).left(kLockUnitNameLength);
            lock.scoreLocked = cursor.GetBool(text(kScoreLockField));
            lock.attitudeLocked = cursor.GetBool(text(kAttitudeLockField));
            m_locks.push_back(std::move(lock));
        }
    }
    cursor.Close();
    out = m_locks;
    return true;
}

bool CDbEvaluationSetting::SaveUnitLocks(const std::map<int, _stUnitLockState>& rows, int subjectCode) {
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor)) {
        return false;
    }
    bool written = true;
    for (const auto& [gridRow, lock] : rows) {
        const QString unit = attributeCondition(text(kSubjectCodeField), subjectCode) + unitCondition(lock.unitCode);
        if (!cursor.Exists(text(kUnitTable), unit)) {
            continue;
        }
        written = cursor.UpdateBool(text(kScoreLockField), lock.scoreLocked, text(kUnitTable), unit) && written;
        written = cursor.UpdateBool(text(kAttitudeLockField), lock.attitudeLocked, text(kUnitTable), unit) && written;
    }
    const bool saved = store::SaveWritten(cursor, written);
    cursor.Close();
    return saved;
}

bool CDbEvaluationSetting::SetAttitudeLock(const QString& unitCode, bool locked) {
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor)) {
        return false;
    }
    const QString unit = unitCondition(unitCode);
    bool written = true;
    if (cursor.Exists(text(kUnitTable), unit)) {
        written = cursor.UpdateBool(text(kAttitudeLockField), locked, text(kUnitTable), unit);
    }
    const bool saved = store::SaveWritten(cursor, written);
    cursor.Close();
    return saved;
}

// ---- marks

int EvaluationItemValue(const QString& mark, const store::EvaluationThresholds& t, store::EvaluationSteps steps) {
    return mark == u"A" ? store::kMarkANumber : store::EvaluationMarkValue(mark, t, steps);
}

QString EvaluationItemMark(int number, const store::EvaluationThresholds& t, store::EvaluationSteps steps) {
    return number == store::kNoNumber ? QString() : store::EvaluationMarkFor(number, t, steps);
}

}  // namespace evaluation
