/*
 * Holds the test settings page above a save bar and carries its edits into the open class. Both
 * the save button and the question on leaving go through saveAndReenter to SaveTestSettings, which
 * collects the changed records, applies them to the class document, saves it and reloads the
 * class. Up to that save, a failed apply takes back the document change and the model together. A
 * store error ends the session, with the model emptied beforehand. The page exists only once
 * OnCreatePage has run, so the handlers for the buttons and for leaving test it first.
 */
#include "settings/CChgCfgExamScreenBottom.h"

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CNewClsWait.h"
#include "app/CShellState.h"
#include "app/ControlFonts.h"
#include "app/OtherMenuPages.h"
#include "app/RestrictedControls.h"
#include "app/ScreenColours.h"
#include "app/ScreenGuard.h"
#include "app/ScreenProtocol.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "classdata/WriteRefused.h"
#include "common/CConfig.h"
#include "common/MessageCaptions.h"
#include "platform/notices/Notices.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/PaintContext.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "settings/CChgCfgExamScreen.h"
#include "settings/TestDataNames.h"
#include "settings/TestSettingsScreenIds.h"
#include "store/CExceptionAppDb.h"
#include "store/DocumentChange.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreMessages.h"
#include "store/XmlTableCursor.h"

#include <QResizeEvent>

#include <algorithm>
#include <array>

namespace settings {

using namespace screen;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

// Percentages shown at fixed points of a save: before the changes are collected, before they are
// applied, and when the save ends without an exception, whether it succeeded or was refused.
constexpr int kProgressStart = 20;
constexpr int kProgressApplying = 70;
constexpr int kProgressDone = 100;
// The two review-print rows (学習の整理) are no subject a screen can work on by themselves.
constexpr std::array kReviewSubjects = {15, 35};

app::CMainFrame* frame() {
    return app::GetMainFrame();
}

void progress(int percent, const QString& text = QString::fromUtf16(screen::kSavingProgress)) {
    if (app::CMainFrame* f = frame()) {
        f->ShowProgress(percent, text);
    }
}

app::CMainBase* mainMenu() {
    app::CShellState* shell = app::GetShellState();
    return shell ? shell->mainMenu() : nullptr;
}

}  // namespace

CChgCfgExamScreenBottom::CChgCfgExamScreenBottom(QWidget* parent)
    : Dialog(screen::kTemplate, platform::ui::WindowKind::Screen, parent) {}

// Defined here, where CChgCfgExamScreen is a complete type, which the owning pointer needs in
// order to delete the page.
CChgCfgExamScreenBottom::~CChgCfgExamScreenBottom() = default;

bool CChgCfgExamScreenBottom::onInitDialog() {
    m_saveButton.SubclassDlgItem(kSaveButton, this);
    m_cancelButton.SubclassDlgItem(kCancelButton, this);
    const app::CMainFrame* f = frame();
    const bool hasSubjects = f && f->IsClassOpen() && !app::GetMainFrame()->ClassContext().subjectButtons().empty();
    constexpr std::array kRestricted = {kSaveButton, kCancelButton};
    app::DisableRestrictedControls(kRestricted, common::GetConfig(), *this, hasSubjects);
    app::FillWithFrameBrush(*this, platform::paint::kMainBackgroundBrush);
    return true;
}

// The page is built on the init message and not in onInitDialog. The answer to the leave message
// goes back as the return value, so OnQueryLeave decides whether the screen may close.
long CChgCfgExamScreenBottom::onMessage(int message, const std::any& payload) {
    switch (message) {
        case app::WM_SCREEN_INIT:
            return OnCreatePage();
        case app::WM_SCREEN_MAYCLOSE:
            return OnQueryLeave();
        case kLogoutAfterErrorMessage:
            logoutAfterFatalError();
            return 0;
        default:
            return Dialog::onMessage(message, payload);
    }
}

