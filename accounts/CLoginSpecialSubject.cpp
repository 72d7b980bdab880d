/*
 * Lets a special-subject teacher choose a name from a grid and log in with a password. The names
 * are read when the dialog comes up, and their order is the order of the grid's rows, so a row
 * number leads back to a name. Choosing a row copies the name to the display, and the login takes
 * it from there, not from the grid. A successful login leaves the teacher's name in the
 * configuration and ends with kAccountDialogDone; the caller then switches the mode.
 */
#include "accounts/CLoginSpecialSubject.h"
#include "accounts/CContactSheetPrinter.h"

#include "accounts/ContactSheetData.h"

#include "accounts/AccountData.h"
#include "accounts/AccountLists.h"
#include "accounts/AccountLogin.h"
#include "accounts/AccountLoginIds.h"
#include "accounts/ContactSheetData.h"
#include "accounts/LoginSteps.h"
#include "accounts/SubjectTeachers.h"
#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "classdata/SecretChecks.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "controls/grid/GridMessages.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Notifications.h"

#include <QLineEdit>
#include <QPainter>

#include <iterator>

namespace accounts {

using namespace accountlogin;

namespace {

constexpr int kTeacherGridStyle = controls::kGridBanded | controls::kGridHorizontalWrap |
                                  controls::kGridCurrentCellNotices | controls::kGridNoSelectAll;

}  // namespace

// The class list is the dialog's own copy of the container. The contact sheet stays with the
// caller, has to outlive the dialog and may be null.
CLoginSpecialSubject::CLoginSpecialSubject(ClassRecords listedClasses, QWidget* parent,
                                           CContactSheetPrinter* contactSheet)
    : AccountDialog(kSpecialLoginDialog, parent),
      m_listedClasses(std::move(listedClasses)),
      m_contactSheet(contactSheet) {}

bool CLoginSpecialSubject::onInitDialog() {
    m_cancelButton.SubclassDlgItem(kSpecialCancelButton, this);
    m_loginButton.SubclassDlgItem(accountlogin::kSpecialLoginButton, this);
    app::ApplyControlFonts(*this, {{kSpecialGroup, app::kBoldDialogFont},
                                   {kNameCaption, app::kBoldDialogFont},
                                   {kSpecialPasswordCaption, app::kBoldDialogFont},
                                   {kNameDisplay, app::kRegularDialogFont},
                                   {kSpecialPasswordEdit, app::kRegularDialogFont}});
    platform::ui::limitCharacters(*itemAs<QLineEdit>(kSpecialPasswordEdit), kPasswordLength);
    if (m_grid.Create(kTeacherGrid, this)) {
        m_grid.Setup(kTeacherRowHeight, kTeacherGridStyle);
        m_grid.DefineColumn(QString::fromUtf16(kTeacherColumn), 0, kTeacherColumnWidth, controls::GridCellType::Text,
                            kListCellFlags);
        m_grid.setExternalScrollBars(kTeacherScrollBar, 0);
        // Without a contact sheet the grid gets no menu text; OnPrintContactSheet tests the
        // pointer again.
        if (m_contactSheet) {
            m_grid.setMenuText(QString::fromUtf16(kContactSheetMenuText));
        }
    }
    // Filled only after the column is defined, because the cells are added by the column's title.
    FillTeacherList();
    watchKeys();
    return true;
}

void CLoginSpecialSubject::FillTeacherList() {
    setEnabled(false);
    m_names.clear();
    ReadSpecialTeacherNames(m_names);
    const QString column = QString::fromUtf16(kTeacherColumn);
    m_grid.DeleteAllRows();
    // One row is appended for each name, in the order of m_names. Both row lookups below rely on
    // this, so sorting or filtering the grid alone would pair rows with the wrong teachers.
    for (const QString& name : m_names) {
        m_grid.AddCell(column, controls::kAppendPosition, kTeacherRowHeight,
                       QString::fromUtf16(kTeacherRowFormat).arg(name));
    }
    RefreshList(m_grid);
    setEnabled(true);
}

void CLoginSpecialSubject::OnTeacherRowChanged() {
    const int row = m_grid.GetCurrentCell().row;
    // With three names the rows 0 to 2 are accepted. A negative row or one past the names, as can
    // occur while the grid is empty or being refilled, leaves the display as it was.
    if (row < 0 || row >= static_cast<int>(m_names.size())) {
        return;
    }
    setItemText(kNameDisplay, *std::next(m_names.begin(), row));
    // A password typed for one teacher must not stay in the field for the next.
    setItemText(kSpecialPasswordEdit, {});
    enableItem(accountlogin::kSpecialLoginButton, true);
    if (QWidget* password = item(kSpecialPasswordEdit)) {
        password->setFocus();
    }
}

void CLoginSpecialSubject::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    if (id == accountlogin::kSpecialLoginButton) {
        OnLogin();
    } else if (id == kSpecialCancelButton) {
        endDialog(kAccountDialogCancelled);
    }
}

