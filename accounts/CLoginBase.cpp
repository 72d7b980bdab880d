/*
 * Drives the login screen: it lists the classes in a grid, shows the chosen one and switches its
 * controls between normal, administrator and special-teacher mode. RefreshClassList fills
 * m_classes and the grid rows in the same order, and selectedClass relies on that to turn the
 * current row into a record. The modes live in the global configuration; the logout handlers
 * change them there, then call ResetLogin and RefreshClassList to bring the screen into line.
 * Clicks arrive through onCommand, grid and version-check notices through onMessage, and Enter
 * through an application-wide event filter.
 */
#include "accounts/CLoginBase.h"
#include "accounts/CContactSheetPrinter.h"

#include "accounts/CDbClassList.h"
#include "accounts/CNewClsBase.h"
#include "accounts/ClassListText.h"
#include "accounts/ClassRegistration.h"
#include "accounts/ContextLoaders.h"
#include "accounts/DataFolderChange.h"
#include "accounts/LoginScreenIds.h"
#include "accounts/VersionFiles.h"
#include "app/CMainFrame.h"
#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "app/ScreenRegistry.h"
#include "app/WindowTitles.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/PathNames.h"
#include "common/Product.h"
#include "common/RunMode.h"
#include "controls/ControlHints.h"
#include "controls/grid/GridMessages.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/Font.h"
#include "platform/paint/ImageCache.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "version/CVersionUpdate.h"
#include "version/SupportLink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>

namespace accounts {

using namespace login;
using common::ConfigColor;
using platform::paint::DT_CENTER;
using platform::paint::DT_SINGLELINE;
using platform::paint::DT_VCENTER;

namespace {

constexpr app::ControlFont kFonts[] = {
    {kClassLabel, app::kRegularDialogFont},          {kTeacherLabel, app::kRegularDialogFont},
    {login::kPasswordEdit, app::kRegularDialogFont}, {kLoginGroup, kGroupFontSlot},
    {login::kClassCaption, app::kBoldDialogFont},    {kTeacherCaption, app::kBoldDialogFont},
    {kPasswordCaption, app::kBoldDialogFont}};

constexpr int kClassGridStyle = controls::kGridBanded | controls::kGridVerticalWrap |
                                controls::kGridCurrentCellNotices | controls::kGridOwnHintOnly;
constexpr int kClassCellFlags = controls::kCellLocked | controls::kCellSelectable | controls::kCellLinesAtLeftMargin |
                                controls::kCellVCentred | controls::kCellClickable | controls::kCellMultiLine;
constexpr int kSupportPicture = 10714;

ColorRef configColour(ConfigColor which) {
    return common::GetConfig().color(which);
}

// Gives null when there is no main frame or the slot has no font. The pointer leads into the
// frame's own font, so the caller must not delete it.
const QFont* frameFont(int slot) {
    const app::CMainFrame* frame = app::GetMainFrame();
    const platform::paint::Font* font = frame ? frame->GetFont(slot) : nullptr;
    return font ? &font->qfont() : nullptr;
}

}  // namespace

CLoginBase::CLoginBase(QWidget* parent, std::unique_ptr<VersionCheck> versionCheck)
    : Dialog(kLoginDialog, platform::ui::WindowKind::Screen, parent), m_versionCheck(std::move(versionCheck)) {
    // The notice font is a member because setUpLabels hands its address to the two notice labels.
    m_noticeFont = platform::paint::makeQFont({QString::fromUtf16(kNoticeFace), kNoticeFontHeight, kNoticeFontWeight});
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->ClassContext().SetConfigSaved(false);
    }
}

CLoginBase::~CLoginBase() {
    // The filter leaves the application first, so that no key press reaches a screen that is being
    // taken apart.
    qApp->removeEventFilter(this);
    DeleteLeftoverTempArchives(platform::fs::programFolder());
}

