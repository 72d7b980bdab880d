/*
 * Keeps one queue of delayed actions for the whole application and runs them in the order they
 * were held. hold adds an entry and starts a single-shot timer for the soonest deadline; while
 * anything is held, an event filter on the application also runs the queue before the next key,
 * composition, mouse press or close. Both ways end in applyBefore, and rearm then sets the timer
 * and filter to fit what is left.
 */
#include "platform/ui/HeldInput.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <limits>

namespace platform::ui {

namespace {

// One delayed action. The QPointer turns null when the owner is destroyed, and such an entry is
// discarded without running.
struct Held {
    QPointer<QObject> owner;
    std::function<void()> apply;
    QDeadlineTimer due;
    bool settling = false;
};

// Whether the widget is the owner or lies inside it, its popups included (a list's drop-down is a window of its
// own whose parent is the list).
bool goesTo(const QWidget* widget, const QObject* owner) {
    for (const QObject* each = widget; each; each = each->parent()) {
        if (each == owner) {
            return true;
        }
    }
    return false;
}

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr;
}

class HeldQueue : public QObject {
public:
    HeldQueue() {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { applyDue(); });
    }

    void hold(QObject* owner, int delayMs, std::function<void()> apply, bool settling) {
        // The new settling entry goes to the back, not to the old one's place, so it runs after
        // keys held in between.
        if (settling) {
            m_held.erase(std::remove_if(m_held.begin(), m_held.end(),
                                        [owner](const Held& h) { return h.settling && h.owner == owner; }),
                         m_held.end());
        }
        m_held.push_back({owner, std::move(apply), QDeadlineTimer(std::max(delayMs, 0)), settling});
        if (!m_watching) {
            qApp->installEventFilter(this);
            m_watching = true;
        }
        rearm();
    }

    // Applies, in order, what was held before the input that now goes to `receiver` (none: everything).
    bool applyBefore(const QWidget* receiver, bool onlyDue, bool keepSettling = false) {
        // An action can bring in events that lead back here. The nested call does nothing, so the
        // outer pass keeps the order.
        if (m_applying) {
            return false;
        }
        m_applying = true;
        bool applied = false;
        // The last entry due now: it and everything held before it are applied, in order.
        std::size_t upTo = m_held.size();
        // An entry that is due takes the earlier ones with it: with A held for 300 ms and then B
        // for 50 ms, B's deadline gives upTo 2 and A runs first, ahead of its time.
        if (onlyDue) {
            upTo = 0;
            for (std::size_t i = 0; i < m_held.size(); ++i) {
                if (m_held[i].due.hasExpired()) {
                    upTo = i + 1;
                }
            }
        }
        std::deque<Held> waiting;
        // upTo is counted before the first action runs. Actions may drop entries, so the queue is
        // checked for emptiness each round.
        for (std::size_t done = 0; done < upTo && !m_held.empty(); ++done) {
            Held next = std::move(m_held.front());
            // The entry leaves the queue before it runs, so an action that drops its owner's input
            // cannot destroy the function being executed.
            m_held.pop_front();
            if (!next.owner) {
                continue;
            }
            // A settling entry is set aside when only keys are to be applied, or when the input
            // goes to its owner, as when the user moves on through the same list.
            if (next.settling && (keepSettling || (receiver && goesTo(receiver, next.owner)))) {
                waiting.push_back(std::move(next));
                continue;
            }
            // What the action holds anew joins the queue behind what is still waiting.
            next.apply();
            applied = true;
        }
        // Entries set aside return to the front, ahead of anything the actions held meanwhile.
        m_held.insert(m_held.begin(), std::make_move_iterator(waiting.begin()), std::make_move_iterator(waiting.end()));
        m_applying = false;
        // A timeout that came during an action was turned away by m_applying, so the timer must be
        // started again here.
        rearm();
        return applied;
    }

    bool holds(const QObject* owner) const {
        return std::any_of(m_held.begin(), m_held.end(), [owner](const Held& h) { return h.owner == owner; });
    }

    void drop(const QObject* owner) {
        m_held.erase(std::remove_if(m_held.begin(), m_held.end(), [owner](const Held& h) { return h.owner == owner; }),
                     m_held.end());
        rearm();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                // Pressing Shift or Ctrl alone is not yet input; the key that follows it applies
                // the queue.
                if (isModifierKey(static_cast<QKeyEvent*>(event)->key())) {
                    return false;
                }
                break;
            case QEvent::InputMethod: {
                const auto* im = static_cast<QInputMethodEvent*>(event);
                // An event with neither committed nor composed text enters nothing, so it leaves
                // the queue waiting.
                if (im->commitString().isEmpty() && im->preeditString().isEmpty()) {
                    return false;
                }
                break;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::Close:
                break;
            default:
                return false;
        }
        // An application filter also sees events sent to objects that are not widgets, such as the
        // native window; those pass by.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || m_held.empty()) {
            return false;
        }
        // The action may delete the widget, so only a QPointer can be tested afterwards.
        const QPointer<QWidget> receiver(widget);
        applyBefore(widget, false);
        // The action closed the window the input was going to: there is nothing left for it to reach.
        return !receiver;
    }

private:
    void applyDue() { applyBefore(nullptr, true); }

    // Has to follow each change of the queue: it discards entries without an owner, and with
    // nothing left stops the timer and takes the filter off the application.
    void rearm() {
        m_held.erase(std::remove_if(m_held.begin(), m_held.end(), [](const Held& h) { return !h.owner; }),
                     m_held.end());
        if (m_held.empty()) {
            m_timer.stop();
            if (m_watching) {
                qApp->removeEventFilter(this);
                m_watching = false;
            }
            return;
        }
        qint64 soonest = std::numeric_limits<qint64>::max();
        for (const Held& h : m_held) {
            soonest = std::min(soonest, h.due.remainingTime());
        }
        // Starting a running timer replaces its interval. Entries due in 300 and 50 ms give 50,
        // and an overdue one gives 0.
        m_timer.start(static_cast<int>(std::clamp<qint64>(soonest, 0, std::numeric_limits<int>::max())));
    }

    std::deque<Held> m_held;
    QTimer m_timer;
    bool m_watching = false;
    bool m_applying = false;
};

HeldQueue& queue() {
    static HeldQueue* held = new HeldQueue;  // lives as long as the application's event loop
    return *held;
}

}  // namespace

void holdInput(QObject* owner, int delayMs, std::function<void()> apply, bool settling) {
    if (!owner || !apply) {
        return;
    }
    queue().hold(owner, delayMs, std::move(apply), settling);
}

bool applyHeldInput() {
    return queue().applyBefore(nullptr, false);
}

bool applyHeldKeys() {
    return queue().applyBefore(nullptr, false, true);
}

bool isInputHeld(const QObject* owner) {
    return queue().holds(owner);
}

void dropHeldInput(const QObject* owner) {
    queue().drop(owner);
}

}  // namespace platform::ui
