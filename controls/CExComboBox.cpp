/*
 * Keeps a datum for each item in m_data, index by index, and turns Qt's change signal into notices
 * to the parent. The methods here that alter items or selection raise m_quiet while they run, and
 * onSelectionChanged drops signals that arrive meanwhile. Other changes are told at once and then
 * held as input until tellSettled sends the second notice.
 */
#include "controls/CExComboBox.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/Notifications.h"

namespace controls {

namespace {

// Counts a selection change made in code, so it is not reported as the user's.
class QuietChange {
public:
    // A counter rather than a flag lets guards nest: notices stay off until the outermost guard is
    // gone.
    explicit QuietChange(int& counter) : m_counter(counter) { ++m_counter; }
    ~QuietChange() { --m_counter; }
    QuietChange(const QuietChange&) = delete;
    QuietChange& operator=(const QuietChange&) = delete;

private:
    int& m_counter;
};

}  // namespace

CExComboBox::CExComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, &CExComboBox::onSelectionChanged);
}

bool CExComboBox::SubclassDlgItem(int id, platform::ui::Dialog* dialog) {
    auto* old = dialog ? qobject_cast<QComboBox*>(dialog->item(id)) : nullptr;
    if (!old) {
        return false;
    }
    QuietChange quiet(m_quiet);
    setEditable(old->isEditable());
    setMaxVisibleItems(old->maxVisibleItems());
    return dialog->replaceItem(id, this);
}

int CExComboBox::AddItem(const QString& text, ComboDatum datum) {
    QuietChange quiet(m_quiet);
    // Qt makes the first item added to an empty box current. Here selected is then -1, and putting
    // it back leaves nothing selected.
    const int selected = currentIndex();
    addItem(text);
    // A new item is never selected by being added.
    setCurrentIndex(selected);
    const int index = count() - 1;
    // Items appended without AddItem have no entry yet; the resize gives them an empty datum, so
    // the new datum lands at its own item's index.
    m_data.resize(static_cast<size_t>(count()));
    m_data[static_cast<size_t>(index)] = std::move(datum);
    return index;
}

void CExComboBox::ResetContent() {
    QuietChange quiet(m_quiet);
    clear();
    m_data.clear();
}

ComboDatum CExComboBox::GetCurSelData() const {
    const int index = currentIndex();
    if (index < 0 || static_cast<size_t>(index) >= m_data.size()) {
        return 0;
    }
    return m_data[static_cast<size_t>(index)];
}

int CExComboBox::SelectByData(const ComboDatum& datum) {
    // Without this check an empty datum would match the first item that carries none.
    if (std::holds_alternative<std::monostate>(datum)) {
        return -1;
    }
    for (size_t i = 0; i < m_data.size(); ++i) {
        if (m_data[i] == datum) {
            SetCurSel(static_cast<int>(i));
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CExComboBox::SetCurSel(int index) {
    QuietChange quiet(m_quiet);
    setCurrentIndex(index);
}

void CExComboBox::hidePopup() {
    // The next reported change reads and clears this flag, and its delayed notice gets a delay of
    // 0 instead of m_delayMs.
    m_closedUp = true;
    QComboBox::hidePopup();
}

void CExComboBox::onSelectionChanged() {
    if (m_quiet > 0) {
        return;
    }
    platform::ui::notifyParentCommand(this, platform::ui::CBN_EX_SELCHANGE);
    m_pendingDelay = m_closedUp ? 0 : m_delayMs;
    platform::ui::holdInput(
        this, m_pendingDelay, [this] { tellSettled(); }, true);
    m_closedUp = false;
}

bool CExComboBox::isDelayedNoticePending() const {
    return platform::ui::isInputHeld(this);
}

void CExComboBox::tellSettled() {
    platform::ui::notifyParentCommand(this, platform::ui::CBN_EX_SELCHANGE_DELAYED);
}

}  // namespace controls
