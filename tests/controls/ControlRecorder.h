#pragma once

#include "controls/CExButton.h"
#include "controls/ControlMessages.h"
#include "platform/ui/Dialog.h"

#include <QStringList>

namespace tests {

// A dialog that writes down, in order, the messages and command notifications its controls send it.
class ControlRecorder : public platform::ui::Dialog {
public:
    ControlRecorder() : Dialog(0, platform::ui::WindowKind::Screen) { resize(300, 200); }

    QStringList log;
    std::vector<controls::EditEnded> endings;

    // A plain template control under the id, as the dialog loader makes it.
    template <class W>
    W* placeTemplateControl(int id, QRect rect = QRect(10, 10, 100, 30)) {
        auto* w = new W(this);
        w->setGeometry(rect);
        w->setProperty("controlId", id);
        setItem(id, w);
        return w;
    }

protected:
    long onMessage(int message, const std::any& payload) override {
        if (const auto* clicked = platform::ui::payloadAs<controls::ButtonClicked>(payload)) {
            log << QStringLiteral("clicked message (checked %1)").arg(clicked->button->GetCheck() ? 1 : 0);
        } else if (const auto* ended = platform::ui::payloadAs<controls::EditEnded>(payload)) {
            endings.push_back(*ended);
            log << QStringLiteral("ended %1").arg(ended->key);
        } else if (const auto* changed = platform::ui::payloadAs<controls::EditTextChanged>(payload)) {
            log << u"text "_qs + changed->text;
        }
        return 0;
    }
    void onCommand(int id, int code) override { log << QStringLiteral("command %1 %2").arg(id).arg(code, 0, 16); }
};

}  // namespace tests
