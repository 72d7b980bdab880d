// Enter and Esc outside a class: on the login screen and in every dialog its buttons open, and in the dialogs those
// open in turn, with the focus on each control the keyboard reaches (a field first typed into). The login screen is
// never hidden by a key; a dialog ends only by a button the key pressed (the one in focus or its default button) or
// by Esc, its キャンセル; and whatever a key did, the program is still there to click. Every window states its kind as
// its template makes it. The buttons that end the program or log in are pressed by the mouse walks, not here.

#include "accounts/CLoginBase.h"
#include "accounts/LoginScreenIds.h"
#include "app/CLoginView.h"
#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/MainMenuIds.h"
#include "common/CConfig.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/screens/ProgramClass.h"
#include "tests/screens/WalkPrompter.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <map>
#include <set>

namespace tests {
namespace loginkeys {

const QString kWalkSuite = u"screens_walk"_qs;
// Buttons whose press leaves the login screen by design: the program's end and the login itself.
const std::set<int> kLeavingButtons = {accounts::login::kExitButton, accounts::login::kLoginButton};

bool pushButton(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QCheckBox*>(w) &&
           !qobject_cast<const QRadioButton*>(w);
}

bool partOfAControl(const QWidget* w, const QWidget& window) {
    for (const QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget()) {
        if (dynamic_cast<const controls::CExGrid*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p)) {
            return true;
        }
    }
    return false;
}

std::vector<QWidget*> keyboardControls(QWidget& window) {
    std::vector<QWidget*> controls;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !partOfAControl(w, window) &&
            !dynamic_cast<platform::ui::Dialog*>(w) && !kLeavingButtons.count(platform::ui::controlIdOf(w))) {
            controls.push_back(w);
        }
    }
    return controls;
}

QLineEdit* typingField(QWidget* w) {
    if (auto* line = qobject_cast<QLineEdit*>(w); line && !line->isReadOnly()) {
        return line;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable()) {
        return combo->lineEdit();
    }
    return nullptr;
}

bool kindFitsTemplate(const platform::ui::Dialog& window) {
    const platform::ui::DialogTemplate* t = window.dialogTemplate();
    const bool child = t && t->hasStyle(u"child"_qs);
    switch (window.kind()) {
        case platform::ui::WindowKind::Screen:
        case platform::ui::WindowKind::Panel:
            return !t || child;
        case platform::ui::WindowKind::Preview:
            return true;
        case platform::ui::WindowKind::Dialog:
            return !t || !child;
    }
    return false;
}

// The buttons pressed from the login screen to a dialog: the first on the login screen, each next one in the dialog
// the one before opened.
struct Route {
    std::vector<int> buttons;
    int templateId = 0;
    QString name;
};

struct Probe {
    int control = -1;  // the control's place among the window's keyboard controls
    Qt::Key key = Qt::Key_Return;
};

class LoginWindowsKeysTest : public ProgramClassTest {
protected:
    void TearDown() override {
        platform::ui::Dialog::setModalRunner({});
        platform::ui::Dialog::setInitialisedWatcher(m_previousWatcher);
        common::GetConfig().setAdminMode(false);
        ProgramClassTest::TearDown();
    }

    // The frame logged out, its login screen made as the program makes it, in the administrator's mode so that every
    // entrance is there.
    accounts::CLoginBase* loginScreen() {
        if (m_frame->IsClassOpen()) {
            PressButton(menu(), app::kLogoutButton);
            settle();
        }
        auto* screen = dynamic_cast<accounts::CLoginBase*>(m_frame->loginView()->loginScreen());
        if (!screen) {
            screen = new accounts::CLoginBase(m_frame->loginView()->canvas());
            if (!screen->create()) {
                return nullptr;
            }
            m_frame->loginView()->SetLoginScreen(screen);
        }
        common::GetConfig().setAdminMode(true);
        screen->ShowModeButtons();
        settle();
        return screen;
    }

    void watchWindows() {
        m_previousWatcher = platform::ui::Dialog::setInitialisedWatcher([this](platform::ui::Dialog& window) {
            m_kinds[window.templateId()] = window.kind();
            if (!kindFitsTemplate(window)) {
                m_misfits.insert(window.templateId());
            }
        });
    }

