#include "platform/ui/Dialog.h"

#include "platform/paint/ImageCache.h"
#include "platform/text/LeadingNumber.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/LinePaste.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/OpenEdits.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RadioGroups.h"
#include "platform/ui/WrappingCheckBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>

#include <utility>

namespace platform::ui {

namespace {

Dialog::OpenHook& openHook() {
    static Dialog::OpenHook hook;
    return hook;
}

Dialog::InitialisedWatcher& initialisedWatcher() {
    static Dialog::InitialisedWatcher watcher;
    return watcher;
}

Dialog::ModalRunner& modalRunner() {
    static Dialog::ModalRunner runner;
    return runner;
}

Dialog::HandlerGuard g_handlerGuard = nullptr;

// A template's radio button: a click chooses it and never clears it, as a click on a chosen radio button of a group
// leaves it chosen.
class TemplateRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override { setChecked(true); }
};

// A template's static of the style "notify": a click on it (the left button let go over it) tells its dialog.
class NotifyingLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            notifyParentCommand(this, STN_CLICKED);
        }
    }
};

}  // namespace

Dialog::Dialog(int templateId, WindowKind kind, QWidget* parent)
    : QDialog(parent), m_templateId(templateId), m_kind(kind) {
    installOpenEditRule();
    installLinePasteRule();
}

void Dialog::setOpenHook(OpenHook hook) {
    openHook() = std::move(hook);
}

Dialog::InitialisedWatcher Dialog::setInitialisedWatcher(InitialisedWatcher watcher) {
    return std::exchange(initialisedWatcher(), std::move(watcher));
}

void Dialog::setModalRunner(ModalRunner runner) {
    modalRunner() = std::move(runner);
}

void Dialog::setHandlerGuard(HandlerGuard guard) {
    g_handlerGuard = guard;
}

void Dialog::guarded(const std::function<void()>& handler) {
    if (g_handlerGuard) {
        g_handlerGuard(*this, handler);
    } else {
        handler();
    }
}