// Returns 1 on each path, so even a page that could not be created or filled leaves the screen
// standing.
long CChgCfgExamScreenBottom::OnCreatePage() {
    app::ApplyControlFonts(*this, {{kNote, screen::kNoteFont}});
    m_page = std::make_unique<CChgCfgExamScreen>(this, platform::paint::kMainBackgroundBrush);
    if (!m_page->create()) {
        // Dropping the page lets the null checks in the other handlers treat a failed creation
        // like a page never made.
        m_page.reset();
        return 1;
    }
    // Turns the dialog into a plain child widget. Qt hides a widget when its parent is set, so
    // show has to come later, and the fixed size is released first because it would override the
    // new geometry.
    m_page->setParent(this, Qt::Widget);
    m_page->releaseFixedSize();
    m_page->setGeometry(0, 0, width(), kPageHeight);
    m_page->show();
    app::CMainFrame* f = frame();
    if (!f || !f->IsClassOpen()) {
        return 1;
    }
    const classcontext::_stClassSetting& setting = f->ClassContext().screen().classSetting;
    CTestSettings& model = m_page->model();
    // Both values must be in the model before the load, whose redraw of the rows reads them to
    // decide whether tests per term are open.
    model.SetTermDivision(setting.termDivision);
    model.SetEvaluationLevels(setting.evaluationLevels);
    try {
        m_page->LoadTestSettings(setting.grade, false);
    } catch (const store::CExceptionAppDb&) {
        // The shell is still putting this screen up: log out once it has.
        m_page->model() = CTestSettings{};
        post(kLogoutAfterErrorMessage);
    }
    return 1;
}

void CChgCfgExamScreenBottom::resizeEvent(QResizeEvent* event) {
    Dialog::resizeEvent(event);
    // Resize events can arrive before the page has been created, so the pointer is tested first.
    if (m_page && m_page->isVisible()) {
        m_page->setGeometry(0, 0, event->size().width(), kPageHeight);
    }
}

void CChgCfgExamScreenBottom::paintEvent(QPaintEvent* event) {
    platform::paint::PaintContext pc(*this, event);
    // Paints only the bar below the page. The lower bound of 0 covers a window shorter than the
    // page: with a page height of 600 and a window of 500 the difference would be -100.
    pc.FillSolidRect(QRect(0, kPageHeight, width(), std::max(0, height() - kPageHeight)), kBarColour);
}

void CChgCfgExamScreenBottom::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        Dialog::onCommand(id, code);
        return;
    }
    if (id == kSaveButton) {
        OnSaveClicked();
    } else if (id == kCancelButton) {
        OnCancelClicked();
    } else {
        Dialog::onCommand(id, code);
    }
}

// The same warning is shown in two kinds of box, depending on where the save began; in both, only
// OK lets it go on.
bool CChgCfgExamScreenBottom::askScoresDeleted(bool fromLeave) {
    const QString warning = QString::fromUtf16(kScoresDeletedWarning);
    if (fromLeave) {
        return platform::ui::appMessageBox(warning, MessageButtons::OkCancel) == platform::ui::IDOK;
    }
    return platform::ui::messageBox(platform::ui::mainWindow(), warning, QString::fromUtf16(common::kSaveCaption),
                                    MessageIcon::Exclamation, MessageButtons::OkCancel) == platform::ui::IDOK;
}

void CChgCfgExamScreenBottom::OnSaveClicked() {
    // Incomplete selections stop the save before the user is asked about losing scores.
    if (!m_page || !m_page->model().CheckSelections()) {
        return;
    }
    if (!askScoresDeleted(false)) {
        return;
    }
    // Must stay the last step: re-entering the page replaces this screen, so its members should
    // not be used after the call.
    saveAndReenter();
}

