// The walk's keys: Enter and Esc with the focus on each control a window's keyboard reaches (a list, a check box, a
// button, a field, a grid), Enter in the field typed into, and Tab out of it then Enter. After every key something of
// the program is shown and can be clicked; what was typed is judged as for every way out.

#include "app/CLoginView.h"
#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/PrintPreviewPanel.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"
#include "tests/screens/EditWalk.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <map>

namespace tests {

namespace walkkeys {

// Tool buttons and the like count as push buttons too. keyWays stores the answer in the way, and
// pressesAButton later reads it to accept that Enter made a screen or dialog go away.
bool pushButton(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QCheckBox*>(w) &&
           !qobject_cast<const QRadioButton*>(w);
}

// A part of a grid, a list box or a spin box (their editors, views and arrows) is reached through it.
bool partOfAControl(const QWidget* w, const QWidget& window) {
    // The climb starts at the parent, so a grid or combo box is not taken for a part of itself,
    // and it ends at the window, so whatever the window itself sits in has no say.
    for (const QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget()) {
        if (dynamic_cast<const controls::CExGrid*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p)) {
            return true;
        }
    }
    return false;
}

// The controls the keyboard reaches in the window, in the order they were made, as a window made anew makes them.
std::vector<QWidget*> keyboardControls(platform::ui::Dialog& window) {
    std::vector<QWidget*> controls;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // StrongFocus and WheelFocus contain the TabFocus bit and pass, while ClickFocus alone
        // does not. A Dialog nested in the window is left out itself, but findChildren goes down
        // into it, so its controls are still listed.
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !partOfAControl(w, window) &&
            !dynamic_cast<platform::ui::Dialog*>(w)) {
            controls.push_back(w);
        }
    }
    return controls;
}

// The name is only for the tables and verdicts; a control is found again by its id and ordinal, so
// two controls may share a name.
QString nameOf(const QWidget* w) {
    const int id = platform::ui::controlIdOf(w);
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        const QString text = button->text().simplified();
        // Check boxes and radio buttons are QAbstractButtons as well, so they have to be told
        // apart before the plain button's name is given.
        if (qobject_cast<const QCheckBox*>(w)) {
            return u"チェック「%1」"_qs.arg(text);
        }
        if (qobject_cast<const QRadioButton*>(w)) {
            return u"ラジオ「%1」"_qs.arg(text);
        }
        // A button without text is named by its id: id 12 gives ボタン「12」.
        return u"ボタン「%1」"_qs.arg(text.isEmpty() ? QString::number(id) : text);
    }
    if (qobject_cast<const QComboBox*>(w)) {
        return u"一覧 %1"_qs.arg(id);
    }
    if (dynamic_cast<const controls::CExGrid*>(w)) {
        return u"表 %1"_qs.arg(id);
    }
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)) {
        return u"入力欄 %1"_qs.arg(id);
    }
    if (qobject_cast<const QListWidget*>(w)) {
        return u"リスト %1"_qs.arg(id);
    }
    if (qobject_cast<const QAbstractSpinBox*>(w)) {
        return u"数値欄 %1"_qs.arg(id);
    }
    return u"%1 %2"_qs.arg(QString::fromLatin1(w->metaObject()->className())).arg(id);
}

}  // namespace walkkeys

bool isKeyWay(WayKind kind) {
    return kind == WayKind::KeyEnter || kind == WayKind::KeyEscape || kind == WayKind::TabEnter;
}

// Esc on a button does not count, and neither does Tab then Enter, even if Tab happens to land on
// a button.
bool pressesAButton(const WayOut& way) {
    return way.kind == WayKind::KeyEnter && way.onButton;
}