namespace {

// The notifications that run a command or switch what a screen shows; typing and focus notices are none.
bool isCommand(int code) {
    switch (code) {
        case BN_CLICKED:
        case CBN_SELCHANGE:
        case CBN_DBLCLK:
        case CBN_EX_SELCHANGE:
        case CBN_EX_SELCHANGE_DELAYED:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool Dialog::endOpenEdits() {
    return platform::ui::endOpenEdits(window());
}

void Dialog::command(int id, int code) {
    // What was typed and is still open reaches its cell first; a refused value keeps the command from running.
    if (isCommand(code) && !endOpenEdits()) {
        return;
    }
    guarded([this, id, code] { onCommand(id, code); });
}

Dialog::~Dialog() {
    // Its controls outlive this part of the window (they go with QWidget's destructor): a field that loses the
    // focus as the window hides must not call the notices of a dialog that is gone.
    for (QObject* child : findChildren<QObject*>()) {
        child->disconnect(this);
    }
}

bool Dialog::create() {
    if (m_created) {
        return true;
    }
    m_template = DialogTemplate::load(m_templateId);
    if (!m_template) {
        return false;
    }
    const DialogTemplate& t = *m_template;
    if (t.hasStyle(u"child"_qs)) {
        setWindowFlags(Qt::Widget);
    } else if (!t.hasStyle(u"caption"_qs)) {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    } else {
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    }
    setWindowTitle(t.caption);
    const QFont font = templateFont(t.fontFace, t.fontPoints);
    setFont(font);
    setFixedSize(DialogUnits::forFont(font).toPixels(t.size));
    buildControls();
    m_created = true;
    if (openHook()) {
        openHook()(*this);
    }
    bool initialised = false;
    guarded([this, &initialised] { initialised = onInitDialog(); });
    if (initialised && m_kind == WindowKind::Dialog) {
        focusFirstTabStop();
    }
    if (initialised && initialisedWatcher()) {
        initialisedWatcher()(*this);
    }
    return initialised;
}

void Dialog::focusFirstTabStop() {
    if (focusWidget()) {
        return;
    }
    // The focus chain runs in the template's order: the controls were made in it, and a control taking over one
    // takes its place in the chain.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void Dialog::releaseFixedSize() {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

int Dialog::doModal() {
    m_endedDuringSetUp.reset();
    m_settingUpModal = true;
    const bool created = create();
    m_settingUpModal = false;
    // A dialog that ended itself while it was set up is never shown.
    if (m_endedDuringSetUp) {
        return *m_endedDuringSetUp;
    }
    if (!created) {
        return IDCANCEL;
    }
    if (modalRunner()) {
        // A copy: the runner may install another while it runs.
        const ModalRunner runner = modalRunner();
        return runner(*this);
    }
    m_modal = true;
    const int result = exec();
    m_modal = false;
    return result;
}

void Dialog::endDialog(int result) {
    if (m_settingUpModal) {
        m_endedDuringSetUp = result;
        return;
    }
    if (m_modal) {
        done(result);
    } else {
        setResult(result);
        hide();
    }
}

void Dialog::buildControls() {
    const DialogUnits units = DialogUnits::forFont(font());
    for (const auto& c : m_template->controls) {
        QWidget* w = createControl(c);
        if (!w) {
            continue;
        }
        QRect rect = units.toPixels(c.rect);
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // A combo box's template height is that of its dropped list; closed it is as high as its font needs.
            const int closed = combo->sizeHint().height();
            const int itemHeight = std::max(1, combo->fontMetrics().height() + 2);
            combo->setMaxVisibleItems(std::max(1, (rect.height() - closed) / itemHeight));
            rect.setHeight(closed);
        }
        w->setGeometry(rect);
        w->setProperty("controlId", c.id);
        if (c.hasStyle(u"disabled"_qs)) {
            w->setEnabled(false);
        }
        if (c.hasStyle(u"hidden"_qs)) {
            w->hide();
        }
        if (c.id >= 0 && !m_items.contains(c.id)) {
            m_items.insert(c.id, w);
        }
        if (c.kind == u"defbutton" && m_defaultButton < 0) {
            m_defaultButton = c.id;
        }
    }
    groupRadioButtons();
}

void Dialog::groupRadioButtons() {
    for (const std::vector<int>& ids : RadioGroupsOf(*m_template)) {
        QList<QPointer<QAbstractButton>> group;
        for (const int id : ids) {
            group << itemAs<QAbstractButton>(id);
        }
        // Whoever chooses a button of the group, the teacher or the screen, the others are no longer chosen.
        for (const QPointer<QAbstractButton>& button : group) {
            if (!button) {
                continue;
            }
            connect(button, &QAbstractButton::toggled, this, [group, chosen = button.data()](bool on) {
                if (!on) {
                    return;
                }
                for (const QPointer<QAbstractButton>& other : group) {
                    if (other && other != chosen) {
                        other->setChecked(false);
                    }
                }
            });
        }
    }
}

QWidget* Dialog::createControl(const ControlTemplate& c) {
    const int id = c.id;
    if (c.kind == u"button" || c.kind == u"defbutton") {
        auto* b = new QPushButton(c.text, this);
        b->setAutoDefault(false);
        b->setDefault(c.kind == u"defbutton");
        connect(b, &QPushButton::clicked, this, [this, id] { command(id, BN_CLICKED); });
        return b;
    }
    if (c.kind == u"check") {
        auto* b = c.hasStyle(u"multiline"_qs) ? new WrappingCheckBox(c.text, this) : new QCheckBox(c.text, this);
        connect(b, &QCheckBox::clicked, this, [this, id] { command(id, BN_CLICKED); });
        return b;
    }
    if (c.kind == u"radio") {
        auto* b = new TemplateRadioButton(c.text, this);
        // Qt's own groups would take every button of the window as one: the dialog keeps the template's groups.
        b->setAutoExclusive(false);
        connect(b, &QRadioButton::clicked, this, [this, id] { command(id, BN_CLICKED); });
        return b;
    }
    if (c.kind == u"group") {
        auto* g = new QGroupBox(c.text, this);
        g->lower();
        return g;
    }
    if (c.kind == u"static") {
        auto* l = c.hasStyle(u"notify"_qs) ? new NotifyingLabel(c.text, this) : new QLabel(c.text, this);
        if (c.hasStyle(u"center"_qs)) {
            l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        } else if (c.hasStyle(u"right"_qs)) {
            l->setAlignment(Qt::AlignRight | Qt::AlignTop);
        } else {
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        l->setWordWrap(!c.hasStyle(u"simple"_qs));
        // A display the user reads but cannot edit stands in a sunken field.
        if (c.hasStyle(u"sunken"_qs)) {
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        }
        return l;
    }
    if (c.kind == u"picture") {
        auto* l = new QLabel(this);
        l->setPixmap(QPixmap::fromImage(paint::readPicture(QStringLiteral(":/pictures/%1.png").arg(c.text))));
        return l;
    }
    if (c.kind == u"edit" && c.hasStyle(u"multiline"_qs)) {
        auto* e = new QPlainTextEdit(c.text, this);
        e->setReadOnly(c.hasStyle(u"readonly"_qs));
        connect(e, &QPlainTextEdit::textChanged, this, [this, id] { command(id, EN_CHANGE); });
        return e;
    }
    if (c.kind == u"edit") {
        auto* e = new QLineEdit(c.text, this);
        e->setReadOnly(c.hasStyle(u"readonly"_qs));
        if (c.hasStyle(u"password"_qs)) {
            e->setEchoMode(QLineEdit::Password);
        }
        if (c.hasStyle(u"center"_qs)) {
            e->setAlignment(Qt::AlignCenter);
        } else if (c.hasStyle(u"right"_qs)) {
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        connect(e, &QLineEdit::textChanged, this, [this, id] { command(id, EN_CHANGE); });
        connect(e, &QLineEdit::editingFinished, this, [this, id] { command(id, EN_KILLFOCUS); });
        return e;
    }
    if (c.kind == u"combo") {
        auto* b = new QComboBox(this);
        b->setEditable(c.hasStyle(u"dropdown"_qs));
        connect(b, &QComboBox::activated, this, [this, id] { command(id, CBN_SELCHANGE); });
        return b;
    }
    if (c.kind == u"list") {
        auto* l = new QListWidget(this);
        connect(l, &QListWidget::currentRowChanged, this, [this, id] { command(id, LBN_SELCHANGE); });
        connect(l, &QListWidget::itemDoubleClicked, this, [this, id] { command(id, LBN_DBLCLK); });
        return l;
    }
    if (c.kind == u"progress") {
        auto* p = new QProgressBar(this);
        p->setRange(0, 100);
        p->setValue(0);
        p->setTextVisible(false);
        return p;
    }
    if (c.kind == u"scrollbar") {
        return new QScrollBar(c.hasStyle(u"horizontal"_qs) ? Qt::Horizontal : Qt::Vertical, this);
    }
    if (c.kind == u"spin") {
        return new QSpinBox(this);
    }
    return createControlOfClass(c.kind, this);
}

QWidget* Dialog::item(int id) const {
    return m_items.value(id, nullptr);
}

void Dialog::setItem(int id, QWidget* widget) {
    m_items.insert(id, widget);
}

bool Dialog::replaceItem(int id, QWidget* control) {
    QWidget* old = item(id);
    if (!old || !control || old == control) {
        return old && old == control;
    }
    control->setParent(old->parentWidget());
    control->setGeometry(old->geometry());
    control->setFont(old->font());
    control->setEnabled(old->isEnabled());
    control->setProperty("controlId", id);
    control->stackUnder(old);
    // Right after the old control in the tab order, which leaves with it: the new one has its place, the first
    // control's included (the window itself stands before that one, and no control can be put after a window).
    QWidget::setTabOrder(old, control);
    control->setVisible(!old->isHidden());
    m_items.insert(id, control);
    delete old;
    return true;
}

void Dialog::enableItem(int id, bool enable) {
    if (QWidget* w = item(id)) {
        w->setEnabled(enable);
    }
}

void Dialog::showItem(int id, bool show) {
    if (QWidget* w = item(id)) {
        w->setVisible(show);
    }
}

void Dialog::setItemText(int id, const QString& text) {
    QWidget* w = item(id);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(text);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setPlainText(text);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) {
        c->setEditText(text);
    } else if (w) {
        w->setWindowTitle(text);
    }
}

QString Dialog::itemText(int id) const {
    QWidget* w = item(id);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        return b->text();
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
        return l->text();
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        return e->text();
    }
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        return p->toPlainText();
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        return g->title();
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        return c->currentText();
    }
    return w ? w->windowTitle() : QString();
}

int Dialog::itemNumber(int id) const {
    return platform::text::leadingNumberAnyWidth(itemText(id));
}

void Dialog::setTimer(int id, int intervalMs) {
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] { guarded([this, id] { onTimer(id); }); });
    }
    timer->start(intervalMs);
}

