#include "classcontext/CClassRoster.h"

#include <algorithm>

namespace classcontext {

void CClassRoster::Clear() {
    m_active.clear();
    m_byPupilId.clear();
    m_byAttendanceNo.clear();
    m_byEntryOrder.clear();
    m_all.clear();
    m_hasActivePupils = false;
}

void CClassRoster::AddPupil(const _stPupilInfo& pupil) {
    // A deque keeps the addresses of the records already added.
    const _stPupilInfo& added = m_all.emplace_back(pupil);
    if (!added.transferred) {
        m_active.push_back(&added);
        m_hasActivePupils = true;
    }
    // The first pupil of a key keeps the index entry, as an insert into an ordered map does.
    m_byPupilId.emplace(added.pupilId, &added);
    m_byEntryOrder.emplace(added.entryOrder, &added);
    // A number given again after a transfer belongs to the pupil in the class now, whichever the file lists first.
    const auto [number, inserted] = m_byAttendanceNo.emplace(added.attendanceNo, &added);
    if (!inserted && number->second->transferred && !added.transferred) {
        number->second = &added;
    }
}

const _stPupilInfo& CClassRoster::find(const std::map<int, const _stPupilInfo*>& index, int key) const {
    const auto it = index.find(key);
    return it == index.end() ? m_blank : *it->second;
}

bool CClassRoster::IsCarried(int pupilId) const {
    return std::any_of(m_active.begin(), m_active.end(), [pupilId](const _stPupilInfo* pupil) {
        return pupil->pupilId == pupilId && pupil->attendanceNo >= kFirstCarriedNumber &&
               pupil->attendanceNo <= kLastCarriedNumber;
    });
}

std::vector<const _stPupilInfo*> CClassRoster::ActiveInNumberOrder() const {
    std::vector<const _stPupilInfo*> pupils = m_active;
    std::stable_sort(pupils.begin(), pupils.end(),
                     [](const _stPupilInfo* a, const _stPupilInfo* b) { return a->attendanceNo < b->attendanceNo; });
    return pupils;
}

const _stPupilInfo& CClassRoster::FindByPupilId(int pupilId) const {
    return find(m_byPupilId, pupilId);
}

const _stPupilInfo& CClassRoster::FindByAttendanceNo(int attendanceNo) const {
    return find(m_byAttendanceNo, attendanceNo);
}

const _stPupilInfo& CClassRoster::FindByEntryOrder(int entryOrder) const {
    return find(m_byEntryOrder, entryOrder);
}

}  // namespace classcontext