bool CLoginBase::onInitDialog() {
    // The screen fills its view, however large the view is.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Without tracking, Qt sends move events only while a mouse button is held, and mouseMoveEvent
    // would not show the class's file as the pointer passes.
    setMouseTracking(true);
    app::CMainFrame* frame = app::GetMainFrame();
    // The class list belongs to the frame and is null without one, so its users here test it
    // first.
    m_classList = frame ? &frame->ClassList() : nullptr;
    DeleteLeftoverTempArchives(platform::fs::programFolder());

    setUpButtons();
    if (common::runMode().removableMedia) {
        showItem(kDataFolderButton, false);
    }
    m_supportButton.SubclassDlgItem(kSupportButton, this);
    m_supportButton.SetPictures({.normal = kSupportPicture});
    // Must be set before closeUnbuiltEntrances, which reads it.
    m_externalWork = IsExternalWork();
    closeUnbuiltEntrances();

    // The printer has to exist before setUpClassGrid, which gives the grid its contact-sheet menu
    // only when there is one. The grid in turn has to exist before RefreshClassList adds rows to
    // it.
    m_contactSheet = MakeContactSheetPrinter(*this);
    setUpClassGrid();
    RefreshClassList();
    app::ApplyControlFonts(*this, kFonts);
    if (auto* password = itemAs<QLineEdit>(login::kPasswordEdit)) {
        platform::ui::limitCharacters(*password, accounts::kPasswordLength);
    }
    setUpLabels();
    ShowModeButtons();
    // The filter sits on the application because a key press goes to the control in focus, not to
    // the screen around it.
    qApp->installEventFilter(this);

    // The tests run from left to right, so a take-out run never starts the check. When Start
    // returns false, the notices can still appear later, once WM_VERSIONCHECKED arrives. The
    // labels must be set up by now, since setUpLabels hides both notices.
    if (!common::runMode().takeOut && m_versionCheck && m_versionCheck->Start(*this)) {
        showUpdateNotices();
    }
    // Once the screen is up, the classes that could not be read are told about, and a data folder without classes
    // starts the new-class wizard.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // From here on RefreshClassList reports unreadable classes itself; the call made
            // during onInitDialog stayed silent. The queued call has this screen as its context,
            // so Qt drops it if the screen is destroyed first.
            m_started = true;
            tellUnreadableClasses();
            onCommand(kAutoNewClassButton, platform::ui::BN_CLICKED);
        },
        Qt::QueuedConnection);
    return true;
}

// Puts each push button under a CExButton owned by m_buttons. An id that could not be subclassed
// gets no entry, and the colouring below then passes over it.
void CLoginBase::setUpButtons() {
    for (const int id : kPushButtons) {
        auto button = std::make_unique<controls::CExButton>();
        if (!button->SubclassDlgItem(id, this)) {
            continue;
        }
        button->SetTextColor(kBlackText);
        m_buttons[id] = std::move(button);
    }
    const auto colour = [this](int id, ColorRef face, ColorRef text, ColorRef pressedText) {
        if (const auto found = m_buttons.find(id); found != m_buttons.end()) {
            found->second->SetFaceColor(face);
            found->second->SetTextColor(text);
            found->second->SetPressedTextColor(pressedText);
        }
    };
    colour(kExitButton, configColour(ConfigColor::BtnEnd), configColour(ConfigColor::FontEnd), kWhiteText);
    colour(kLoginButton, configColour(ConfigColor::BtnLogin), configColour(ConfigColor::FontLogin), kWhiteText);
    // White does not read on the pale faces of the logouts.
    colour(kAdminLogoutButton, kAdminLogoutFace, kBlackText, kBlackText);
    colour(kSpecialLogoutButton, kSpecialLogoutFace, kBlackText, kBlackText);
}

// Disables entrances for the whole life of the screen. ShowModeButtons later changes the
// visibility of buttons but does not enable them one by one, and enabling the screen as a whole
// leaves a child alone that was disabled on its own.
void CLoginBase::closeUnbuiltEntrances() {
    if (!app::IsScreenAvailable(kYearComparisonDialog)) {
        enableItem(kYearComparisonButton, false);
    }
    if (m_externalWork) {
        for (const int id : kClosedInExternalWork) {
            enableItem(id, false);
        }
    }
}