void Dialog::stopTimer(int id) {
    if (QTimer* timer = m_timers.value(id, nullptr)) {
        timer->stop();
    }
}

bool Dialog::isTimerActive(int id) const {
    const QTimer* timer = m_timers.value(id, nullptr);
    return timer && timer->isActive();
}

int Dialog::timerInterval(int id) const {
    const QTimer* timer = m_timers.value(id, nullptr);
    return timer ? timer->interval() : -1;
}

long Dialog::send(int message, std::any payload) {
    return sendMessage(this, message, std::move(payload));
}

void Dialog::post(int message, std::any payload) {
    postMessage(this, message, std::move(payload));
}

bool Dialog::event(QEvent* e) {
    if (e->type() == MessageEvent::eventType()) {
        auto* m = static_cast<MessageEvent*>(e);
        long result = 0;
        guarded([this, m, &result] { result = onMessage(m->id(), m->payload()); });
        m->setResult(result);
        return true;
    }
    return QDialog::event(e);
}

void Dialog::onCancel() {
    endDialog(IDCANCEL);
}

QAbstractButton* Dialog::usableDefaultButton() const {
    auto* button = itemAs<QAbstractButton>(m_defaultButton);
    return button && button->isEnabled() && button->isVisible() ? button : nullptr;
}

