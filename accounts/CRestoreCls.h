#pragma once

#include "controls/CExButton.h"
#include "platform/ui/Dialog.h"

namespace accounts {

// "クラスの復元": a class comes back from an automatic or manual backup archive. Ends with 1 after a restore and
// after a file that is no class archive; 2 after 取消 or Escape. A restore the data folder refuses leaves the
// dialog open for another file.
class CRestoreCls : public platform::ui::Dialog {
public:
    explicit CRestoreCls(QWidget* parent = nullptr);

    void OnBrowse();
    void OnRestore();

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    // Enter restores, as the default button does.
    void onOK() override { OnRestore(); }

private:
    controls::CExButton m_browseButton;
    controls::CExButton m_restoreButton;
    controls::CExButton m_cancelButton;
};

}  // namespace accounts
