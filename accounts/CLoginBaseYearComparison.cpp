// The login screen's entrance to the year comparison and the workbook output its dialog calls back for.
#include "accounts/CLoginBase.h"
#include "accounts/CNewClsWait.h"
#include "accounts/DataFolderChange.h"
#include "accounts/LoginScreenIds.h"
#include "accounts/YearComparisonOutput.h"
#include "app/CMainFrame.h"
#include "app/ScreenRegistry.h"
#include "common/Product.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

namespace accounts {

using login::kYearComparisonDialog;

namespace {

constexpr char16_t kCollectingMessage[] = u"児童成績を集計しています...";
constexpr char16_t kCleaningUpMessage[] = u"処理しています...";
constexpr char16_t kWrittenMessage[] = u"ファイルを出力しました";

}  // namespace

void CLoginBase::OnYearComparisonButton() {
    if (!VerifyDataFolder(this, *this)) {
        return;
    }
    // Without a dialog the command ends quietly, before the screen is disabled, so no exit leaves
    // it disabled.
    std::unique_ptr<platform::ui::Dialog> dialog = app::MakeScreen(kYearComparisonDialog, *this);
    if (!dialog) {
        return;
    }
    setEnabled(false);
    dialog->doModal();
    setEnabled(true);
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->activateWindow();
        frame->raise();
    }
}

void CLoginBase::OutputYearComparison() {
    std::unique_ptr<YearComparisonOutput> output;
    {
        // This block ends the wait cursor and the collecting window before the workbook is written
        // and the result is told.
        const platform::ui::WaitCursor busy;
        CNewClsWait wait;
        wait.message = QString::fromUtf16(kCollectingMessage);
        wait.Create(this);
        output = MakeYearComparisonOutput(*this, listedClasses());
        if (!output) {
            // Without an output object nothing is collected, written or told here.
            return;
        }
        output->CollectData();
    }
    // A false result shows no message here, and the cleaning up below runs all the same.
    if (output->Output()) {
        platform::ui::messageBox(this, QString::fromUtf16(kWrittenMessage), common::productTitle(),
                                 platform::ui::MessageIcon::Information);
    }
    CNewClsWait wait;
    wait.message = QString::fromUtf16(kCleaningUpMessage);
    wait.Create(this);
    // Released by hand while the window is up. Left to the end of the function, the output would
    // be destroyed after the window, as locals go in reverse order of declaration, and the user
    // would wait without a message.
    output.reset();
}

}  // namespace accounts