CChgCfgExamScreenBottom::SaveOutcome CChgCfgExamScreenBottom::saveAndReenter() {
    app::CNewClsWait wait;
    wait.message = QString::fromUtf16(kUpdatingTests);
    wait.Create(platform::ui::mainWindow());
    try {
        // A refused save keeps this screen and its edits for another try, while the exception
        // below ends the session. That is why the two have separate outcomes.
        if (!SaveTestSettings()) {
            return SaveOutcome::Failed;
        }
    } catch (const store::CExceptionAppDb&) {
        wait.close();
        logoutAfterFatalError();
        return SaveOutcome::LoggedOut;
    }
    wait.close();
    if (app::CMainBase* menu = mainMenu()) {
        menu->SetupAfterLogin(false);
        // Re-entering the page replaces this screen by one built from the saved data.
        if (app::CSetting* settingsPage = menu->settingPage()) {
            settingsPage->OnEnterPage();
        }
    }
    return SaveOutcome::Saved;
}

void CChgCfgExamScreenBottom::logoutAfterFatalError() {
    // With no subjects left the logout's leave question finds nothing to save.
    if (m_page) {
        m_page->model() = CTestSettings{};
    }
    app::EndSession(false, QString::fromUtf16(kFatalError));
}

// Returns true when the changes are saved or there were none, and false when the save was refused
// and both class and model are back as they were. Throws store::CExceptionAppDb when the class
// cannot be read, which the caller answers by ending the session.
bool CChgCfgExamScreenBottom::SaveTestSettings() {
    progress(kProgressStart);
    CTestSettings& model = m_page->model();
    std::vector<_stTestInfo> changes = model.CollectChanges();
    if (changes.empty()) {
        progress(kProgressDone);
        return true;
    }
    classcontext::CClassContext& context = frame()->ClassContext();
    classcontext::ClassScreenSettings& screenSettings = context.screen();
    const int position = screenSettings.currentSubjectPosition();
    // Without a current subject in range there is nothing to choose again after the reload.
    if (position >= 0 && position < static_cast<int>(screenSettings.classSubjects.size())) {
        // The reload that keeps the screens' state chooses this subject again, wherever the change moves it.
        const int code = screenSettings.classSubjects[static_cast<size_t>(position)].subjectCode;
        screenSettings.currentSubjectCode = code;
        screenSettings.values.SetNumber(classcontext::kRowReselectSubject, code);
    }
    // The subjects switched on or off, noted before the apply takes the new choices as the saved ones.
    std::vector<std::pair<bool, int>> switched;
    for (const _stTestInfo& record : changes) {
        // The on/off state belongs to the subject, not to a term. Looking at yearly records alone
        // keeps a subject with several changed terms from being noted once for each of them.
        if (record.slotCode != kYearlySlot) {
            continue;
        }
        const int index = model.FindSubject(record.subjectCode);
        const _stTestSubject* subject = model.GetSubject(index);
        // Only a real switch is noted; a subject whose textbook alone changed has equal values
        // here.
        if (subject && subject->used != subject->savedUsed) {
            switched.emplace_back(subject->used, index);
        }
    }
    progress(kProgressApplying);
    const classcontext::_stClassSetting& setting = screenSettings.classSetting;
    const QString archive = context.archivePath();
    // A failed save must leave both the class and the edits as they were.
    const CTestSettings before = model;
    store::XmlTableCursor cursor;
    // A failure here needs no undo, because neither the document nor the model has been touched
    // yet.
    if (!classdata::OpenDocument(cursor, archive, kClassXmlName)) {
        throw store::CExceptionAppDb{};
    }
    // Created before the apply, so that undo can take back what the apply writes.
    store::DocumentChange change(archive, kClassXmlName);
    const auto undo = [&] {
        // Both have to go back together. The apply turns the model's choices into saved ones, so
        // undoing the document alone would leave CollectChanges with nothing to offer for a second
        // try.
        change.Undo();
        model = before;
    };
    bool applied = false;
    try {
        applied = model.ApplyChanges(changes, cursor, setting.grade, setting.evaluationLevels, setting.termDivision);
    } catch (const store::CExceptionAppDb&) {
        undo();
        // Passed on after the undo, so that saveAndReenter can end the session.
        throw;
    } catch (const classdata::WriteRefused&) {
        // The class is readable but took not all of the change: nothing of it is kept, the edits stay for another
        // try.
        undo();
        platform::notices::tell(QString::fromUtf16(store::kSaveFailedMessage));
        progress(kProgressDone);
        return false;
    }
    // The apply refuses only a settings file that does not fit the class, and has said why.
    if (!applied) {
        undo();
        progress(kProgressDone);
        return false;
    }
    // The save routine tells the user why it could not save.
    if (!change.Save()) {
        undo();
        progress(kProgressDone);
        return false;
    }
    cursor.Close();
    // The flags of the other screens change only now that the document is saved; a failed save
    // returns earlier and leaves them alone.
    for (const auto& [on, index] : switched) {
        context.SetSubjectFlagAllScreens(on, index);
    }
    const bool reloaded = context.Reload(true);
    progress(kProgressDone);
    // The document is already saved at this point, so nothing is undone. The class in memory can
    // no longer be relied on, and the exception leads to the end of the session.
    if (!reloaded) {
        throw store::CExceptionAppDb{};
    }
    return true;
}

