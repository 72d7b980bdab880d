#pragma once

#include "platform/ui/Dialog.h"

#include <QString>

namespace app {

// The wait window's template and its two lines.
inline constexpr int kWaitTemplate = 137;
inline constexpr int kWaitFirstLine = 7081;
inline constexpr int kWaitSecondLine = 7082;

// The program's wait window: two centred lines in a small window without a caption, put up in front of the
// caller's window while a long job runs on the user-interface thread and taken down when it is over. It is
// painted once when it is made; it has no buttons and cannot be closed by the user.
class CNewClsWait : public platform::ui::Dialog {
public:
    CNewClsWait();

    // The first line; the template's own ("クラスを作成しています...") when left empty.
    QString message;

    // Builds the window over the parent, centred, and shows and paints it at once; false when it could not be
    // made.
    bool Create(QWidget* parent);

protected:
    // A wait window of another template with the same two lines.
    explicit CNewClsWait(int dialogId);

    bool onInitDialog() override;
    // Neither Enter nor Esc closes it.
    void onOK() override {}
    void onCancel() override {}
};

}  // namespace app
