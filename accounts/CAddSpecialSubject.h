#pragma once

#include "accounts/AccountDialog.h"
#include "accounts/SubjectTeachers.h"
#include "controls/CExButton.h"
#include "controls/grid/CExGrid.h"

#include <QString>

#include <map>

namespace accounts {

// "専科の設定 - 担当科目・クラスの設定 -": gives a special-subject teacher one subject in several classes. The user
// picks a subject on the left, then any number of the classes whose class teacher still has it on the right, and
// applies. Ends with 1 when applied (the teacher's subject map has the classes), 3 when a class could not be
// written, 2 when cancelled.
class CAddSpecialSubject : public AccountDialog {
public:
    // The teacher's map and the classes are the caller's and must outlive the dialog.
    CAddSpecialSubject(std::map<int, QString> subjectNames, std::map<int, ClassRecords>& teacherSubjects,
                       const ClassRecords& classes, const QString& teacherName, QWidget* parent = nullptr);

    void OnApply();

    controls::CExGrid& subjectGrid() { return m_subjectGrid; }
    controls::CExGrid& classGrid() { return m_classGrid; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FillLists();
    // True, after naming it to the user, when the archive inflates past the bounds of every extraction.
    bool refusedPastBounds(const QString& archive);
    void FillClassList();
    int subjectAt(int row) const;
    void enableApply();

    controls::CExButton m_applyButton;
    controls::CExButton m_cancelButton;
    controls::CExGrid m_subjectGrid;
    controls::CExGrid m_classGrid;
    std::map<int, QString> m_subjectNames;
    std::map<int, ClassRecords> m_available;
    int m_subjectRow = -1;
    std::map<int, ClassRecords>& m_teacherSubjects;
    const ClassRecords& m_classes;
    QString m_teacherName;
};

}  // namespace accounts
