#pragma once

#include "controls/CExButton.h"
#include "platform/ui/Dialog.h"

#include <QString>

namespace version {

// "データベースの更新": the user names a new master archive; after the confirmation (CUpdateDBCert) it replaces
// the installed "BaseXML.zip". Ends with 1 after an update attempt (whatever the confirmation answered), 2 after
// キャンセル.
class CUpdateDB : public platform::ui::Dialog {
public:
    explicit CUpdateDB(QWidget* parent = nullptr);

    void OnBrowse();
    void OnUpdate();

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void onOK() override { OnUpdate(); }

private:
    void error(const char16_t* text);

    QString m_path;
    controls::CExButton m_browseButton;
    controls::CExButton m_updateButton;
    controls::CExButton m_cancelButton;
};

}  // namespace version
