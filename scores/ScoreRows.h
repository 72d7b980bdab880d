#pragma once

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace classcontext {
class CClassRoster;
class CUnitList;
struct _stPupilInfo;
}  // namespace classcontext

namespace store {
class XmlTableCursor;
}

namespace scores {

// The pupils a score screen lists: those of the roster who have not transferred out, by 得点入力順, then 出席番号,
// then 児童管理番号.
std::vector<const classcontext::_stPupilInfo*> ListedPupils(const classcontext::CClassRoster& roster);

// The 児童管理番号 texts of the 名簿 rows of the pupils the screens list (an entry order, not transferred out), read
// on the cursor: the pupils whose scores make a unit scored. Nothing when the roster cannot be read.
std::optional<std::set<QString>> ListedPupilIds(store::XmlTableCursor& cursor);

// Queues one 単元別得点 row on the cursor: the five fields as child elements and as attributes, in the layout's
// order, then the attribute 教科コード.
void AddScoreRow(store::XmlTableCursor& cursor, int pupilId, const QString& unitCode, int viewpointCode, int rank,
                 int score, int subjectCode);
// Queues one 単元別出欠 row of an absent pupil (欠席フラグ "1"), with the attribute 教科コード.
void AddAbsenceRow(store::XmlTableCursor& cursor, int pupilId, const QString& unitCode, int subjectCode);

// One table's rows replaced in a save: the rows the condition selects go at once; the rows queued afterwards go
// in with one insert.
class RowReplacement {
public:
    RowReplacement(store::XmlTableCursor& cursor, const QString& table, const QString& condition);
    // A row was queued on the cursor.
    void Queued() { m_any = true; }
    // True when the old rows went (or there were none) and the queued rows, if any, went in.
    [[nodiscard]] bool Insert();

private:
    store::XmlTableCursor& m_cursor;
    QString m_table;
    bool m_deleted = false;
    bool m_any = false;
};

// 得点入力フラグ of units as a save computed them, by 単元コード.
using ScoresEntered = std::map<QString, bool>;
// The class context's units take the flags: once the save that wrote them landed, so that the context tells what the
// archive holds.
void ApplyScoresEntered(classcontext::CUnitList& units, const ScoresEntered& flags);

// [@単元コード="a" or @単元コード="b" ...]: rows of any of the units; a condition that matches nothing without units.
QString UnitsCondition(const std::set<QString>& unitCodes);
// [@児童管理番号="1" or ...]: rows of any of the pupils; a condition that matches nothing without pupils.
QString PupilsCondition(const std::set<int>& pupilIds);

}  // namespace scores