// Each control gives an Enter and an Esc, between the two ways that start from the field typed
// into: three controls give 1 + 6 + 1 = 8 ways.
std::vector<WayOut> EditWalk::keyWays(platform::ui::Dialog& window) const {
    std::vector<WayOut> ways;
    ways.push_back({WayKind::KeyEnter, kTheFieldTypedInto, 0, u"入力した欄"_qs});
    std::map<int, int> seen;
    for (QWidget* w : walkkeys::keyboardControls(window)) {
        const int id = platform::ui::controlIdOf(w);
        // Ids may repeat within a window, so the ordinal counts the earlier controls with the same
        // id: ids 5, 5, 7 get ordinals 0, 1, 0.
        const int ordinal = seen[id]++;
        const QString name = walkkeys::nameOf(w);
        const bool button = walkkeys::pushButton(w);
        ways.push_back({WayKind::KeyEnter, id, ordinal, name, button});
        ways.push_back({WayKind::KeyEscape, id, ordinal, name, false});
    }
    ways.push_back({WayKind::TabEnter, kTheFieldTypedInto, 0, u"入力した欄から"_qs});
    return ways;
}

// The list is built afresh, so an ordinal means the same control only while the controls sharing
// its id are visible and enabled as they were for keyWays. With none found the result is null, and
// takeKey presses nothing.
QWidget* EditWalk::findKeyControl(platform::ui::Dialog& window, const WayOut& way) const {
    int n = 0;
    for (QWidget* w : walkkeys::keyboardControls(window)) {
        // The count moves only on a matching id, because && stops before n++ otherwise. For id 5
        // and ordinal 1, the first 5 compares 0 and the second compares 1 and is returned.
        if (platform::ui::controlIdOf(w) == way.controlId && n++ == way.ordinal) {
            return w;
        }
    }
    return nullptr;
}

