#pragma once

#include "classcontext/ClassRecords.h"
#include "classdata/CDbBase.h"

#include <QString>

#include <set>
#include <vector>

namespace classdata {

// The roster table 名簿 of the open class: read in document order (pupils removed from the roster, whose
// 得点入力順 is empty, left out) and written back with new identifiers for new pupils, after which the units' entry
// flags are derived again from the scores and evaluations of the pupils still in the class.
class CDbNameList : public CDbBase {
public:
    explicit CDbNameList(classcontext::CClassContext* context = nullptr);

    // The number of pupils read; -1 when "class.xml" cannot be read.
    int Load();
    // Reads the selected rows of the cursor into the pupil list; the number read.
    int ReadRows();
    // Writes the roster in the list's order. Pupils with identifier -1 get the next free identifiers, written into
    // their records once the save landed. False when the document could not be read, a write failed (nothing is
    // saved then) or it was not saved: nothing of it stays in the loaded document, and the new pupils keep -1 for
    // the next try.
    [[nodiscard]] bool Save(std::vector<classcontext::_stPupilInfo>& pupils);
    // One more than the largest 児童管理番号 of 名簿; 0 for an empty table.
    int NextChildId();
    // The pupils of the roster, in their entry order, that Save would take out of it with this list: each one the list
    // does not hold by his 児童管理番号, with his name as saved. Whoever saves asks before letting them go. Reads the
    // roster again (pupils() too); empty when "class.xml" cannot be read.
    std::vector<classcontext::_stPupilInfo> Leaving(const std::vector<classcontext::_stPupilInfo>& pupils);

    const std::vector<classcontext::_stPupilInfo>& pupils() const { return m_pupils; }

private:
    // The units' entry flags from the scores and evaluations of the pupils still in the class; false when a write
    // failed.
    bool rederiveUnitEntryFlags(const std::vector<classcontext::_stPupilInfo>& pupils, int& progress);
    // The units of which the table holds a row matching the condition for one of the pupils (by 児童管理番号).
    std::set<QString> unitsWithEntries(const QString& table, const QString& condition, const std::set<QString>& pupils);

    std::vector<classcontext::_stPupilInfo> m_pupils;
};

inline constexpr char16_t kSavingRosterText[] = u"名簿を保存しています...";

}  // namespace classdata
