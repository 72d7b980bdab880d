#pragma once

#include "controls/CExButton.h"
#include "platform/ui/Dialog.h"

#include <QFont>
#include <QString>

namespace accounts {

// "システムフォルダの設定": the shared system folder, asked at start-up before the main frame exists. On removable
// media only the program's own folder can be given. Ends with 1 after 完了 (the folder passed its checks), 2 after
// キャンセル or closing the window. Writes nothing itself.
class CSetSystemDlg : public platform::ui::Dialog {
public:
    CSetSystemDlg();

    void OnBrowse();
    void OnDone();

    // The chosen folder without one trailing separator (a lone separator stays); valid after 完了.
    QString GetSystemFolder() const;

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void onOK() override { OnDone(); }

private:
    QFont m_buttonFont;
    controls::CExButton m_browseButton;
    controls::CExButton m_doneButton;
    controls::CExButton m_cancelButton;
    QString m_folder;
};

}  // namespace accounts