void CLoginBase::setUpClassGrid() {
    if (!m_grid.Create(login::kClassGrid, this)) {
        return;
    }
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        m_grid.setStatusBar(frame->GetStatusBar());
    }
    const QFont* font = frameFont(kClassGridFontSlot);
    m_grid.Setup(kClassRowHeight, kClassGridStyle, font ? std::optional<QFont>(*font) : std::nullopt);
    m_grid.setBandColors(configColour(ConfigColor::TitleStripe1), configColour(ConfigColor::TitleStripe2));
    m_grid.setScrollingDisabled(false, true);
    m_grid.DefineColumn(QString::fromUtf16(kClassColumn), 0, kClassColumnWidth, controls::GridCellType::Text,
                        kClassCellFlags);
    m_grid.setExternalScrollBars(login::kClassScrollBar, 0);
    // Choosing this menu entry comes back as WM_EXGRID_MENUCOMMAND, which onMessage passes to
    // OnPrintContactSheet.
    if (m_contactSheet) {
        m_grid.setMenuText(QString::fromUtf16(kContactSheetMenuText));
    }
}

void CLoginBase::setUpLabels() {
    const ColorRef titleBack = configColour(ConfigColor::TitleBg);
    const QFont* regular = frameFont(app::kRegularDialogFont);
    for (auto [id, label] : {std::pair{kClassLabel, &m_classLabel}, {kTeacherLabel, &m_teacherLabel}}) {
        label->SubclassDlgItem(id, this);
        label->SetBackColor(titleBack);
        label->SetBorder(1, kLabelBorder);
        label->SetFormat(DT_VCENTER | DT_SINGLELINE);
        label->SetFontOverride(regular);
        label->setText({});
    }
    for (auto [id, notice] : {std::pair{kUpdateNotice1, &m_notice1}, {kUpdateNotice2, &m_notice2}}) {
        notice->SubclassDlgItem(id, this);
        notice->SetBackColor(titleBack);
        // A border in the background's colour cannot be seen; applyModeColours therefore has to
        // change both together.
        notice->SetBorder(1, titleBack);
        notice->SetFormat(DT_VCENTER);
        notice->SetFontOverride(&m_noticeFont);
        notice->SetTextColor(kNoticeText);
        notice->hide();
    }
    m_adminLabel.SubclassDlgItem(kAdminModeLabel, this);
    m_adminLabel.SetBackColor(configColour(ConfigColor::AdminBg));
    m_adminLabel.SetTextColor(kBlackText);
    m_adminLabel.SetFormat(DT_VCENTER | DT_SINGLELINE);
    m_adminLabel.SetFontOverride(frameFont(kAdminLabelFontSlot));
    m_specialLabel.SubclassDlgItem(kSpecialModeLabel, this);
    m_specialLabel.SetBackColor(titleBack);
    m_specialLabel.SetFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    m_specialLabel.SetFontOverride(frameFont(app::kBoldDialogFont));
    m_specialLabel.SetTextColor(kSpecialLabelText);
}

void CLoginBase::showUpdateNotices() {
    m_notice1.show();
    m_notice2.show();
}

bool CLoginBase::isAdminRegistered() const {
    return HasAdminAccount(common::GetConfigArchivePath());
}

// Brings the controls into line with the modes held in the configuration, so a mode must be
// changed there before this is called. Normal means neither administrator nor special teacher. In
// normal mode a registered administrator gives the login button and no register button, and
// without one it is the reverse; in special-teacher mode neither is shown. The screen is disabled
// while the controls change.
void CLoginBase::ShowModeButtons() {
    setEnabled(false);
    const common::CConfig& config = common::GetConfig();
    const bool admin = config.adminMode();
    const bool special = config.specialTeacherMode();
    const bool normal = !admin && !special;
    const bool registered = isAdminRegistered();
    for (const int id : kNormalModeButtons) {
        showItem(id, normal);
    }
    // Has to follow the loop above, which would bring the button back if it is one of the
    // normal-mode buttons.
    if (common::runMode().removableMedia) {
        showItem(kDataFolderButton, false);
    }
    showItem(login::kAdminLoginButton, registered && normal);
    showItem(kAdminRegisterButton, !registered && !special);
    for (const int id : kAdminModeButtons) {
        showItem(id, admin);
    }
    showItem(kAdminModeLabel, admin);
    for (const int id : kSpecialModeButtons) {
        showItem(id, special);
    }
    showItem(kSpecialModeLabel, special);
    enableItem(login::kPasswordEdit, normal);
    applyModeColours();
    // Only while the screen is up: after a login the frame's title is the class's.
    if (isVisible()) {
        app::SetTitleWithMode(app::GetMainFrame());
    }
    update();
    setEnabled(true);
}