    bool usable(QString& missing) const {
        if (!m_frame->isVisible() || !m_frame->isEnabled()) {
            missing = u"メインウィンドウが使えない"_qs;
            return false;
        }
        if (m_frame->IsClassOpen()) {
            return true;  // logged in: the menu is there
        }
        QWidget* login = m_frame->loginView()->loginScreen();
        if (!login || !login->isVisible()) {
            missing = u"ログイン画面が隠れた"_qs;
            return false;
        }
        return true;
    }

    // Runs the route to its window and hands it to `inside` (the login screen itself for an empty route); dialogs
    // opened past the route are noted and cancelled. False when a button of the route was not there.
    bool along(const Route& route, const std::function<void(QWidget& window)>& inside) {
        accounts::CLoginBase* screen = loginScreen();
        if (!screen) {
            return false;
        }
        QApplication::setActiveWindow(m_frame.get());
        int depth = 0;
        bool reached = route.buttons.empty();
        platform::ui::Dialog::setModalRunner([&](platform::ui::Dialog& dialog) {
            const int level = ++depth;
            int result = platform::ui::IDCANCEL;
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            QCoreApplication::processEvents();
            if (level < static_cast<int>(route.buttons.size())) {
                auto* button = dialog.itemAs<QAbstractButton>(route.buttons[static_cast<size_t>(level)]);
                if (button && button->isEnabled()) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    QCoreApplication::processEvents();
                }
            } else if (level == static_cast<int>(route.buttons.size())) {
                reached = true;
                inside(dialog);
            } else {
                m_opened.push_back({m_probing, dialog.templateId(), dialog.windowTitle()});
            }
            if (dialog.isVisible()) {
                dialog.hide();
            } else {
                result = dialog.result();
            }
            --depth;
            return result;
        });
        if (route.buttons.empty()) {
            inside(*screen);
        } else if (auto* first = screen->itemAs<QAbstractButton>(route.buttons.front()); first && first->isEnabled()) {
            QTest::mouseClick(first, Qt::LeftButton);
        }
        settle();
        platform::ui::Dialog::setModalRunner({});
        return reached;
    }

    // One key on one control of the route's window; the row of the table.
    QString probe(const Route& route, const Probe& p, bool& pass) {
        QString control;
        QString outcome;
        bool stillShown = false;
        bool closedFitly = false;
        bool typedKept = true;
        m_answers.clear();
        m_answers.setAnswer(WalkAnswer::Cancel);
        const bool reached = along(route, [&](QWidget& window) {
            const std::vector<QWidget*> controls = keyboardControls(window);
            if (p.control >= static_cast<int>(controls.size())) {
                return;
            }
            QWidget* w = controls[static_cast<size_t>(p.control)];
            control =
                u"%1 %2"_qs.arg(QString::fromLatin1(w->metaObject()->className())).arg(platform::ui::controlIdOf(w));
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
                control += u"「"_qs + b->text().simplified() + u"」"_qs;
            }
            w->setFocus(Qt::TabFocusReason);
            QPointer<QLineEdit> field = typingField(w);
            const QString marker = u"Wk%1"_qs.arg(p.control);
            if (field) {
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(field, marker);
            }
            auto* dialog = dynamic_cast<platform::ui::Dialog*>(&window);
            const auto* defaultButton = dialog ? dialog->itemAs<QAbstractButton>(dialog->defaultButtonId()) : nullptr;
            const bool hasDefault = defaultButton && defaultButton->isEnabled();
            m_probing = route.buttons;
            m_probing.push_back(platform::ui::controlIdOf(w));
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, p.key);
            settle();
            m_probing.clear();
            stillShown = window.isVisible();
            const bool button = pushButton(w) && p.key == Qt::Key_Return;
            closedFitly = !stillShown && (p.key == Qt::Key_Escape || button || hasDefault);
            typedKept = !field || !stillShown || field->text().contains(marker) || !m_answers.shown().isEmpty();
        });
        QString missing;
        const bool programThere = usable(missing);
        if (!reached) {
            pass = true;
            return u"| %1 | %2 | %3 | ○ 経路のボタンが押せない(この状態では開かない) |"_qs.arg(route.name, control)
                .arg(p.key == Qt::Key_Return ? u"Enter"_qs : u"Esc"_qs);
        }
        const bool screen = route.buttons.empty();
        if (!programThere) {
            outcome = u"× 何も表示されず操作できない: "_qs + missing;
        } else if (screen && m_frame->IsClassOpen()) {
            outcome = u"○ Enterでログインした"_qs;
        } else if (screen && !stillShown) {
            outcome = u"× ログイン画面が消えた"_qs;
        } else if (!stillShown && !closedFitly) {
            outcome = u"× ボタンを押さずにEnterで閉じた"_qs;
        } else if (!typedKept) {
            outcome = u"× 入力が消えた"_qs;
        } else {
            outcome = stillShown ? u"○ 表示のまま"_qs : u"○ 閉じた(押したボタン・既定のボタン・Escのキャンセル)"_qs;
        }
        pass = outcome.startsWith(u"○"_qs);
        return u"| %1 | %2 | %3 | %4 |"_qs.arg(route.name, control, p.key == Qt::Key_Return ? u"Enter"_qs : u"Esc"_qs,
                                               outcome);
    }

    WalkPrompter m_answers;
    std::map<int, platform::ui::WindowKind> m_kinds;
    std::set<int> m_misfits;
    std::vector<Route> m_opened;
    std::vector<int> m_probing;

