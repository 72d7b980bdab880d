/*
 * Writes the open class's settings to a zip file the user names. The handler suggests a file name,
 * refuses a path that is too long, and hands the class archive to WriteClassSettingsFile, whose
 * result decides the message. Once past the first check, every route, cancelling included, ends in
 * the same lines that reset the progress bar and release the button.
 */
#include "app/CMainFrame.h"
#include "app/CommonDialogs.h"
#include "app/MainMenuDisabled.h"
#include "classcontext/CClassContext.h"
#include "common/MessageCaptions.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Prompts.h"
#include "settings/CChgCfgExamScreen.h"
#include "settings/ClassSettingsFile.h"
#include "settings/TestSettingsPageIds.h"

namespace settings {

using namespace page;

namespace {

constexpr int kProgressStart = 20;
constexpr int kProgressDone = 100;

void progress(app::CMainFrame& frame, int percent, const QString& text) {
    frame.ShowProgress(percent, text);
}

}  // namespace

void CChgCfgExamScreen::OnExportSettings() {
    app::CMainFrame* frame = app::GetMainFrame();
    if (!frame || !frame->IsClassOpen()) {
        return;
    }
    // Keeps the main menu disabled until the handler returns, while dialogs are open and the file
    // is written.
    const app::MainMenuDisabled menuDisabled;
    m_exportButton.SetCheck(true);
    const classcontext::ClassHeader& header = frame->ClassContext().screen().header;
    // Grade 3 and class 1 give クラス設定データ(3年1組).zip.
    const QString fileName = QString::fromUtf16(kSettingsFileName).arg(header.gradeText, header.className);
    const std::optional<QString> path = app::ShowFileDialog(fileName, QString::fromUtf16(app::kZipFileFilter), {}, this,
                                                            QString::fromUtf16(kSaveAsTitle), false);
    // A path of 220 characters passes and one of 221 is refused, before anything is written.
    if (path && path->size() > kLongestSettingsFilePath) {
        platform::ui::appMessageBox(QString::fromUtf16(kPathTooLong), platform::ui::MessageButtons::Ok,
                                    platform::ui::MessageIcon::Exclamation);
    } else if (path) {
        const QString saving = QString::fromUtf16(kSavingProgress);
        progress(*frame, kProgressStart, saving);
        switch (WriteClassSettingsFile(frame->ClassContext().archivePath(), *path)) {
            case SettingsFileWrite::Written:
                progress(*frame, kProgressDone, saving);
                platform::ui::messageBox(this, QString::fromUtf16(kExported),
                                         QString::fromUtf16(common::kSuccessCaption),
                                         platform::ui::MessageIcon::Information);
                break;
            case SettingsFileWrite::CopyFailed:
                platform::ui::messageBox(this, QString::fromUtf16(kExportFailed),
                                         QString::fromUtf16(common::kErrorCaption), platform::ui::MessageIcon::Stop);
                break;
            case SettingsFileWrite::NotSaved:
                // The save routine has told the user why.
                break;
        }
    }
    // Fills the bar and then empties it, whatever the outcome above was.
    progress(*frame, kProgressDone, QString::fromUtf16(kSavingProgress));
    progress(*frame, 0, {});
    m_exportButton.SetCheck(false);
}

}  // namespace settings
