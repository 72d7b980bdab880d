#include "platform/ui/SpinButton.h"

#include "platform/text/Halfwidth.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/OpenEdits.h"

#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace platform::ui {

namespace {

// The table a spin button starts with: faster the longer an arrow is held.
const std::vector<SpinAccel> kDefaultAccel = {{0, 1}, {2, 5}, {5, 20}};

QToolButton* makeArrow(QWidget* parent, Qt::ArrowType arrow) {
    auto* b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setAutoRepeat(true);
    // The focus stays in the buddy, as with a spin button of the system.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent),
      m_up(makeArrow(this, Qt::UpArrow)),
      m_down(makeArrow(this, Qt::DownArrow)),
      m_accel(kDefaultAccel) {
    for (const auto& [arrow, direction] : {std::pair{m_up, 1}, std::pair{m_down, -1}}) {
        // A held arrow repeats its press and click; the hold ends with the click after the release.
        connect(arrow, &QToolButton::pressed, this, [this] {
            if (!m_held.isValid()) {
                m_held.start();
            }
        });
        connect(arrow, &QToolButton::clicked, this, [this, arrow, direction] {
            Step(direction);
            if (!arrow->isDown()) {
                m_held.invalidate();
            }
        });
    }
}

bool SpinButton::SubclassDlgItem(int id, Dialog* dialog) {
    return dialog && dialog->replaceItem(id, this);
}

void SpinButton::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

void SpinButton::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
}

void SpinButton::SetPos(int position) {
    m_position = std::clamp(position, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    if (m_buddy) {
        m_buddy->setText(QString::number(m_position));
    }
}

int SpinButton::GetPos() const {
    if (m_buddy) {
        bool ok = false;
        // A number typed with the input method on is a number all the same.
        const int typed = platform::text::toHalfwidthNumber(m_buddy->text()).trimmed().toInt(&ok);
        if (ok && typed >= std::min(m_lower, m_upper) && typed <= std::max(m_lower, m_upper)) {
            return typed;
        }
    }
    return m_position;
}

void SpinButton::SetAccel(std::vector<SpinAccel> table) {
    std::stable_sort(table.begin(), table.end(),
                     [](const SpinAccel& a, const SpinAccel& b) { return a.seconds < b.seconds; });
    m_accel = std::move(table);
}

int SpinButton::currentIncrement() const {
    const qint64 seconds = m_held.isValid() ? m_held.elapsed() / 1000 : 0;
    int increment = 1;
    for (const SpinAccel& entry : m_accel) {
        if (entry.seconds <= seconds) {
            increment = entry.increment;
        }
    }
    return increment;
}

void SpinButton::Step(int direction) {
    // The arrows take no focus, so no lost focus ends an edit open beside them: the step is a way out like any.
    if (!endOpenEdits(window())) {
        return;
    }
    const int position = GetPos();
    const int delta = direction * currentIncrement();
    const SpinDeltaNotice notice{controlIdOf(this), position, delta};
    if (sendMessage(parentWidget(), WM_NOTIFY, notice) != 0) {
        return;
    }
    SetPos(position + delta);
}

}  // namespace platform::ui