long CLoginSpecialSubject::onMessage(int message, const std::any&) {
    if (message == controls::WM_EXGRID_CURCELLCHANGED) {
        OnTeacherRowChanged();
        // The row change is answered with 1; the menu command falls through to the common 0.
        return 1;
    }
    if (message == controls::WM_EXGRID_MENUCOMMAND) {
        OnPrintContactSheet();
    }
    return 0;
}

void CLoginSpecialSubject::OnPrintContactSheet() {
    const int row = m_grid.GetCurrentCell().row;
    if (!m_contactSheet || row < 0 || row >= static_cast<int>(m_names.size())) {
        return;
    }
    setEnabled(false);
    // The sheet is the one the login screen prints classes with, so the teacher's texts have to be
    // set before each print.
    m_contactSheet->SetTexts(SpecialTeacherContactSheetTexts(*std::next(m_names.begin(), row)));
    m_contactSheet->Print();
    setEnabled(true);
}

void CLoginSpecialSubject::OnLogin() {
    const QString name = itemText(kNameDisplay);
    // An empty display means that no teacher has been chosen yet.
    if (name.isEmpty()) {
        return;
    }
    const QString archive = common::GetConfigArchivePath();
    const QString password = itemText(kSpecialPasswordEdit);
    // The configuration is read again before the password is checked; if that fails, the dialog
    // stays open with nothing checked.
    if (!ReloadConfiguration()) {
        return;
    }
    if (!classdata::CheckSpecialTeacherPassword(name, archive, password)) {
        // The refusal is given the teacher's secret question and classes, which are looked up only
        // now. The dialog stays open for another try.
        RefuseAccountPassword(this,
                              classdata::OfferedSecretQuestion(classdata::SecretOwner::SpecialTeacher(name, archive)),
                              name, teacherClasses(name));
        return;
    }
    setEnabled(false);
    CollectReadDataFoldersAtLogin({ModeAccount::Kind::SpecialTeacher, name}, password);
    // Has to be stored before the dialog ends: the login screen later takes the name from the
    // configuration to open the teacher's own settings.
    common::GetConfig().SetSpecialTeacherName(name);
    setEnabled(true);
    endDialog(kAccountDialogDone);
}

// Looks only among the classes the login screen listed, so a teacher's class outside that list is
// not found.
ClassRecords CLoginSpecialSubject::teacherClasses(const QString& teacherName) const {
    TeacherAssignments assignments;
    BuildTeacherAssignments({teacherName}, m_listedClasses, assignments);
    return DistinctClasses(assignments[teacherName]);
}

void CLoginSpecialSubject::paintEvent(QPaintEvent* event) {
    // The base class paints first, so that the frame around the list and its scroll bar is drawn
    // over the background.
    AccountDialog::paintEvent(event);
    QPainter painter(this);
    FrameList(painter, *this, kTeacherGrid, kTeacherScrollBar);
}

}  // namespace accounts
