#pragma once

#include "accounts/ClassInfo.h"
#include "accounts/ContactSheet.h"
#include "accounts/VersionCheck.h"
#include "app/LoginScreen.h"
#include "controls/CExButton.h"
#include "controls/CExImageButton.h"
#include "controls/CExStatic.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"

#include <QFont>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace accounts {

class CContactSheetPrinter;

class CDbClassList;

// The first screen of the program and the one every logout returns to: the classes of the data folder, one row
// each, and the login to the chosen one with its password, which opens the class and brings up the main menu. It
// also carries the entrances to what happens outside a class (accounts, classes, data folder, version) and leaving
// the program. Its mode (normal, administrator, special-subject teacher) is the settings' and decides which
// entrances are shown, whether a password is asked and which classes are listed.
class CLoginBase : public platform::ui::Dialog, public app::LoginScreen {
public:
    // Without a version check none runs.
    explicit CLoginBase(QWidget* parent = nullptr, std::unique_ptr<VersionCheck> versionCheck = nullptr);
    ~CLoginBase() override;

    void ResetLogin() override;
    void RefreshClassList() override;
    void ShowModeButtons();

    void OnLogin();
    void OnExit();
    void OnAddClass();
    void OnVersionInfo();
    void OnSupportButton();
    void OnAutoNewClass();
    void OnDeleteClass();
    void OnRestoreClass();
    void OnChangeDataFolder();
    void OnReadClassFolders();
    void OnAdminLogin();
    void OnAdminLogout();
    void OnAdminRegister();
    void OnAdminSettings();
    void OnSpecialSubjectSettings();
    void OnSpecialLogin();
    void OnSpecialLogout();
    void OnSpecialTeacherSettings();
    // The year comparison's dialog, run modally once the data folder is usable.
    void OnYearComparisonButton();
    // The year-comparison dialog's output: this year's workbook of every listed class, told when written.
    void OutputYearComparison();
    // The grid's context command: prints the support contact sheet of the chosen class, without logging in.
    void OnPrintContactSheet();
    // Null when the program installed no contact sheet.
    CContactSheetPrinter* contactSheet() const { return m_contactSheet.get(); }

    // The listed classes, in row order; the class list service owns them.
    const ClassRecords& listedClasses() const { return m_classes; }
    controls::CExGrid& classGrid() { return m_grid; }
    // The class of the current row; null without one.
    _stClassInfo* selectedClass() const;

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    // Enter presses the push button in focus and logs in anywhere else (the screen's filter decides it); Esc does
    // nothing on a screen.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setUpButtons();
    void setUpLabels();
    void setUpClassGrid();
    void closeUnbuiltEntrances();
    void showUpdateNotices();
    void applyModeColours();
    // Tells about the class archives the list could not read and has not told about yet.
    void tellUnreadableClasses();
    void ShowSelectedClass();
    bool OpenSelectedClass(const _stClassInfo& record);
    // After a wrong password: says so and, when the class has a secret question, offers to set a new password.
    void refuseWrongPassword(const _stClassInfo& record);
    bool isAdminRegistered() const;
    // Removes the class's archive, its local copy and, when the class makes them, its automatic backups; false,
    // after telling why, when the archive was left as it was.
    bool deleteClassFiles(const _stClassInfo& record);
    // After an account dialog could not write the accounts, before the mode is left.
    void tellAccountsNotWritten();

    std::map<int, std::unique_ptr<controls::CExButton>> m_buttons;
    controls::CExStatic m_classLabel;
    controls::CExStatic m_teacherLabel;
    controls::CExStatic m_notice1;
    controls::CExStatic m_notice2;
    controls::CExStatic m_adminLabel;
    controls::CExStatic m_specialLabel;
    controls::CExImageButton m_supportButton;
    controls::CExGrid m_grid;
    CDbClassList* m_classList = nullptr;
    QFont m_noticeFont;
    ClassRecords m_classes;
    // The rows of the class archives the list could not read (normal mode), listed with the classes.
    std::vector<std::unique_ptr<_stClassInfo>> m_unreadableRows;
    bool m_externalWork = false;
    // The screen has come up: what the class list finds is told from now on.
    bool m_started = false;
    // The database file of the chosen class, as the status bar shows it.
    QString m_databaseText;
    std::unique_ptr<VersionCheck> m_versionCheck;
    std::unique_ptr<CContactSheetPrinter> m_contactSheet;
};

}  // namespace accounts