void EditWalk::takeKey(platform::ui::Dialog& window, const WayOut& way) {
    const auto keyWhereTheKeyboardIs = [&](Qt::Key key) {
        // The focus is asked for at every key, so the Enter after a Tab goes to wherever the Tab
        // led. With no focus inside the window's top level, the dialog itself gets the key.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && window.window()->isAncestorOf(focus) ? focus : &window, key);
        QApplication::processEvents();
    };
    if (way.kind == WayKind::TabEnter) {
        keyWhereTheKeyboardIs(Qt::Key_Tab);
        keyWhereTheKeyboardIs(Qt::Key_Return);
        return;
    }
    // For the field typed into the focus is left alone, so the key lands where the typing ended.
    if (way.controlId != kTheFieldTypedInto) {
        // The keyboard goes there as Tab takes it: the field's edit ends as it loses the focus.
        QWidget* control = findKeyControl(window, way);
        if (!control) {
            return;
        }
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    keyWhereTheKeyboardIs(way.kind == WayKind::KeyEscape ? Qt::Key_Escape : Qt::Key_Return);
}

// Any one of the login screen, the preview or the main menu is enough, looked for in that order
// once the frame is visible and enabled. The reason is written to missing only when the answer is
// false.
bool EditWalk::programUsable(QString& missing) const {
    app::CMainFrame* shown = frame();
    if (!shown || !shown->isVisible()) {
        missing = u"メインウィンドウが閉じた"_qs;
        return false;
    }
    if (!shown->isEnabled()) {
        missing = u"メインウィンドウが使えないまま"_qs;
        return false;
    }
    if (shown->loginView() && shown->loginView()->isVisible()) {
        return true;  // logged out: the login screen is there
    }
    app::CMainView* view = shown->mainView();
    QWidget* preview = view && view->previewPanel() ? view->previewPanel()->PanelWidget() : nullptr;
    if (preview && preview->isVisible()) {
        return true;
    }
    if (!view || !view->isVisible() || !view->mainMenu() || !view->mainMenu()->isVisible()) {
        missing = u"メニューもプレビューも表示されていない"_qs;
        return false;
    }
    // Having no screen at all is fine while the menu shows; a screen that is still current but
    // hidden is not.
    if (platform::ui::Dialog* screen = shownScreen(); screen && !screen->isVisible()) {
        missing = u"画面 %1 が隠れた"_qs.arg(screen->templateId());
        return false;
    }
    return true;
}

WalkVerdict EditWalk::runKeyAlone(const ScreenRoute& route, const WayOut& way) {
    WalkVerdict verdict;
    // The key may destroy the screen; the QPointer then turns null, and the check after the key
    // can tell.
    QPointer<platform::ui::Dialog> screen(open(route));
    if (!screen) {
        verdict.text = u"画面が開けない"_qs;
        return verdict;
    }
    // Qt reports a focus widget only in the active window, and takeKey relies on it.
    QApplication::setActiveWindow(frame());
    m_prompts.clear();
    m_prompts.setAnswer(WalkAnswer::Cancel);
    const WalkCase c{route, {}, WayIn::Keys, way, WalkAnswer::Cancel};
    m_taking = &c;
    take(*screen, way);
    // m_taking points at a local, so it must be cleared before this method returns.
    m_taking = nullptr;
    m_fixture.settle();
    QString missing;
    // Judged before the stray windows are closed, so that the clean-up does not change what the
    // key left behind.
    const bool usable = programUsable(missing);
    noteShownInPlace(route, way, -1, {});
    closeStrayWindows();
    const bool stillShown = screen && frame()->IsClassOpen() && shownScreen() == screen && screen->isVisible();
    if (!usable) {
        verdict.text = u"何も表示されず操作できない: "_qs + missing;
    } else if (stillShown) {
        verdict.pass = true;
        verdict.text = u"画面のまま"_qs;
    } else if (pressesAButton(way)) {
        // Only Enter on a push button may replace the screen; Esc, or Enter elsewhere, that makes
        // it vanish fails.
        verdict.pass = true;
        verdict.text = u"ボタンが押され、画面が替わった"_qs;
    } else {
        verdict.text = u"キーで画面が消えた"_qs;
    }
    return verdict;
}

WalkVerdict EditWalk::runModalKeyAlone(const ModalRoute& modal, const WayOut& way) {
    WalkVerdict verdict;
    bool usable = true;
    bool stillOpen = false;
    bool hasDefault = false;
    QString missing;
    const bool opened = withModal(modal, [&](platform::ui::Dialog& dialog) {
        m_prompts.clear();
        m_prompts.setAnswer(WalkAnswer::Cancel);
        // Read before the key, while the dialog is still open.
        hasDefault = dialog.defaultButtonId() >= 0;
        takeInDialog(dialog, way);
        m_fixture.settle();
        stillOpen = dialog.isVisible();
        // While the dialog is open it is the one that must take input; the program behind it is
        // judged only once it has closed.
        usable = stillOpen ? dialog.isEnabled() : programUsable(missing);
        // A dialog that outlived the key is hidden and reported as cancelled; one that closed
        // hands back its own result.
        if (stillOpen) {
            dialog.hide();
            return platform::ui::IDCANCEL;
        }
        return dialog.result();
    });
    closeStrayWindows();
    if (!opened) {
        verdict.text = u"ダイアログが開かない"_qs;
    } else if (!usable) {
        verdict.text = u"何も表示されず操作できない: "_qs + missing;
    } else if (stillOpen) {
        verdict.pass = true;
        verdict.text = u"ダイアログのまま"_qs;
    } else if (way.kind == WayKind::KeyEscape) {
        verdict.pass = true;
        verdict.text = u"Escでキャンセル"_qs;
    } else if (pressesAButton(way) || hasDefault) {
        verdict.pass = true;
        verdict.text = pressesAButton(way) ? u"ボタンが押されて閉じた"_qs : u"既定のボタンで閉じた"_qs;
    } else {
        verdict.text = u"既定のボタンのないダイアログがEnterで閉じた"_qs;
    }
    return verdict;
}

// No key is pressed here. The ways hold ids and ordinals instead of widget pointers, so they still
// serve when the dialog is opened anew for each run.
bool EditWalk::readModalKeys(const ModalRoute& modal, std::vector<EditTarget>& targets, std::vector<WayOut>& ways) {
    const bool opened = withModal(modal, [&](platform::ui::Dialog& dialog) {
        targets = editTargets(dialog);
        ways = keyWays(dialog);
        dialog.hide();
        return platform::ui::IDCANCEL;
    });
    closeStrayWindows();
    return opened;
}

}  // namespace tests
