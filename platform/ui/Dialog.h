#pragma once

#include "platform/ui/DialogTemplate.h"

#include <QDialog>
#include <QHash>

#include <any>
#include <functional>
#include <optional>

class QAbstractButton;
class QTimer;

namespace platform::ui {

// What a window is. It decides what Enter and Esc do once the control in focus has left the key to the window (a
// grid moves on with Enter, a field's edit takes Enter as the end of its typing), and every window states it when it
// is made. Whatever the kind, Enter presses the push button in focus, and else the window's default button.
enum class WindowKind {
    // Shown in the main view in place of another: the login screen, the menu, its pages and their screens. Enter and
    // Esc never hide it: without a default button Enter does nothing more, and Esc nothing at all.
    Screen,
    // Laid into a screen or a dialog (the guidance record's minimums, a software keyboard, a wizard's page): without
    // a default button of its own, Enter and Esc go on to the window it lies in.
    Panel,
    // The print preview: as a screen; only its 閉じる and the window's close command end it.
    Preview,
    // A window of its own over the program: without a default button Enter is the dialog's onOK (nothing unless it
    // says), and Esc is its キャンセル, onCancel.
    Dialog,
};

// A window built from a dialog template: controls addressed by id, modal with a result or modeless, numbered
// messages, timers by id, and the command notifications of its controls.
class Dialog : public QDialog {
public:
    Dialog(int templateId, WindowKind kind, QWidget* parent = nullptr);
    ~Dialog() override;

    int templateId() const { return m_templateId; }
    WindowKind kind() const { return m_kind; }
    // The button Enter presses when no push button has the focus: the template's default button; -1 when it has
    // none.
    int defaultButtonId() const { return m_defaultButton; }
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
    // The whole number a field's text starts with, as the teacher typed it: with the input method on the digits
    // may be full-width ("１２" 12); 0 when it starts with none.
    int itemNumber(int id) const;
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
    // A dialog's Enter where neither a push button in focus nor a default button takes it: nothing unless the
    // dialog says. Windows of the other kinds never get it.
    virtual void onOK() {}
    // A dialog's Esc, and the window's close command (×, Alt+F4) of any window: ends it with IDCANCEL unless the
    // window says.
    virtual void onCancel();

    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;
    void accept() override;

private:
    void command(int id, int code);
    void guarded(const std::function<void()>& handler);
    // The default button when it can be pressed now.
    QAbstractButton* usableDefaultButton() const;
    // A dialog opens with the keyboard where its template puts it: on its first control that takes the focus by Tab,
    // unless its initialisation chose another.
    void focusFirstTabStop();
    void buildControls();
    // The template's radio buttons answer in their groups: choosing one clears the others.
    void groupRadioButtons();
    QWidget* createControl(const ControlTemplate& c);

    int m_templateId;
    WindowKind m_kind;
    int m_defaultButton = -1;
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
