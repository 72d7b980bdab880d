#pragma once

#include "accounts/CNewAdminBase.h"
#include "accounts/SubjectTeachers.h"

namespace accounts {

// "専科の先生の登録": the administrator's registration for a new special-subject teacher, whose name must not be
// registered yet. Ends with 1 when registered (the name then stands in the caller's map with no subject), 3 when
// the configuration could not be written, 2 when cancelled.
class CNewSpecialSubject : public CNewAdminBase {
public:
    // The map is the caller's and must outlive the dialog.
    explicit CNewSpecialSubject(TeacherAssignments& teachers, QWidget* parent = nullptr);

    void OnRegister() override;

protected:
    bool onInitDialog() override;

private:
    TeacherAssignments& m_teachers;
};

}  // namespace accounts