private:
    platform::ui::Dialog::InitialisedWatcher m_previousWatcher;
};

TEST_F(LoginWindowsKeysTest, EnterAndEscOutsideAClassLeaveTheProgramThere) {
    FullClassOptions options;
    options.pupils = 3;
    login(options);
    watchWindows();
    // The dialogs the login screen's buttons open, and those theirs open, each walked once.
    std::vector<Route> routes = {{{}, accounts::login::kLoginDialog, u"105 ログイン画面"_qs}};
    std::set<int> walked = {accounts::login::kLoginDialog};
    const auto takeOpened = [&] {
        for (Route& next : m_opened) {
            if (walked.insert(next.templateId).second) {
                next.name = u"%1 %2"_qs.arg(next.templateId).arg(next.name);
                routes.push_back(next);
            }
        }
        m_opened.clear();
    };
    for (const int id : accounts::login::kPushButtons) {
        if (kLeavingButtons.count(id)) {
            continue;
        }
        m_probing = {id};
        along({}, [id](QWidget& screen) {
            auto* button = dynamic_cast<platform::ui::Dialog&>(screen).itemAs<QAbstractButton>(id);
            if (button && button->isVisible() && button->isEnabled()) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
        });
        m_probing.clear();
    }
    takeOpened();
    QStringList table;
    int cases = 0;
    int failed = 0;
    for (size_t r = 0; r < routes.size(); ++r) {
        const Route route = routes[r];
        SCOPED_TRACE(route.name.toStdString());
        int count = 0;
        along(route, [&](QWidget& window) { count = static_cast<int>(keyboardControls(window).size()); });
        for (int c = 0; c < count; ++c) {
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
                bool pass = false;
                const QString row = probe(route, {c, key}, pass);
                table << row;
                ++cases;
                if (!pass) {
                    ++failed;
                    ADD_FAILURE() << row.toStdString();
                }
            }
        }
        takeOpened();
    }
    for (const int id : m_misfits) {
        ADD_FAILURE() << "window " << id << " states a kind its template does not make";
    }
    QStringList seen;
    for (const auto& [id, kind] : m_kinds) {
        seen << QString::number(id);
    }
    QStringList summary;
    summary << u"# ログイン画面とその先のダイアログのキー"_qs << QString()
            << u"- 歩いたウィンドウ: %1、場合: %2、不合格: %3"_qs.arg(routes.size()).arg(cases).arg(failed)
            << u"- 作られたウィンドウ (種類を述べたもの): %1"_qs.arg(seen.join(u", "_qs)) << QString()
            << u"| ウィンドウ | フォーカス | キー | 判定 |"_qs << u"|---|---|---|---|"_qs;
    QFile file(testOutputFolder(kWalkSuite) + u"/login-keys.md"_qs);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((summary + table).join(u'\n').toUtf8());
}

}  // namespace loginkeys
}  // namespace tests