void CChgCfgExamScreenBottom::OnCancelClicked() {
    if (!m_page) {
        return;
    }
    // Anything but OK keeps the edits.
    if (platform::ui::messageBox(platform::ui::mainWindow(), QString::fromUtf16(kDiscardQuestion),
                                 QString::fromUtf16(common::kCancelCaption), MessageIcon::Question,
                                 MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    if (app::CMainFrame* f = frame()) {
        f->RunSaveAnimation(QString::fromUtf16(kLoadingProgress));
    }
    // Puts the saved choices back in the model without reading the class again. The widgets do not
    // follow the model by themselves, so the rows must be redrawn.
    m_page->model().RestoreAll();
    m_page->RefreshAllRows();
}

long CChgCfgExamScreenBottom::OnQueryLeave() {
    // Without a page or without changes there is nothing to ask about.
    if (!m_page || m_page->model().CollectChanges().empty()) {
        return app::kScreenMayClose;
    }
    const int answer = platform::ui::messageBox(platform::ui::mainWindow(), QString::fromUtf16(kEditedQuestion),
                                                QString::fromUtf16(common::kSaveCaption), MessageIcon::Question,
                                                MessageButtons::YesNoCancel);
    // No lets the screen close without saving the edits; Cancel, or any answer other than Yes,
    // gives -1 and keeps the screen open.
    if (answer == platform::ui::IDNO) {
        return app::kScreenMayClose;
    }
    if (answer != platform::ui::IDYES) {
        return -1;
    }
    // The warning about scores appears only if the selections are complete, and declining it keeps
    // the screen open too.
    if (!m_page->model().CheckSelections() || !askScoresDeleted(true)) {
        return -1;
    }
    // A refused save and an ended session both answer -1, so the move to another screen does not
    // go ahead.
    if (saveAndReenter() != SaveOutcome::Saved) {
        return -1;
    }
    // A class left with the review prints only has nothing another screen could show.
    const std::vector<classcontext::SubjectInfo>& subjects = frame()->ClassContext().screen().classSubjects;
    // Looks for one subject that is not a review print. Codes 15 and 35 alone give false and the
    // screen stays; 15 together with 3 gives true. An empty list gives false as well. The class
    // context is asked, not the page, which the save has replaced.
    const bool another = std::any_of(subjects.begin(), subjects.end(), [](const classcontext::SubjectInfo& s) {
        return std::find(kReviewSubjects.begin(), kReviewSubjects.end(), s.subjectCode) == kReviewSubjects.end();
    });
    return another ? app::kScreenMayClose : -1;
}

}  // namespace settings
