#pragma once

#include "platform/ui/DialogTemplate.h"

#include <QDialog>
#include <QHash>

#include <any>
#include <functional>
#include <optional>

class QTimer;

namespace platform::ui {

// A window built from a dialog template: controls addressed by id, modal with a result or modeless, numbered
// messages, timers by id, and the command notifications of its controls.
class Dialog : public QDialog {
public:
    explicit Dialog(int templateId, QWidget* parent = nullptr);
    ~Dialog() override;

    int templateId() const { return m_templateId; }
    const DialogTemplate* dialogTemplate() const { return m_template ? &*m_template : nullptr; }

    // Builds the window from its template and runs onInitDialog; false when the template is missing or
    // initialisation refused. Modeless windows are shown by the caller.
    bool create();
    // The window keeps its template's size until this: from then on its owner sizes it (screens, pages).
    void releaseFixedSize();
    // create(), then runs modally; the value given to endDialog, or IDCANCEL when the window could not be made.
    // A dialog that calls endDialog while it is set up ends with that value and is never shown.
    int doModal();
    void endDialog(int result);

    QWidget* item(int id) const;
    template <class T>
    T* itemAs(int id) const {
        return qobject_cast<T*>(item(id));
    }
    bool hasItem(int id) const { return item(id) != nullptr; }
    void enableItem(int id, bool enable = true);
    void showItem(int id, bool show = true);
    void setItemText(int id, const QString& text);
    QString itemText(int id) const;
    // Places a control created in code under an id (controls that take over a placeholder re-register here).
    void setItem(int id, QWidget* widget);

    // Starts (or restarts) the timer of an id; onTimer(id) follows every interval until stopTimer(id).
    void setTimer(int id, int intervalMs);
    void stopTimer(int id);
    bool isTimerActive(int id) const;
    // The interval the timer of the id was last started with; -1 when it never was.
    int timerInterval(int id) const;

    long send(int message, std::any payload = {});
    void post(int message, std::any payload = {});

    // Raises a command notification as a control does.
    void notifyCommand(int id, int code) { command(id, code); }

    // A control object taking over the template's control of an id: it gets the control's place, size, stacking,
    // tab position, font, enabled and visible state, and the id; the template's control goes. False when the
    // dialog has no control of that id.
    bool replaceItem(int id, QWidget* control);

    // Runs on every dialog when its controls are built, before onInitDialog (the main frame's control fonts).
    using OpenHook = std::function<void(Dialog&)>;
    static void setOpenHook(OpenHook hook);

    // Told of every dialog that initialised (tests look at each window the program makes); returns the watcher it
    // replaces.
    using InitialisedWatcher = std::function<void(Dialog&)>;
    static InitialisedWatcher setInitialisedWatcher(InitialisedWatcher watcher);

    // Runs every modal dialog in place of its event loop once it is built (tests answer modal dialogs so): the
    // runner gets the dialog and gives its result. An empty runner lets dialogs run on screen again.
    using ModalRunner = std::function<int(Dialog&)>;
    static void setModalRunner(ModalRunner runner);

    // Every handler a dialog runs for its controls, messages, timers and keys, and its initialisation, runs inside
    // the guard the shell installs, which catches what the open class's services throw when it cannot be read
    // (null: the handlers run as they are).
    using HandlerGuard = void (*)(Dialog& dialog, const std::function<void()>& handler);
    static void setHandlerGuard(HandlerGuard guard);

    // Ends every open edit of the window (platform/ui/OpenEdits.h); false when a typed value was refused. Commands,
    // Enter, Escape and closing run it first, and the shell before it asks a screen whether it may be left.
    bool endOpenEdits();

    // The dialog is running modally (or being set up to).
    bool runsModally() const { return m_modal || m_settingUpModal; }

protected:
    virtual bool onInitDialog() { return true; }
    virtual void onCommand(int id, int code) {}
    virtual long onMessage(int message, const std::any& payload) { return 0; }
    virtual void onTimer(int id) {}
    // Enter and Esc; the defaults end a modal dialog with IDOK or IDCANCEL.
    virtual void onOK() { endDialog(1); }
    virtual void onCancel() { endDialog(2); }

    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;
    void accept() override;

private:
    void command(int id, int code);
    void guarded(const std::function<void()>& handler);
    void buildControls();
    // The template's radio buttons answer in their groups: choosing one clears the others.
    void groupRadioButtons();
    QWidget* createControl(const ControlTemplate& c);

    int m_templateId;
    std::optional<DialogTemplate> m_template;
    bool m_created = false;
    bool m_modal = false;
    bool m_settingUpModal = false;
    std::optional<int> m_endedDuringSetUp;
    QHash<int, QWidget*> m_items;
    QHash<int, QTimer*> m_timers;
};

// The id a control has in its dialog (-1 when it has none).
int controlIdOf(const QWidget* control);

// A control's command notification to its parent dialog; nothing when the parent is no dialog.
void notifyParentCommand(QWidget* control, int code);

}  // namespace platform::ui
