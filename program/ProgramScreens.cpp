#include "program/ProgramScreens.h"

#include "accounts/CDataTakeOut.h"
#include "accounts/DataTakeOutIds.h"
#include "accounts/OnlineVersionCheck.h"
#include "accounts/classpages/CChgCfgCls.h"
#include "accounts/classpages/CChgCfgFileCfg.h"
#include "accounts/classpages/ClassSettingsPageIds.h"
#include "accounts/classpages/FileSettingsPageIds.h"
#include "app/CMainFrame.h"
#include "app/OtherMenuPages.h"
#include "app/PrintPreviewPanel.h"
#include "app/ScreenRegistry.h"
#include "common/CConfig.h"
#include "common/Product.h"
#include "platform/ipc/CloseChannel.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "settings/CChgCfgExamScreenBottom.h"
#include "settings/CChgCfgNameList.h"
#include "settings/NameListIds.h"
#include "settings/TestSettingsScreenIds.h"
#include "version/CVersionPopup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace app {

void RegisterProgramScreens() {
    RegisterScreen(accounts::takeout::kTemplate,
                   {[](platform::ui::Dialog&) { return std::make_unique<accounts::CDataTakeOut>(); }});
    RegisterScreen(settings::screen::kTemplate,
                   {[](platform::ui::Dialog&) { return std::make_unique<settings::CChgCfgExamScreenBottom>(); }});
    RegisterScreen(settings::namelist::kTemplate,
                   {[](platform::ui::Dialog&) { return std::make_unique<settings::CChgCfgNameList>(); }});
    RegisterScreen(settings::classpage::kTemplate,
                   {[](platform::ui::Dialog&) { return std::make_unique<settings::CChgCfgCls>(); }});
    RegisterScreen(settings::filepage::kTemplate,
                   {[](platform::ui::Dialog&) { return std::make_unique<settings::CChgCfgFileCfg>(); }});
    ScreenEntry popup;
    popup.make = [](platform::ui::Dialog& owner) { return std::make_unique<version::CVersionPopup>(&owner); };
    RegisterScreen(kVersionPopupDialog, std::move(popup));
    // The main view shows the print preview in place of the main menu.
    InstallPrintPreviewFactory([](QWidget* parent) -> PrintPreviewPanel* {
        auto* preview = new reports::CPrintPreviewDlg(parent);
        if (!preview->create()) {
            delete preview;
            return nullptr;
        }
        preview->releaseFixedSize();
        return preview;
    });
}

std::unique_ptr<accounts::VersionCheck> MakeVersionCheck() {
    return std::make_unique<accounts::OnlineVersionCheck>(std::make_unique<accounts::HttpVersionFileFetcher>(),
                                                          GetConfig().versionFileUrl());
}

std::unique_ptr<platform::ipc::CloseChannel> OpenCloseChannel(CMainFrame& frame) {
    auto channel = std::make_unique<platform::ipc::CloseChannel>();
    QPointer<CMainFrame> target(&frame);
    const bool listening =
        channel->listen(platform::ipc::closeChannelName(productTitle(), QCoreApplication::applicationPid()), [target] {
            // After the message that asked: the asking dialog may still be unwinding.
            QTimer::singleShot(0, [target] {
                if (!target || target->IsClassOpen()) {
                    qDebug() << "a close request was refused: a class is open";
                    return;
                }
                for (QWidget* window : QApplication::topLevelWidgets()) {
                    if (auto* dialog = qobject_cast<QDialog*>(window);
                        dialog && dialog->isVisible() && dialog->isModal()) {
                        dialog->reject();
                    }
                }
                // Closed in the same turn as a modal dialog it rejects, the frame would go without ending the
                // program: it closes once that turn is over.
                QTimer::singleShot(0, [target] {
                    if (target) {
                        target->close();
                    }
                });
            });
        });
    if (!listening) {
        qDebug() << "the close channel could not be opened";
    }
    return channel;
}

}  // namespace app
