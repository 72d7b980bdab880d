#pragma once

#include "classcontext/ClassRecords.h"

#include <deque>
#include <map>
#include <vector>

namespace classcontext {

// The pupils of the open class: every pupil in load order (名簿 by 得点入力順), the active ones (not transferred
// out) in the same order, and indexes by 児童管理番号, 出席番号 and 得点入力順. Lookups of a key that is not there
// give the blank record (all zero), never null. Of pupils sharing a key the first in load order is indexed, except
// that a 出席番号 goes to an active pupil before one transferred out.
class CClassRoster {
public:
    CClassRoster() = default;
    CClassRoster(const CClassRoster&) = delete;
    CClassRoster& operator=(const CClassRoster&) = delete;

    void Clear();
    void AddPupil(const _stPupilInfo& pupil);

    const _stPupilInfo& FindByPupilId(int pupilId) const;
    const _stPupilInfo& FindByAttendanceNo(int attendanceNo) const;
    const _stPupilInfo& FindByEntryOrder(int entryOrder) const;
    const _stPupilInfo& blank() const { return m_blank; }

    const std::deque<_stPupilInfo>& AllPupils() const { return m_all; }
    // Shared by every screen: a screen that needs another order sorts a copy.
    const std::vector<const _stPupilInfo*>& ActivePupils() const { return m_active; }
    // The active pupils in 出席番号 order, pupils sharing a number (a class file edited by hand) in load order: a
    // list made from the number index would leave all but one of them out.
    std::vector<const _stPupilInfo*> ActiveInNumberOrder() const;
    bool HasActivePupils() const { return m_hasActivePupils; }
    // The pupil is one a per-pupil output carries: one of ActivePupils() numbered kFirstCarriedNumber to
    // kLastCarriedNumber (the pages of those outputs), so his own items count for what the outputs offer.
    bool IsCarried(int pupilId) const;
    static constexpr int kFirstCarriedNumber = 1;
    static constexpr int kLastCarriedNumber = 99;

    // Pupils by attendance number, transferred ones included where no active pupil has the number.
    const std::map<int, const _stPupilInfo*>& ByAttendanceNo() const { return m_byAttendanceNo; }

private:
    const _stPupilInfo& find(const std::map<int, const _stPupilInfo*>& index, int key) const;

    _stPupilInfo m_blank;
    std::deque<_stPupilInfo> m_all;
    std::vector<const _stPupilInfo*> m_active;
    std::map<int, const _stPupilInfo*> m_byPupilId;
    std::map<int, const _stPupilInfo*> m_byAttendanceNo;
    std::map<int, const _stPupilInfo*> m_byEntryOrder;
    bool m_hasActivePupils = false;
};

}  // namespace classcontext
