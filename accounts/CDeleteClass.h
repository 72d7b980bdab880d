#pragma once

#include "accounts/ClassInfo.h"
#include "controls/CExButton.h"
#include "platform/ui/Dialog.h"

namespace accounts {

// "クラスの削除": asks for the password of the class about to be deleted. Ends with 1 when the password matched,
// 2 after 取消 or Escape; Enter checks the password as 削除 does. A wrong password offers the class's secret
// question when it has one.
class CDeleteClass : public platform::ui::Dialog {
public:
    // The record is not owned and must outlive the dialog.
    explicit CDeleteClass(const _stClassInfo& record, QWidget* parent = nullptr);

    void OnDelete();

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void onOK() override { OnDelete(); }

private:
    const _stClassInfo& m_record;
    controls::CExButton m_cancelButton;
    controls::CExButton m_deleteButton;
};

}  // namespace accounts
