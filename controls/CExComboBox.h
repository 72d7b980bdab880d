#pragma once

#include <QComboBox>
#include <QString>

#include <variant>
#include <vector>

namespace platform::ui {
class Dialog;
}

namespace controls {

// The datum an item carries beside its caption: nothing, a number or a text. Data of different kinds never match.
using ComboDatum = std::variant<std::monostate, int, QString>;

// The default delay of the delayed selection notice.
inline constexpr int kDefaultSelChangeDelayMs = 60;

// The drop-down list of every screen. A selection the user makes is told to the parent twice: at once
// (CBN_EX_SELCHANGE) and once more when the user has stopped moving through the list for the delay
// (CBN_EX_SELCHANGE_DELAYED), so that a screen can put off expensive reloading until the choice settles. After
// the list closes up the delayed notice follows at once. Selections made in code are not told. The delayed notice
// is held input (platform/ui/HeldInput.h): a key or press that goes elsewhere hears it first.
class CExComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CExComboBox(QWidget* parent = nullptr);

    // Takes over the template combo box of the id; false when the dialog has none.
    bool SubclassDlgItem(int id, platform::ui::Dialog* dialog);

    // Appends an item; returns its index.
    int AddItem(const QString& text, ComboDatum datum = {});
    void ResetContent();
    // The datum of the selected item, or the number 0 when nothing is selected.
    ComboDatum GetCurSelData() const;
    // Selects the first item whose datum is of the same kind and value and returns its index; -1 leaves the
    // selection as it was.
    int SelectByData(const ComboDatum& datum);
    int GetCurSel() const { return currentIndex(); }
    void SetCurSel(int index);

    void SetSelChangeDelay(int milliseconds) { m_delayMs = milliseconds; }
    bool isDelayedNoticePending() const;
    int pendingDelay() const { return m_pendingDelay; }

    void hidePopup() override;

private:
    void onSelectionChanged();
    void tellSettled();

    bool m_closedUp = false;
    int m_delayMs = kDefaultSelChangeDelayMs;
    int m_pendingDelay = 0;
    int m_quiet = 0;  // selections made in code
    std::vector<ComboDatum> m_data;
};

}  // namespace controls