// Only administrator mode has a background of its own; special-teacher mode shares the normal one.
// The notices' borders follow the background so that they stay invisible.
void CLoginBase::applyModeColours() {
    const ColorRef back = configColour(common::GetConfig().adminMode() ? ConfigColor::AdminBg : ConfigColor::TitleBg);
    for (controls::CExStatic* label : {&m_classLabel, &m_teacherLabel}) {
        label->SetBackColor(back);
    }
    for (controls::CExStatic* notice : {&m_notice1, &m_notice2}) {
        notice->SetBackColor(back);
        notice->SetBorder(1, back);
    }
}

// Drops the choice of a class but leaves m_classes and the rows as they are; reloading them is
// RefreshClassList's work. It ends in ShowModeButtons, so a caller that leaves a mode must change
// the configuration first.
void CLoginBase::ResetLogin() {
    // No class is chosen any more: its file leaves the status bar.
    controls::ClearStatusText(m_databaseText);
    m_grid.ClearSelection();
    m_grid.SetCurrentCell(nullptr, false);
    m_grid.Refresh(3);
    setItemText(login::kPasswordEdit, {});
    m_classLabel.setText({});
    m_teacherLabel.setText({});
    ShowModeButtons();
}

// Rebuilds the records and then the grid from them. Pointers taken from selectedClass must not be
// kept across this call, because the records of unreadable archives are destroyed and made anew.
void CLoginBase::RefreshClassList() {
    setEnabled(false);
    // Emptied before m_unreadableRows is cleared below, since some of these plain pointers lead
    // into it.
    m_classes.clear();
    if (m_classList) {
        m_classList->LoadClassList(m_classes);
    }
    // A class archive that cannot be read stays in the list where the teacher can take the way back the screen
    // tells of: 「クラスの復元」 over it, or 「クラスの削除」 off the list.
    m_unreadableRows.clear();
    const common::CConfig& config = common::GetConfig();
    // Unreadable archives join the list in normal mode only.
    if (m_classList && !config.adminMode() && !config.specialTeacherMode()) {
        for (const QString& archive : m_classList->unreadableArchives()) {
            // Each record is allocated on its own, so its address in m_classes stays good when
            // m_unreadableRows grows and moves its elements.
            m_unreadableRows.push_back(std::make_unique<_stClassInfo>(UnreadableClassRecord(archive)));
            m_classes.push_back(m_unreadableRows.back().get());
        }
        // Mixes the unreadable classes in among the others. The sort is stable: where two records
        // compare equal, the loaded one stays ahead of the unreadable one, which was appended
        // later.
        std::stable_sort(m_classes.begin(), m_classes.end(),
                         [](const _stClassInfo* a, const _stClassInfo* b) { return CompareClassInfo(*a, *b); });
    }
    setEnabled(true);

    const QString column = QString::fromUtf16(kClassColumn);
    m_grid.DeleteAllRows();
    int row = 0;
    for (const _stClassInfo* record : m_classes) {
        controls::GridCell* cell =
            m_grid.AddCell(column, controls::kAppendPosition, kClassRowHeight, ClassRowText(*record));
        // Stopping at the first failure, rather than skipping the record, keeps row n matched to
        // m_classes[n] for the rows that were added.
        if (!cell) {
            break;
        }
        cell->lineCount = kClassCellLines;
        // An unreadable class is drawn in the colour of a missing one even when its file is there:
        // the unreadable flag alone makes this false.
        const bool present = !record->unreadable && common::FileExists(record->archivePath);
        m_grid.SetRowColors(row++, present ? kPresentClassText : kMissingClassText, controls::kKeepColor);
    }
    m_grid.SetColumnFlags(column, controls::kCellVCentred, controls::kFlagsAdd);
    m_grid.Refresh(4);
    m_grid.Refresh(3);
    if (m_started) {
        tellUnreadableClasses();
    }
}

