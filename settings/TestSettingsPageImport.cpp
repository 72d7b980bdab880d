/*
 * Replaces the open class's settings with those of a settings file, and lets the user pick that
 * file. The import runs in strict order: cheap checks of the path and file, two confirmations, the
 * import itself, then a reload of the class and a rebuild of the screens. Failures up to the
 * import give a message and leave the class open, while a failed reload ends the session. Since
 * the rebuild may destroy this page, the later steps avoid its members or come before it.
 */
#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CNewClsWait.h"
#include "app/CShellState.h"
#include "app/CommonDialogs.h"
#include "app/MainMenuDisabled.h"
#include "app/OtherMenuPages.h"
#include "app/ScreenGuard.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassScreenSettings.h"
#include "classdata/ClassArchiveQueries.h"
#include "classdata/DocumentAccess.h"
#include "common/MessageCaptions.h"
#include "common/PathNames.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Prompts.h"
#include "platform/xml/XPathText.h"
#include "settings/CChgCfgExamScreen.h"
#include "settings/ClassSettingsFile.h"
#include "settings/TestSettingsPageIds.h"
#include "settings/WholeSettingsFileImport.h"
#include "store/ArchiveBounds.h"
#include "store/MiniClassXml.h"
#include "store/XmlTableCursor.h"

#include <QLineEdit>
#include <QPointer>

#include <tuple>

namespace settings {

using namespace page;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

constexpr int kTestSettingsPageImportProgressDone = 100;

void tellError(QWidget* owner, const char16_t* text) {
    platform::ui::messageBox(owner, QString::fromUtf16(text), QString::fromUtf16(common::kErrorCaption),
                             MessageIcon::Stop);
}

bool confirmed(QWidget* owner, const char16_t* text) {
    return platform::ui::messageBox(owner, QString::fromUtf16(text), QString::fromUtf16(kReadCaption),
                                    MessageIcon::Question, MessageButtons::OkCancel) == platform::ui::IDOK;
}

}  // namespace

// True when the class list has at least one row whose id is not 0. A document that cannot be
// opened, or a selection that fails, also gives false, so false does not prove that there are
// none.
bool ClassHasSpecialTeachers(const QString& classArchive) {
    store::XmlTableCursor classList;
    const QString others = u"[not("_qs + platform::xml::attributeEquals(store::miniclass::kIdField, 0) + u")]"_qs;
    return classdata::OpenDocument(classList, classArchive, store::miniclass::kDocument) &&
           classList.Select(store::miniclass::kClassInfoTable, others) && classList.HasRow();
}

void CChgCfgExamScreen::OnBrowseSettingsFile() {
    // The edit's text is passed on as the current path only while the edit is enabled; otherwise
    // the dialog gets an empty one.
    const QString current = item(kFileEdit)->isEnabled() ? itemText(kFileEdit) : QString();
    const std::optional<QString> path =
        app::ShowZipFileDialog(this, QString::fromUtf16(kOpenTitle), true, current, app::DocumentsFolder(), {});
    if (path) {
        platform::ui::showPickedPath(itemAs<QLineEdit>(kFileEdit), *path);
    }
}

// Tells the user the reason itself, so a caller only has to stop on false. The empty path is
// tested first to give it its own message.
bool CChgCfgExamScreen::CheckSettingsFilePath() {
    const QString path = itemText(kFileEdit);
    if (path.isEmpty()) {
        tellError(this, kNoSettingsFile);
        return false;
    }
    if (!common::FileExists(path)) {
        tellError(this, kSettingsFileMissing);
        return false;
    }
    return true;
}

