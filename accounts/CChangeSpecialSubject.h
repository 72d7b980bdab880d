#pragma once

#include "accounts/AccountDialog.h"
#include "accounts/SubjectTeachers.h"
#include "controls/CExButton.h"
#include "controls/grid/CExGrid.h"

#include <QString>

#include <map>

namespace accounts {

// "専科の設定": the administrator keeps the special-subject teachers and what each teaches: the teachers on the
// left, the chosen teacher's subjects and classes on the right. Teachers are registered, changed and deleted,
// assignments added and removed, and the teachers the classes name brought back into the accounts; every change
// is written at once. Ends with 2 when closed and 3 when a document could not be read or written; Enter and Escape
// do nothing.
class CChangeSpecialSubject : public AccountDialog {
public:
    // The classes of the login screen (borrowed; they must outlive the dialog).
    explicit CChangeSpecialSubject(ClassRecords classes, QWidget* parent = nullptr);

    void FillTeacherList();
    void FillAssignmentList(int teacherRow);
    void OnRecheck();
    void OnAddTeacher();
    void OnChangeTeacher();
    void OnDeleteTeacher();
    void OnAddAssignment();
    void OnDeleteAssignment();

    const TeacherAssignments& teachers() const { return m_teachers; }
    controls::CExGrid& teacherGrid() { return m_teacherGrid; }
    controls::CExGrid& assignmentGrid() { return m_assignmentGrid; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnCellSelected();
    void OnCellDeselected();
    // The teacher at the teacher list's current row; end() without one.
    TeacherAssignments::iterator currentTeacher();
    void enableTeacherButtons(bool enable);
    void failed() { endDialog(kAccountNotWritten); }
    void toFront();

    ClassRecords m_classes;
    TeacherAssignments m_teachers;
    int m_teacherRow = -1;
    controls::CExButton m_recheckButton;
    controls::CExButton m_addTeacherButton;
    controls::CExButton m_deleteTeacherButton;
    controls::CExButton m_changeTeacherButton;
    controls::CExButton m_addAssignmentButton;
    controls::CExButton m_deleteAssignmentButton;
    controls::CExButton m_closeButton;
    controls::CExGrid m_assignmentGrid;
    controls::CExGrid m_teacherGrid;
    std::map<int, QString> m_subjectNames;
};

}  // namespace accounts