void CLoginBase::tellUnreadableClasses() {
    // An empty list, or no class list at all, shows no message, so callers need no test of their
    // own.
    const QStringList untold = m_classList ? m_classList->TakeUntoldUnreadableArchives() : QStringList();
    if (untold.isEmpty()) {
        return;
    }
    QStringList files;
    for (const QString& archive : untold.mid(0, kUnreadableFilesListed)) {
        files << QDir::toNativeSeparators(archive);
    }
    // Keeps the message short. If the limit were 5, seven archives would give five paths and a
    // last line counting the other 2.
    if (untold.size() > kUnreadableFilesListed) {
        files << QString::fromUtf16(kUnreadableMoreFiles).arg(untold.size() - kUnreadableFilesListed);
    }
    QString text = QString::fromUtf16(kUnreadableClassesMessage).arg(files.join(u'\n'));
    // The way back only where this screen offers it.
    if (const QWidget* restore = item(kRestoreClassButton); restore && restore->isEnabled() && !restore->isHidden()) {
        text += QString::fromUtf16(kUnreadableRestoreHint);
    }
    platform::ui::messageBox(this, text, common::productTitle(), platform::ui::MessageIcon::Exclamation);
}

// Null when no row is current or the row lies outside the list: with three classes, rows 0 to 2
// give a record, while -1 and 3 give null.
_stClassInfo* CLoginBase::selectedClass() const {
    const int row = m_grid.GetCurrentCell().row;
    return row >= 0 && row < static_cast<int>(m_classes.size()) ? m_classes[static_cast<size_t>(row)] : nullptr;
}

void CLoginBase::ShowSelectedClass() {
    if (const _stClassInfo* record = selectedClass()) {
        // A file that cannot be read names no class, or only the one of its name, and no teacher.
        const bool named = !record->unreadable || record->grade > 0;
        m_classLabel.setText(named ? QString::fromUtf16(kClassLabelFormat).arg(record->grade).arg(record->className)
                                   : QString());
        m_teacherLabel.setText(record->unreadable ? QString()
                                                  : QString::fromUtf16(kTeacherLabelFormat).arg(record->teacherName));
    }
}

void CLoginBase::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case kLoginButton:
            OnLogin();
            break;
        case kExitButton:
            OnExit();
            break;
        case kAdminLogoutButton:
            OnAdminLogout();
            break;
        case kSpecialLogoutButton:
            OnSpecialLogout();
            break;
        case kSupportButton:
            OnSupportButton();
            break;
        case login::kAdminLoginButton:
            OnAdminLogin();
            break;
        case kAdminRegisterButton:
            OnAdminRegister();
            break;
        case kAdminSettingsButton:
            OnAdminSettings();
            break;
        case kAdminSpecialSettingsButton:
            OnSpecialSubjectSettings();
            break;
        case login::kSpecialLoginButton:
            OnSpecialLogin();
            break;
        case kSpecialTeacherSettingsButton:
            OnSpecialTeacherSettings();
            break;
        case kAddClassButton:
            OnAddClass();
            break;
        case kVersionButton:
            OnVersionInfo();
            break;
        // Sent by onInitDialog's queued call as if it were a click.
        case kAutoNewClassButton:
            OnAutoNewClass();
            break;
        case kDeleteClassButton:
            OnDeleteClass();
            break;
        case kRestoreClassButton:
            OnRestoreClass();
            break;
        case kDataFolderButton:
            OnChangeDataFolder();
            break;
        case kAdminClassFoldersButton:
            OnReadClassFolders();
            break;
        case kYearComparisonButton:
            OnYearComparisonButton();
            break;
        default:
            break;
    }
}

long CLoginBase::onMessage(int message, const std::any&) {
    if (message == controls::WM_EXGRID_CURCELLCHANGED) {
        // The password is emptied with every change to another class, so that what was typed for
        // one is not tried on the next. When no class is current, labels and password stay
        // untouched.
        if (selectedClass()) {
            ShowSelectedClass();
            setItemText(login::kPasswordEdit, {});
        }
        return 1;
    }
    if (message == controls::WM_EXGRID_MENUCOMMAND) {
        OnPrintContactSheet();
        return 0;
    }
    if (message == WM_VERSIONCHECKED) {
        if (m_versionCheck && m_versionCheck->NewerVersionPublished()) {
            showUpdateNotices();
        }
        return 0;
    }
    return 0;
}

void CLoginBase::OnAddClass() {
    if (!VerifyDataFolder(this, *this)) {
        return;
    }
    RunNewClassWizard(this);
    // Brings the main window back to the front once the wizard has closed.
    if (QWidget* frame = app::GetMainFrame()) {
        frame->activateWindow();
        frame->raise();
    }
    RefreshClassList();
    ResetLogin();
}

void CLoginBase::OnSupportButton() {
    version::OpenSupportPage(this, QString::fromUtf16(kSupportPageAddress));
}

