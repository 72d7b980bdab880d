#pragma once

#include "accounts/AccountDialog.h"
#include "accounts/ClassInfo.h"
#include "accounts/ContactSheet.h"
#include "controls/CExButton.h"
#include "controls/grid/CExGrid.h"

#include <QString>

#include <set>

namespace accounts {

class CContactSheetPrinter;

// "専科の先生のログイン": the registered special-subject teachers in a list; the teacher picks their row and types
// the password. Ends with 1 after a right password, the teacher's name then being the settings' logged-in teacher
// (the login screen switches to the special-subject mode), and 2 when cancelled; every failure leaves the dialog
// open.
class CLoginSpecialSubject : public AccountDialog {
public:
    // The classes of the login screen: a new password set through the secret question reaches the teacher's rows
    // there too.
    // The contact sheet is the login screen's; without one the list has no command to print it.
    explicit CLoginSpecialSubject(ClassRecords listedClasses = {}, QWidget* parent = nullptr,
                                  CContactSheetPrinter* contactSheet = nullptr);

    void FillTeacherList();
    void OnTeacherRowChanged();
    void OnLogin();
    // The list's context command: the sheet of the teacher of the current row.
    void OnPrintContactSheet();

    controls::CExGrid& teacherGrid() { return m_grid; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void onEnter() override { OnLogin(); }
    void onEscape() override { onCancel(); }
    void paintEvent(QPaintEvent* event) override;

private:
    ClassRecords teacherClasses(const QString& teacherName) const;

    controls::CExButton m_cancelButton;
    controls::CExButton m_loginButton;
    controls::CExGrid m_grid;
    std::set<QString> m_names;
    ClassRecords m_listedClasses;
    CContactSheetPrinter* m_contactSheet = nullptr;
};

}  // namespace accounts
