#pragma once

// A window made from a template that keeps what the keys made it do, and the templates the key tests make it from.

#include "platform/ui/Dialog.h"
#include "platform/ui/Notifications.h"

#include <vector>

namespace tests {

// Template 387 has no default button; template 139 has the default button 7091; template 125 is a panel (a wizard's
// page) without one.
inline constexpr int kNoDefaultTemplate = 387;
inline constexpr int kDefaultTemplate = 139;
inline constexpr int kDefaultButton = 7091;
inline constexpr int kPanelTemplate = 125;

// A window that keeps what it was asked to do: the buttons clicked, its OK and its cancel run.
class KeyLog : public platform::ui::Dialog {
public:
    KeyLog(int templateId, platform::ui::WindowKind kind, QWidget* parent = nullptr)
        : platform::ui::Dialog(templateId, kind, parent) {}
    std::vector<int> clicked;
    int oks = 0;
    int cancels = 0;

protected:
    void onCommand(int id, int code) override {
        if (code == platform::ui::BN_CLICKED) {
            clicked.push_back(id);
        }
    }
    void onOK() override {
        ++oks;
        platform::ui::Dialog::onOK();
    }
    void onCancel() override {
        ++cancels;
        platform::ui::Dialog::onCancel();
    }
};

}  // namespace tests