void CChgCfgExamScreen::OnImportSettings() {
    app::CMainFrame* frame = app::GetMainFrame();
    if (!frame || !frame->IsClassOpen()) {
        return;
    }
    const app::MainMenuDisabled menuDisabled;
    m_importButton.SetCheck(true);
    // The page goes when the settings page is entered again; what follows must not reach it then.
    const QPointer<CChgCfgExamScreen> page(this);
    // Every exit from here on calls this, to reset the progress bar and release the button. It
    // touches the button only while the page still exists, but uses the frame regardless.
    const auto finish = [&] {
        frame->ShowProgress(kTestSettingsPageImportProgressDone, QString::fromUtf16(kSavingProgress));
        frame->ShowProgress(0, {});
        if (page) {
            m_importButton.SetCheck(false);
        }
    };
    const QString file = itemText(kFileEdit);
    if (!CheckSettingsFilePath()) {
        finish();
        return;
    }
    // The size is checked before the first read of the archive's contents, which is ReadDbCode
    // below.
    if (store::CheckArchive(file) == platform::archive::ArchiveCheck::TooLarge) {
        platform::ui::messageBox(this, store::ArchiveTooLargeMessage(file), QString::fromUtf16(common::kErrorCaption),
                                 MessageIcon::Stop);
        finish();
        return;
    }
    // A zip that does not carry the settings file's code is turned away before the user is asked
    // anything.
    if (classdata::ReadDbCode(file) != kSettingsFileDbCode) {
        tellError(this, kImportFailed);
        finish();
        return;
    }
    // Cancelling the first question skips the second. Nothing in the class has been changed up to
    // this point.
    if (!confirmed(this, kImportQuestion) || !confirmed(this, kImportConfirmation)) {
        finish();
        return;
    }
    classcontext::CClassContext& context = frame->ClassContext();
    // Declared outside the block because the wait window must be gone before the result is
    // reported in a message box.
    WholeImportResult result;
    {
        app::CNewClsWait wait;
        wait.message = QString::fromUtf16(kUpdatingClass);
        wait.Create(platform::ui::mainWindow());
        result = ImportWholeSettingsFile(context.archivePath(), file);
        wait.close();
    }
    // Only Imported leaves the switch and goes on; the other outcomes finish and return, so the
    // context below is not touched after a failed import.
    switch (result.outcome) {
        case WholeImportOutcome::Imported:
            break;
        case WholeImportOutcome::OtherGrade:
            tellError(this, kOtherGrade);
            finish();
            return;
        case WholeImportOutcome::OtherTermDivision:
            tellError(this, kOtherTermDivision);
            finish();
            return;
        case WholeImportOutcome::Failed:
            tellError(this, kImportFailed);
            finish();
            return;
        case WholeImportOutcome::NotSaved:
            // The save routine has told the user why.
            finish();
            return;
    }
    // From here on the context is brought into line with the archive, which already holds the
    // imported data.
    context.SetExternalWork(result.externalWork);
    // The unit remembered belonged to the old units: the next screen chooses one afresh.
    context.ForgetRememberedUnit();
    // The screen settings go back into the imported class, to be saved with it at logout; unwritten, the class keeps
    // the imported file's.
    std::ignore = context.SaveScreenSettings();
    // The context still holds the old class until this succeeds, so the steps that read its screen
    // settings and the model come after it.
    if (!context.Reload(false)) {
        // The reload has told the user why; the class cannot be worked on as it is.
        finish();
        app::EndSession(true);
        return;
    }
    // A term remembered from the old term division may be none of the new one's.
    classcontext::ClassScreenSettings& screen = context.screen();
    // With position 2 remembered from three terms and only two entries now, 2 >= 2 holds and the
    // position becomes 0. A negative position is reset in the same way.
    if (screen.currentTermPosition() < 0 ||
        screen.currentTermPosition() >= static_cast<int>(screen.termSelection.size())) {
        screen.setCurrentTermPosition(0);
    }
    m_model.RestoreAll();
    // Has to run before the settings page is entered again, while this page and its button still
    // exist.
    finish();
    app::CShellState* shell = app::GetShellState();
    // Without a shell or a main menu there are no screens to rebuild, and the import is complete
    // as it stands.
    if (app::CMainBase* menu = shell ? shell->mainMenu() : nullptr) {
        menu->SetupAfterLogin(false);
        // Re-entering rebuilds the settings screen, this page with it, from the class as imported.
        if (app::CSetting* settingsPage = menu->settingPage()) {
            // This can delete the page whose handler is running, so it must stay the last step; no
            // member may be used after it.
            settingsPage->OnEnterPage();
        }
    }
}

}  // namespace settings
