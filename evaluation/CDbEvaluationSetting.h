#pragma once

#include "classdata/EvaluationMarks.h"
#include "classdata/SaveWritten.h"
#include "evaluation/AttitudeRecords.h"

#include <QSet>
#include <QString>

#include <map>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}
namespace store {
class XmlTableCursor;
}

namespace evaluation {

// The evaluation-setting service of the open class: the attitude evaluations of a unit (単元別関意態 and
// 単元別関意態総評価 of "class.xml") and the lock flags of a subject's units. The main frame owns one for the whole
// run; it holds at most one unit's rows and one subject's lock rows, each load replacing the last. Callers get
// copies. Every operation opens a cursor of its own on the class's "class.xml" unless it is given one, and throws
// store::CExceptionAppDb when it cannot be read.
class CDbEvaluationSetting {
public:
    // Works on the class the context holds (by default the main frame's).
    explicit CDbEvaluationSetting(classcontext::CClassContext* context = nullptr);
    CDbEvaluationSetting(const CDbEvaluationSetting&) = delete;
    CDbEvaluationSetting& operator=(const CDbEvaluationSetting&) = delete;

    // The unit's rows by 児童管理番号 into `out`.
    bool LoadUnitAttitude(UnitAttitudeMap& out, const QString& unitCode);
    // The same on an open cursor. `out` is emptied first; an empty unit code reads nothing.
    bool ReadUnitAttitude(store::XmlTableCursor& cursor, const QString& unitCode, UnitAttitudeMap& out);
    // Attaches the unit's item values to the rows read, in document order; items of pupils without an overall row
    // are left out.
    bool ReadItemValues(store::XmlTableCursor& cursor, const QString& unitCode);
    // The rows of several units as ReadUnitAttitude reads each, by unit code (a unit without rows has none), in one
    // pass over each table. The rows kept for the screens stay as they were.
    bool ReadUnitsAttitude(store::XmlTableCursor& cursor, const QSet<QString>& unitCodes,
                           std::map<QString, UnitAttitudeMap>& out);

    // Writes the rows of the listed pupils for the unit, one overall row per pupil and one item row per pupil and
    // item, replacing what those pupils had of those items; rows of other pupils (transferred out since) and of
    // items set aside stay. Re-derives the
    // unit's 関意態入力フラグ and saves. True when the document was saved; otherwise nothing of it stays in the loaded
    // document.
    [[nodiscard]] bool SaveUnitAttitude(const std::vector<_stUnitAttitudeEval>& rows, const QString& unitCode,
                                        classdata::SaveTo to = classdata::SaveTo::Archive);
    // 関意態入力フラグ of the unit in the document, and in `entered` for the class context: set when an active pupil
    // has an overall mark (neither empty nor a blank). Not saved.
    [[nodiscard]] bool UpdateAttitudeInputFlag(store::XmlTableCursor& cursor, const QString& unitCode, bool& entered);

    // The subject's used units in 実施順 order with their two lock flags.
    bool LoadUnitLocks(int subjectCode, std::vector<_stUnitLockState>& out);
    // Writes both lock flags of the given units (by the lock editor's row) that the subject still has, and saves
    // once. True when the document was saved; otherwise nothing of it stays in the loaded document.
    [[nodiscard]] bool SaveUnitLocks(const std::map<int, _stUnitLockState>& rows, int subjectCode);
    // Writes one unit's 関意態ロックフラグ and saves. True when the document was saved.
    [[nodiscard]] bool SetAttitudeLock(const QString& unitCode, bool locked);

    const UnitAttitudeMap& attitudeRows() const { return m_attitude; }
    const std::vector<_stUnitLockState>& lockRows() const { return m_locks; }

private:
    classcontext::CClassContext* context() const;
    // Opens "class.xml" of the class; store::CExceptionAppDb when it cannot be read.
    void openClassXml(store::XmlTableCursor& cursor) const;

    classcontext::CClassContext* m_context;
    UnitAttitudeMap m_attitude;
    std::vector<_stUnitLockState> m_locks;
};

// The number of a mark for averaging: 100 for A, otherwise the mark's number by the B, C and D thresholds; -1 for a
// text that is no mark.
int EvaluationItemValue(const QString& mark, const classdata::EvaluationThresholds& t,
                        classdata::EvaluationSteps steps);
// The mark of a number by the thresholds; empty for -1.
QString EvaluationItemMark(int number, const classdata::EvaluationThresholds& t, classdata::EvaluationSteps steps);

}  // namespace evaluation
