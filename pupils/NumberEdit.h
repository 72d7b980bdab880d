#pragma once

#include <QLineEdit>

namespace platform::ui {
class Dialog;
}

namespace pupils {

// A plain one-line edit that tells its dialog each time it loses the focus (EN_KILLFOCUS), however the focus goes.
class NumberEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit NumberEdit(QWidget* parent = nullptr);

    // Takes over the template edit of the id (its text too); false when the dialog has none.
    bool SubclassDlgItem(int id, platform::ui::Dialog* dialog);

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace pupils