// The one place where Enter and Esc are decided, for every window of the program. A control that takes the key
// itself (a grid, a button of the program, an open list) has taken it before; what comes here the control left to
// its window.
void Dialog::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (!enter && e->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(e);
        return;
    }
    if (enter) {
        // A plain push button of a template leaves Enter to its window: in focus, it is the one pressed.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b->isEnabled()) {
            b->click();
            return;
        }
        if (m_defaultButton >= 0) {
            // Pressed as the teacher presses it: the program's own buttons take Enter as their click.
            if (QAbstractButton* button = usableDefaultButton(); button && endOpenEdits()) {
                if (auto* push = qobject_cast<QPushButton*>(button)) {
                    push->click();
                } else {
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QApplication::sendEvent(button, &press);
                }
            }
            return;
        }
    }
    switch (m_kind) {
        case WindowKind::Dialog:
            if (endOpenEdits()) {
                guarded([this, enter] { enter ? onOK() : onCancel(); });
            }
            return;
        case WindowKind::Panel:
            e->ignore();
            return;
        case WindowKind::Screen:
        case WindowKind::Preview:
            return;
    }
}

void Dialog::reject() {
    if (endOpenEdits()) {
        guarded([this] { onCancel(); });
    }
}

void Dialog::accept() {
    if (endOpenEdits()) {
        guarded([this] { onOK(); });
    }
}

int controlIdOf(const QWidget* control) {
    bool ok = false;
    const int id = control ? control->property("controlId").toInt(&ok) : -1;
    return ok ? id : -1;
}

void notifyParentCommand(QWidget* control, int code) {
    if (auto* dialog = control ? dynamic_cast<Dialog*>(control->parentWidget()) : nullptr) {
        dialog->notifyCommand(controlIdOf(control), code);
    }
}

}  // namespace platform::ui