void CLoginBase::OnVersionInfo() {
    if (!VerifyDataFolder(this, *this)) {
        return;
    }
    version::CVersionUpdate dialog(this);
    dialog.doModal();
    ResetLogin();
    RefreshClassList();
}

void CLoginBase::OnAutoNewClass() {
    // Only a class that can be read keeps the wizard away: a data folder of damaged files still offers a new one.
    const bool readable =
        std::any_of(m_classes.begin(), m_classes.end(), [](const _stClassInfo* record) { return !record->unreadable; });
    if (!readable && VerifyDataFolder(this, *this)) {
        OnAddClass();
    }
}

void CLoginBase::OnAdminLogout() {
    // The mode goes first: ResetLogin chooses buttons and colours by it, and RefreshClassList
    // decides by it whether unreadable archives are listed.
    common::GetConfig().setAdminMode(false);
    ResetLogin();
    RefreshClassList();
}

void CLoginBase::OnSpecialLogout() {
    common::CConfig& config = common::GetConfig();
    config.setSpecialTeacherMode(false);
    // The teacher's name is cleared together with the mode, before the screen is redrawn from the
    // configuration.
    config.SetSpecialTeacherName({});
    ResetLogin();
    RefreshClassList();
}

// Sees the key presses of the whole application, so it has to pick out its own. isAncestorOf holds
// only within one window, which leaves Enter in a dialog opened over this screen to that dialog.
// While the screen is hidden or disabled, as during RefreshClassList, Enter does not log in.
bool CLoginBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    auto* widget = qobject_cast<QWidget*>(watched);
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && widget && (widget == this || isAncestorOf(widget)) &&
        isVisible() && isEnabled()) {
        // Enter presses the push button in focus: the key goes on to it. Anywhere else it logs in.
        if (qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QCheckBox*>(widget) &&
            !qobject_cast<QRadioButton*>(widget)) {
            return false;
        }
        OnLogin();
        // True ends the event here, so the control in focus does not handle the same key press
        // again.
        return true;
    }
    return false;
}

// Paints from back to front: the background brush of the mode, the pictures, then the frames
// around the list.
void CLoginBase::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    platform::paint::PaintContext pc(painter);
    const bool admin = common::GetConfig().adminMode();
    if (const app::CMainFrame* frame = app::GetMainFrame()) {
        if (const QBrush* brush = frame->GetBrush(admin ? platform::paint::kAdminBackgroundBrush
                                                        : platform::paint::kTitleBackgroundBrush)) {
            painter.fillRect(rect(), *brush);
        }
    }
    for (const LoginPicture& picture : admin ? std::span(kAdminPictures) : std::span(kPictures)) {
        const QString name = QString::fromUtf16(picture.name);
        // The picture must be loaded under its name before DrawCachedImage can find it by that
        // name.
        platform::paint::ImageCache::LoadResource(name, picture.resource);
        pc.DrawCachedImage(name, picture.at.x(), picture.at.y());
    }
    painter.setPen(platform::paint::toQColor(kListFrame));
    painter.setBrush(Qt::NoBrush);
    for (const int id : {login::kClassGrid, login::kClassScrollBar}) {
        if (const QWidget* control = item(id)) {
            // The line falls just outside the control. One at x 10 with width 100 covers 10 to
            // 109; the adjusted rectangle starts at 9 with width 101, and drawRect puts its edges
            // at 9 and 110.
            painter.drawRect(control->geometry().adjusted(-1, -1, 0, 0));
        }
    }
}

void CLoginBase::mouseMoveEvent(QMouseEvent* event) {
    const app::CMainFrame* frame = app::GetMainFrame();
    if (const _stClassInfo* record = selectedClass(); record && frame) {
        // The text is kept so that ResetLogin can name exactly what it wants removed from the
        // status bar.
        m_databaseText = QString::fromUtf16(kDatabaseFileFormat).arg(record->archivePath);
        frame->GetStatusBar()->SetPaneText(0, m_databaseText);
    }
    Dialog::mouseMoveEvent(event);
}

void CLoginBase::showEvent(QShowEvent* event) {
    Dialog::showEvent(event);
    // ShowModeButtons leaves the title alone while the screen is not visible, so the title is set
    // here when the screen appears.
    app::SetTitleWithMode(app::GetMainFrame());
}

}  // namespace accounts
