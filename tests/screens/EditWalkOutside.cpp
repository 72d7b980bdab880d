// The walk outside the screens: the windows a teacher meets before and around a class session. Each case starts
// from the files as they were made on a frame made anew, follows the route to its window, types into one field and
// leaves by one way, then reads what is left: the stores on disk, the window, and what of the program can still be
// clicked. A key is judged beside the button it stands for: Enter on a button does what its click does, Enter
// elsewhere what the default button does, Esc what the window's キャンセル does.

#include "tests/screens/EditWalkOutside.h"

#include "app/CLoginView.h"
#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "app/PrintPreviewPanel.h"
#include "common/CConfig.h"
#include "controls/CExButton.h"
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridCell.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/screens/ProgramShown.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <set>

namespace tests {

namespace outside_walk {

using platform::ui::controlIdOf;
using platform::ui::Dialog;

bool isPushButton(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QCheckBox*>(w) &&
           !qobject_cast<const QRadioButton*>(w);
}

// The controls of the window the focus can be put on, as Tab reaches them: fields, lists, switches, buttons; not
// those of `apart` (the screen inside a menu page).
std::vector<QWidget*> focusable(Dialog& window, const QWidget* apart = nullptr) {
    std::vector<QWidget*> out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || controlIdOf(w) < 0 ||
            (apart && apart->isAncestorOf(w))) {
            continue;
        }
        // Not the parts of a compound control (a combo's line edit, a spin's field): the control stands for them.
        bool part = false;
        for (QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget()) {
            part = part || controlIdOf(p) >= 0;
        }
        if (!part) {
            out.push_back(w);
        }
    }
    return out;
}

// A field of the window or of a page shown inside it.
QWidget* fieldOf(Dialog& window, int id) {
    if (QWidget* w = window.item(id); w && w->isVisible()) {
        return w;
    }
    for (Dialog* page : window.findChildren<Dialog*>()) {
        if (QWidget* w = page->item(id); w && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

// The templates of the window and of the pages shown inside it.
std::set<int> templatesShown(Dialog& window) {
    std::set<int> shown{window.templateId()};
    for (Dialog* page : window.findChildren<Dialog*>()) {
        if (page->isVisible()) {
            shown.insert(page->templateId());
        }
    }
    return shown;
}

// The cells a click acts on: in each grid, the first button cell and the first clickable cell of each column, and a
// double click on the grid's first cell.
std::vector<Hop> cellHops(Dialog& window) {
    std::vector<Hop> hops;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        auto* grid = dynamic_cast<controls::CExGrid*>(w);
        const int id = controlIdOf(grid);
        if (!grid || !grid->isVisible() || !grid->isEnabled() || id < 0 || window.item(id) != grid) {
            continue;
        }
        for (int column = 0; column < grid->columnCount(); ++column) {
            for (int row = 0; row < grid->GetRowCount(); ++row) {
                const controls::GridCell* cell = grid->GetCell(column, row);
                if (!cell || cell->hasFlag(controls::kCellDisabled) || cell->isMergedInner() ||
                    (cell->type != controls::GridCellType::Button && !cell->hasFlag(controls::kCellClickable))) {
                    continue;
                }
                Hop hop;
                hop.kind = Hop::Kind::CellPress;
                hop.inTemplate = window.templateId();
                hop.controlId = id;
                hop.column = column;
                hop.row = row;
                const controls::GridColumn* c = grid->column(column);
                hop.name = u"表%1「%2」%3行目"_qs.arg(id).arg(c ? c->name : QString()).arg(row + 1);
                hops.push_back(hop);
                break;
            }
        }
        if (grid->GetCell(0, 0)) {
            Hop hop;
            hop.kind = Hop::Kind::CellDoubleClick;
            hop.inTemplate = window.templateId();
            hop.controlId = id;
            hop.column = 0;
            hop.row = 0;
            hop.name = u"表%1 ダブルクリック"_qs.arg(id);
            hops.push_back(hop);
        }
    }
    return hops;
}

QString controlName(const QWidget* w) {
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        return b->text().simplified();
    }
    if (dynamic_cast<const controls::CExGrid*>(w)) {
        return u"表"_qs;
    }
    if (qobject_cast<const QComboBox*>(w)) {
        return u"一覧"_qs;
    }
    if (qobject_cast<const QLineEdit*>(w)) {
        return u"入力欄"_qs;
    }
    return QString::fromLatin1(w->metaObject()->className());
}

// A button that gives up what its window holds.
bool givesUpText(const QString& text) {
    return text == u"キャンセル"_qs || text == u"取消"_qs || text == u"取り消し"_qs;
}

}  // namespace outside_walk

int defaultButtonOf(int templateId) {
    const std::optional<platform::ui::DialogTemplate> t = platform::ui::DialogTemplate::load(templateId);
    if (!t) {
        return -1;
    }
    for (const platform::ui::ControlTemplate& c : t->controls) {
        if (c.kind == u"defbutton"_qs) {
            return c.id;
        }
    }
    return -1;
}

namespace outside_walk {

Hop pressOf(int inTemplate, const WayOut& way) {
    Hop hop;
    hop.inTemplate = inTemplate;
    hop.controlId = way.controlId;
    hop.ordinal = way.ordinal;
    hop.name = way.name;
    return hop;
}

QString wayKey(const WayOut& way) {
    return u"%1:%2:%3"_qs.arg(static_cast<int>(way.kind)).arg(way.controlId).arg(way.ordinal);
}

QString modeNow(app::CMainFrame* frame) {
    const common::CConfig& config = common::GetConfig();
    QStringList mode;
    if (config.adminMode()) {
        mode << u"管理者"_qs;
    }
    if (config.specialTeacherMode()) {
        mode << u"専科"_qs;
    }
    if (frame && frame->IsClassOpen()) {
        mode << u"クラス"_qs;
    }
    if (!frame || !frame->isVisible()) {
        mode << u"終了"_qs;
    }
    return mode.join(u'+');
}

QString outcomeKey(const OutsideRoute& route, const EditTarget& target, WayIn in, const WayOut& way,
                   WalkAnswer answer) {
    return u"%1|%2|%3|%4|%5"_qs.arg(routeKey(route), target.name)
        .arg(static_cast<int>(in))
        .arg(wayKey(way))
        .arg(static_cast<int>(answer));
}

}  // namespace outside_walk

using namespace outside_walk;

QString Outcome::describe() const {
    QStringList parts;
    parts << (stillOpen ? u"開いたまま"_qs : u"閉じた(%1)"_qs.arg(result));
    if (!opened.isEmpty()) {
        parts << u"開いた: "_qs + opened.join(u","_qs);
    }
    if (!told.isEmpty()) {
        parts << u"表示: "_qs + told.join(u" / "_qs).simplified().left(60);
    }
    if (!changedFiles.isEmpty()) {
        parts << u"変更: "_qs + changedFiles.join(u","_qs);
    }
    if (!mode.isEmpty()) {
        parts << mode;
    }
    return parts.join(u"; "_qs);
}

QString describe(Start start) {
    switch (start) {
        case Start::Login:
            return u"ログイン画面"_qs;
        case Start::AdminMode:
            return u"ログイン画面(管理者)"_qs;
        case Start::SpecialMode:
            return u"ログイン画面(専科)"_qs;
        case Start::ProgramStart:
            return u"起動"_qs;
        case Start::Screen:
            return u"画面"_qs;
        case Start::GradeListScreen:
            return u"画面(成績一覧表の版)"_qs;
    }
    return {};
}

QString describe(const OutsideWay& way) {
    switch (way.key) {
        case KeyWay::EnterAsOpened:
            return u"開いたままEnter"_qs;
        case KeyWay::EnterOn:
            return u"Enter (%1 %2 に焦点)"_qs.arg(way.focusName).arg(way.focusId);
        case KeyWay::TabThenEnter:
            return u"Tab して Enter"_qs;
        case KeyWay::EscapeOn:
            return u"Esc (%1 %2 に焦点)"_qs.arg(way.focusName).arg(way.focusId);
        case KeyWay::None:
            break;
    }
    const QString name = way.way.controlId >= 0 ? u"%1 (%2)"_qs.arg(way.way.name).arg(way.way.controlId) : way.way.name;
    return tests::describe(way.way.kind) + u' ' + name;
}

QString routeKey(const OutsideRoute& route) {
    QString key = describe(route.start);
    if (route.start == Start::Screen || route.start == Start::GradeListScreen) {
        key += u' ' + QString::number(route.screen.templateId);
    }
    for (const Hop& hop : route.hops) {
        key += u" > %1:%2/%3"_qs.arg(hop.inTemplate).arg(hop.controlId).arg(hop.ordinal);
        if (hop.kind == Hop::Kind::CellPress || hop.kind == Hop::Kind::CellDoubleClick) {
            key += u"@%1,%2"_qs.arg(hop.column).arg(hop.row);
        }
    }
    return key + u" = "_qs + QString::number(route.templateId);
}

EditWalkOutside::EditWalkOutside(Fixture fixture) : m_fixture(std::move(fixture)) {
    Dialog::setModalRunner([this](Dialog& dialog) {
        m_opened << QString::number(dialog.templateId());
        if (m_expected && m_expected->templateId == dialog.templateId()) {
            const auto inside = std::move(m_expected->inside);
            m_expected.reset();
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            m_fixture.settle();
            return inside(dialog);
        }
        if (m_pressingHidden) {
            m_behindHidden.emplace(dialog.templateId(), *m_pressingHidden);
            return platform::ui::IDCANCEL;
        }
        if (!m_seen.contains(dialog.templateId())) {
            m_seen[dialog.templateId()] = u"モーダル"_qs;
        }
        if (m_noting && !(m_notNoted && m_notNoted->contains(dialog.templateId()))) {
            note(m_noting->first, m_noting->second, dialog, false);
        }
        return platform::ui::IDCANCEL;
    });
}

EditWalkOutside::~EditWalkOutside() {
    Dialog::setModalRunner({});
}

Dialog* EditWalkOutside::hostOf(const OutsideRoute& route) const {
    switch (route.start) {
        case Start::Login:
        case Start::AdminMode:
        case Start::SpecialMode:
            for (Dialog* d : frame()->loginView()->findChildren<Dialog*>()) {
                if (d->isVisible()) {
                    return d;
                }
            }
            return nullptr;
        case Start::Screen:
        case Start::GradeListScreen:
            if (Dialog* screen = m_fixture.screens->open(route.screen); screen && route.menuPage) {
                return dynamic_cast<app::CMenuPage*>(screen->parentWidget());
            } else {
                return screen;
            }
        case Start::ProgramStart:
            return nullptr;
    }
    return nullptr;
}

std::vector<QPointer<QWidget>> EditWalkOutside::windowsShown() const {
    std::vector<QPointer<QWidget>> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) {
            shown.emplace_back(w);
        }
    }
    if (frame() && frame()->mainView()) {
        if (app::PrintPreviewPanel* panel = frame()->mainView()->previewPanel();
            panel && panel->PanelWidget()->isVisible()) {
            shown.emplace_back(panel->PanelWidget());
        }
        // A window a menu page shows beside its screen (the software keyboards).
        const Dialog* screen = frame()->ShellState().subScreen();
        for (Dialog* d : frame()->mainView()->findChildren<Dialog*>()) {
            if (d->isVisible() && d != screen && dynamic_cast<app::CMenuPage*>(d->parentWidget())) {
                shown.emplace_back(d);
            }
        }
    }
    return shown;
}

void EditWalkOutside::note(const OutsideRoute& from, const Hop& hop, Dialog& dialog, bool modeless) {
    const bool known = std::any_of(m_found.begin(), m_found.end(),
                                   [&](const OutsideRoute& r) { return r.templateId == dialog.templateId(); });
    m_seen[dialog.templateId()] = modeless ? u"画面の横"_qs : u"モーダル"_qs;
    if (known || dialog.templateId() == from.templateId) {
        return;
    }
    OutsideRoute route = from;
    route.host = false;
    route.hops.push_back(hop);
    route.templateId = dialog.templateId();
    route.name = dialog.dialogTemplate() && !dialog.dialogTemplate()->caption.isEmpty()
                     ? dialog.dialogTemplate()->caption
                     : dialog.windowTitle();
    route.modeless = modeless;
    // A window opened from a page is a window of its own, not the page.
    route.inPlace = false;
    m_found.push_back(std::move(route));
}

void EditWalkOutside::noteNewWindows(const OutsideRoute& from, const Hop& hop,
                                     const std::vector<QPointer<QWidget>>& before) {
    for (const QPointer<QWidget>& w : windowsShown()) {
        auto* dialog = dynamic_cast<Dialog*>(w.data());
        const bool was = std::any_of(before.begin(), before.end(), [&](const QPointer<QWidget>& b) { return b == w; });
        if (dialog && !was && (!frame() || dialog != frame()->ShellState().subScreen())) {
            note(from, hop, *dialog, true);
        }
    }
}

void EditWalkOutside::pressPageButtons(const OutsideRoute& route) {
    Dialog* screen = frame() ? frame()->ShellState().subScreen() : nullptr;
    auto* page = screen ? dynamic_cast<app::CMenuPage*>(screen->parentWidget()) : nullptr;
    if (!page || !m_pagesPressed.insert(page->templateId()).second) {
        return;
    }
    const int pageTemplate = page->templateId();
    OutsideRoute pageRoute = route;
    pageRoute.menuPage = true;
    pageRoute.templateId = pageTemplate;
    pageRoute.name = page->dialogTemplate() ? page->dialogTemplate()->caption : page->windowTitle();
    m_found.push_back(pageRoute);
    std::vector<std::pair<int, bool>> buttons;
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        const int id = controlIdOf(button);
        if (button->parentWidget() == page && id >= 0 && button->isEnabled()) {
            buttons.emplace_back(id, button->isVisibleTo(page));
        }
    }
    const auto pageShown = [&]() -> app::CMenuPage* {
        Dialog* now = frame() && frame()->IsClassOpen() ? frame()->ShellState().subScreen() : nullptr;
        auto* around = now ? dynamic_cast<app::CMenuPage*>(now->parentWidget()) : nullptr;
        return around && around->templateId() == pageTemplate ? around : nullptr;
    };
    for (const auto& [id, shown] : buttons) {
        // A button that shows another screen keeps the page; the route's screen is opened again only when the page
        // went.
        app::CMenuPage* around = pageShown();
        if (!around) {
            m_fixture.begin(route.start);
            hostOf(route);
            around = pageShown();
        }
        auto* button = around ? around->itemAs<QAbstractButton>(id) : nullptr;
        if (!button) {
            continue;
        }
        m_fixture.screens->closeStrayWindows();
        const std::vector<QPointer<QWidget>> before = windowsShown();
        Hop hop;
        hop.kind = Hop::Kind::PagePress;
        hop.inTemplate = route.templateId;
        hop.controlId = id;
        hop.name = button->text().simplified();
        m_opened.clear();
        if (shown) {
            m_fixture.screens->m_prompts.setAnswer(WalkAnswer::No);
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            m_fixture.settle();
            noteNewWindows(route, hop, before);
        } else {
            // Not as the teacher can: the button is not there to click. What it opens is noted as behind it, also a
            // window that ends as it is set up (one that cannot read what it shows).
            const Dialog::InitialisedWatcher previous = Dialog::setInitialisedWatcher({});
            Dialog::setInitialisedWatcher([this, previous](Dialog& dialog) {
                if (previous) {
                    previous(dialog);
                }
                if (m_pressingHidden) {
                    m_behindHidden.emplace(dialog.templateId(), *m_pressingHidden);
                }
            });
            m_pressingHidden =
                u"メニューのページ %1 の隠れたボタン %2「%3」"_qs.arg(pageTemplate).arg(id).arg(hop.name);
            if (auto* ex = dynamic_cast<controls::CExButton*>(button)) {
                ex->Click();
            } else {
                button->click();
            }
            m_fixture.settle();
            m_pressingHidden.reset();
            Dialog::setInitialisedWatcher(previous);
        }
        m_fixture.screens->closeStrayWindows();
    }
}

Form EditWalkOutside::formOf(Dialog& window) const {
    Form form;
    for (int t : templatesShown(window)) {
        if (const auto it = m_fixture.forms.find(t); it != m_fixture.forms.end()) {
            form.insert(form.end(), it->second.begin(), it->second.end());
        }
    }
    return form;
}

void EditWalkOutside::giveForm(Dialog& window, const Form& form, int skip) {
    for (const FormStep& step : form) {
        QWidget* w = fieldOf(window, step.id);
        if (!w || !w->isEnabled() || step.id == skip) {
            continue;
        }
        switch (step.kind) {
            case FormStep::Kind::Cell:
                if (auto* grid = dynamic_cast<controls::CExGrid*>(w)) {
                    if (const controls::GridCell* cell = grid->GetCell(step.column, step.row)) {
                        grid->EnsureCellVisible(step.row, step.column, 0);
                        QTest::mouseClick(grid, Qt::LeftButton, {}, cellClickPoint(*grid, *cell));
                    }
                }
                break;
            case FormStep::Kind::Click:
                QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
                break;
            case FormStep::Kind::Choose:
                if (auto* combo = qobject_cast<QComboBox*>(w)) {
                    // No text: the first line after the prompt the list starts with, unless a line is chosen.
                    const int line = step.text.isEmpty() ? (combo->currentIndex() <= 0 && combo->count() > 1 ? 1 : -1)
                                                         : combo->findText(step.text);
                    if (line >= 0 && line != combo->currentIndex()) {
                        chooseLine(*combo, line);
                    }
                }
                break;
            case FormStep::Kind::Type: {
                QWidget* into = w;
                if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) {
                    into = combo->lineEdit();
                }
                QTest::mouseClick(into, Qt::LeftButton, {}, QPoint(4, into->height() / 2));
                QTest::keyClick(into, Qt::Key_A, Qt::ControlModifier);
                for (const QChar ch : step.text) {
                    QTest::sendKeyEvent(QTest::Press, into, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                    QTest::sendKeyEvent(QTest::Release, into, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                }
                break;
            }
        }
        m_fixture.settle();
        // A list closed on its choice, a message answered: the window is the active one again.
        QApplication::setActiveWindow(window.window());
    }
}

bool EditWalkOutside::takeHop(Dialog& window, const Hop& hop) {
    EditWalk& walk = *m_fixture.screens;
    giveForm(window, hop.form);
    walk.m_prompts.clear();
    walk.m_prompts.setAnswer(hop.answer);
    switch (hop.kind) {
        case Hop::Kind::Press:
        case Hop::Kind::Choose: {
            const WayKind kind = hop.kind == Hop::Kind::Press ? WayKind::Command : WayKind::Switch;
            QWidget* w = walk.find(window, WayOut{kind, hop.controlId, hop.ordinal, hop.name});
            if (!w) {
                return false;
            }
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
            return true;
        }
        case Hop::Kind::PagePress: {
            auto* page = dynamic_cast<app::CMenuPage*>(window.parentWidget());
            auto* button = page ? page->itemAs<QAbstractButton>(hop.controlId) : nullptr;
            if (!button || !button->isVisible() || !button->isEnabled()) {
                return false;
            }
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            return true;
        }
        case Hop::Kind::CellPress:
        case Hop::Kind::CellDoubleClick: {
            auto* grid = dynamic_cast<controls::CExGrid*>(window.item(hop.controlId));
            controls::GridCell* cell = grid ? grid->GetCell(hop.column, hop.row) : nullptr;
            if (!cell) {
                return false;
            }
            grid->EnsureCellVisible(hop.row, hop.column, 0);
            const QPoint at = cellClickPoint(*grid, *cell);
            if (hop.kind == Hop::Kind::CellPress) {
                QTest::mouseClick(grid, Qt::LeftButton, {}, at);
            } else {
                QTest::mouseDClick(grid, Qt::LeftButton, {}, at);
            }
            return true;
        }
    }
    return false;
}

bool EditWalkOutside::reach(const OutsideRoute& route, const std::function<int(Dialog&)>& inside) {
    bool reached = false;
    m_expected.reset();
    const auto last = [&](Dialog& d) {
        reached = true;
        return inside(d);
    };
    if (route.start == Start::ProgramStart) {
        m_expected = Expected{route.templateId, last};
        m_fixture.begin(route.start);
        m_expected.reset();
        return reached;
    }
    if (route.modeless) {
        // A window beside a screen is shown and put away by its screen, which remembers it: a screen made anew
        // opens it as the teacher first does.
        m_fixture.anew();
    }
    if (!m_fixture.begin(route.start)) {
        return false;
    }
    Dialog* host = hostOf(route);
    if (!host) {
        return false;
    }
    if (route.hops.empty()) {
        QApplication::setActiveWindow(host->window());
        last(*host);
        return reached;
    }
    std::function<void(Dialog&, size_t)> step = [&](Dialog& window, size_t i) {
        const bool final = i + 1 == route.hops.size();
        if (!final) {
            m_expected = Expected{route.hops[i + 1].inTemplate, [&, i](Dialog& d) {
                                      step(d, i + 1);
                                      if (d.isVisible()) {
                                          d.hide();
                                          return static_cast<int>(platform::ui::IDCANCEL);
                                      }
                                      return d.result();
                                  }};
        } else if (!route.modeless && !route.inPlace) {
            m_expected = Expected{route.templateId, last};
        }
        const std::vector<QPointer<QWidget>> before = windowsShown();
        const QPointer<Dialog> stays(&window);
        takeHop(window, route.hops[i]);
        m_fixture.settle();
        const bool openedNext = !m_expected;
        m_expected.reset();
        if (!final && !openedNext && stays && stays->isVisible() &&
            route.hops[i + 1].inTemplate == stays->templateId()) {
            // The step showed another page in the same window (a wizard's 次へ): the next is taken there.
            step(*stays, i + 1);
            return;
        }
        if (final && route.inPlace) {
            if (stays && stays->isVisible() && templatesShown(*stays).contains(route.templateId)) {
                last(*stays);
            }
            return;
        }
        if (final && route.modeless) {
            const auto lastShown = [&](const std::vector<QPointer<QWidget>>& shownBefore) {
                for (const QPointer<QWidget>& w : windowsShown()) {
                    auto* dialog = dynamic_cast<Dialog*>(w.data());
                    const bool was = std::find(shownBefore.begin(), shownBefore.end(), w) != shownBefore.end();
                    if (dialog && !was && dialog->templateId() == route.templateId) {
                        QApplication::setActiveWindow(dialog->window());
                        last(*dialog);
                        return true;
                    }
                }
                return false;
            };
            // A window the screen shows as it opens (the score page's keyboard) is put away by the button that shows
            // it: pressed again, it shows it.
            const std::vector<QPointer<QWidget>> after = windowsShown();
            const bool putAway = std::any_of(before.begin(), before.end(), [&](const QPointer<QWidget>& w) {
                auto* dialog = dynamic_cast<Dialog*>(w.data());
                return dialog && dialog->templateId() == route.templateId &&
                       std::find(after.begin(), after.end(), w) == after.end();
            });
            if (!lastShown(before) && putAway && stays && stays->isVisible()) {
                takeHop(*stays, route.hops[i]);
                m_fixture.settle();
                lastShown(after);
            }
        }
    };
    step(*host, 0);
    return reached;
}

bool EditWalkOutside::readWindow(const OutsideRoute& route, std::vector<EditTarget>& targets,
                                 std::vector<OutsideWay>& ways) {
    EditWalk& walk = *m_fixture.screens;
    return reach(route, [&](Dialog& window) {
        // What takes typing once the teacher has given the other fields what they need (a range chosen opens its
        // fields).
        giveForm(window, formOf(window));
        const std::set<int> pages = templatesShown(window);
        m_pagesShown.insert(pages.begin(), pages.end());
        // A menu page's own controls: the screen inside it is the screens' walk's. A panel a screen shows inside it:
        // its controls only.
        const QWidget* apart = screenInside(route);
        const QWidget* panel = panelOf(window, route);
        const auto inScreen = [&](const QWidget* w) {
            return (apart && w && apart->isAncestorOf(w)) || (panel && w && !panel->isAncestorOf(w));
        };
        for (const EditTarget& target : walk.editTargets(window)) {
            if (!inScreen(walk.find(window, target))) {
                targets.push_back(target);
            }
        }
        for (const WayOut& way : walk.waysOut(window)) {
            if (way.kind == WayKind::Command || way.kind == WayKind::Switch) {
                if (inScreen(walk.find(window, way))) {
                    continue;
                }
            }
            // A screen's page and menu ways belong to a class session; the login screen and the windows here have
            // their own.
            if (way.kind == WayKind::PageButton || way.kind == WayKind::MenuBand || way.kind == WayKind::Logout) {
                continue;
            }
            OutsideWay w;
            w.way = way;
            if (w.way.name.isEmpty()) {
                // A button that shows a picture: named by its kind.
                const QWidget* button = walk.find(window, way);
                w.way.name = button ? QString::fromLatin1(button->metaObject()->className()) : QString();
            }
            ways.push_back(w);
        }
        OutsideWay asOpened;
        asOpened.way = {WayKind::Escape, -1, 0, u"Enter"_qs};
        asOpened.key = KeyWay::EnterAsOpened;
        ways.push_back(asOpened);
        for (const KeyWay key : {KeyWay::EnterOn, KeyWay::EscapeOn}) {
            std::map<int, int> seen;
            for (QWidget* w : keyControls(window, route)) {
                const int id = controlIdOf(w);
                OutsideWay onControl;
                onControl.way = {WayKind::Escape, -1, 0, key == KeyWay::EnterOn ? u"Enter"_qs : u"Esc"_qs};
                onControl.key = key;
                onControl.focusId = id;
                onControl.focusOrdinal = seen[id]++;
                onControl.focusName = controlName(w);
                onControl.focusIsButton = isPushButton(w);
                ways.push_back(onControl);
            }
        }
        OutsideWay tab;
        tab.way = {WayKind::Escape, -1, 0, u"Tab Enter"_qs};
        tab.key = KeyWay::TabThenEnter;
        ways.push_back(tab);
        if (!route.host && window.isVisible() && window.isWindow()) {
            window.hide();
        }
        return static_cast<int>(platform::ui::IDCANCEL);
    });
}

std::vector<QWidget*> EditWalkOutside::keyControls(Dialog& window, const OutsideRoute& route) const {
    std::vector<QWidget*> controls = focusable(window, screenInside(route));
    if (const QWidget* panel = panelOf(window, route)) {
        std::erase_if(controls, [&](const QWidget* w) { return !panel->isAncestorOf(w); });
    }
    return controls;
}

const QWidget* EditWalkOutside::panelOf(Dialog& window, const OutsideRoute& route) const {
    if (!route.inPlace || (route.start != Start::Screen && route.start != Start::GradeListScreen)) {
        return nullptr;
    }
    for (Dialog* page : window.findChildren<Dialog*>()) {
        if (page->isVisible() && page->templateId() == route.templateId) {
            return page;
        }
    }
    return nullptr;
}

const QWidget* EditWalkOutside::screenInside(const OutsideRoute& route) const {
    return route.menuPage && frame() ? frame()->ShellState().subScreen() : nullptr;
}

QWidget* EditWalkOutside::focusTarget(Dialog& window, const OutsideRoute& route, const OutsideWay& way) const {
    int n = 0;
    for (QWidget* w : keyControls(window, route)) {
        if (controlIdOf(w) == way.focusId && n++ == way.focusOrdinal) {
            return w;
        }
    }
    return nullptr;
}

void EditWalkOutside::takeWay(Dialog& window, const OutsideRoute& route, const OutsideWay& way) {
    EditWalk& walk = *m_fixture.screens;
    // The ×: the frame's for the login screen, a screen and the preview laid over the main view.
    QWidget* closing = route.host || !window.isWindow() ? static_cast<QWidget*>(frame()) : &window;
    const auto keyTo = [&]() -> QWidget* {
        QWidget* focus = QApplication::focusWidget();
        return focus && window.window()->isAncestorOf(focus) ? focus : &window;
    };
    switch (way.key) {
        case KeyWay::EnterAsOpened:
            m_landed = QApplication::focusWidget();
            QTest::keyClick(keyTo(), Qt::Key_Return);
            return;
        case KeyWay::EnterOn:
        case KeyWay::EscapeOn:
            if (QWidget* w = focusTarget(window, route, way)) {
                w->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
            }
            QTest::keyClick(keyTo(), way.key == KeyWay::EnterOn ? Qt::Key_Return : Qt::Key_Escape);
            return;
        case KeyWay::TabThenEnter:
            QTest::keyClick(keyTo(), Qt::Key_Tab);
            QApplication::processEvents();
            m_landed = QApplication::focusWidget();
            QTest::keyClick(keyTo(), Qt::Key_Return);
            return;
        case KeyWay::None:
            break;
    }
    switch (way.way.kind) {
        case WayKind::WindowClose:
            closeAsTheWindowSystemDoes(closing);
            return;
        case WayKind::AltF4:
            QTest::keyClick(keyTo(), Qt::Key_F4, Qt::AltModifier);
            closeAsTheWindowSystemDoes(closing);
            return;
        case WayKind::Escape:
            QTest::keyClick(keyTo(), Qt::Key_Escape);
            return;
        default:
            walk.take(window, way.way);
    }
}

void EditWalkOutside::findWindows(const OutsideRoute& route) {
    if (route.menuPage) {
        return;  // its buttons were pressed from its screen
    }
    std::vector<Hop> hops;
    bool hasForm = false;
    const bool screenHost = (route.start == Start::Screen || route.start == Start::GradeListScreen) && route.host;
    reach(route, [&](Dialog& window) {
        hasForm = !formOf(window).empty();
        giveForm(window, formOf(window));
        const std::set<int> pages = templatesShown(window);
        m_pagesShown.insert(pages.begin(), pages.end());
        for (int page : pages) {
            if (page != window.templateId()) {
                m_partOf.emplace(page, window.templateId());
            }
        }
        for (const WayOut& way : m_fixture.screens->waysOut(window)) {
            if (way.kind == WayKind::Command) {
                hops.push_back(pressOf(window.templateId(), way));
            } else if (way.kind == WayKind::Switch && screenHost &&
                       qobject_cast<QRadioButton*>(m_fixture.screens->find(window, way))) {
                // A screen's choice among panels (the levels of a grade) shows the panel chosen in place of the
                // other.
                Hop choose = pressOf(window.templateId(), way);
                choose.kind = Hop::Kind::Choose;
                hops.push_back(choose);
            }
        }
        for (const Hop& hop : cellHops(window)) {
            hops.push_back(hop);
        }
        if (!route.host && window.isVisible() && window.isWindow()) {
            window.hide();
        }
        return static_cast<int>(platform::ui::IDCANCEL);
    });
    // A screen's own buttons open dialogs that the screens' walk walks: those it opens with nothing chosen are left to
    // it; here its windows beside it, its preview, what its cells open, and the dialogs its buttons open only after a
    // choice the teacher makes on it first (its form).
    if (screenHost && !route.menuPage) {
        pressPageButtons(route);
    }
    std::set<int> openedPlainly;
    if (screenHost && hasForm) {
        // What its buttons open with nothing chosen is seen on the class as it was made, not as the presses on the
        // screens before left it.
        m_fixture.anew();
    }
    for (const bool withForm : {false, true}) {
        if (withForm && !(screenHost && hasForm)) {
            break;
        }
        Dialog* shown = nullptr;
        for (Hop hop : hops) {
            hop.answer = WalkAnswer::Yes;
            const auto press = [&](Dialog& window) {
                hop.form = withForm || !screenHost ? formOf(window) : Form{};
                const std::vector<QPointer<QWidget>> before = windowsShown();
                const std::set<int> pagesBefore = templatesShown(window);
                const QPointer<Dialog> guard(&window);
                m_opened.clear();
                m_noting = std::pair{route, hop};
                const bool ownControl = hop.kind == Hop::Kind::Press || hop.kind == Hop::Kind::Choose;
                m_notNoted =
                    screenHost && ownControl && !withForm ? std::nullopt : std::optional<std::set<int>>(openedPlainly);
                if (screenHost && ownControl && !withForm) {
                    m_noting.reset();
                }
                takeHop(window, hop);
                m_fixture.settle();
                if (!withForm) {
                    for (const QString& t : m_opened) {
                        openedPlainly.insert(t.toInt());
                    }
                }
                // A screen a screen's button shows in its place is the screens' walk's, as the menu's are.
                if (const Dialog* now = screenHost && frame() ? frame()->ShellState().subScreen() : nullptr;
                    now && now->templateId() != route.templateId && !withForm && ownControl &&
                    !m_seen.contains(now->templateId())) {
                    m_seen[now->templateId()] = u"その場の画面"_qs;
                }
                noteNewWindows(route, hop, before);
                // A button that shows a window beside the screen and puts it away again (a software keyboard) put
                // away the one an earlier press left shown: pressed again, it shows it.
                const std::vector<QPointer<QWidget>> after = windowsShown();
                const bool putAway = std::any_of(before.begin(), before.end(), [&](const QPointer<QWidget>& w) {
                    return w && dynamic_cast<Dialog*>(w.data()) &&
                           std::find(after.begin(), after.end(), w) == after.end();
                });
                if (screenHost && ownControl && putAway && guard && guard->isVisible()) {
                    takeHop(*guard, hop);
                    m_fixture.settle();
                    noteNewWindows(route, hop, after);
                }
                m_noting.reset();
                m_notNoted.reset();
                // A page shown in place: in a window, or a panel a screen's button shows inside it.
                if (guard && guard->isVisible() && (!route.host || screenHost)) {
                    for (int page : templatesShown(window)) {
                        if (pagesBefore.contains(page) || m_pagesShown.contains(page) ||
                            !platform::ui::DialogTemplate::load(page)) {
                            continue;
                        }
                        const bool known = std::any_of(m_found.begin(), m_found.end(),
                                                       [&](const OutsideRoute& r) { return r.templateId == page; });
                        if (!known) {
                            OutsideRoute next = route;
                            next.host = false;
                            next.hops.push_back(hop);
                            next.templateId = page;
                            next.name = platform::ui::DialogTemplate::load(page)->caption;
                            next.inPlace = true;
                            m_found.push_back(next);
                            m_seen[page] = u"ページ"_qs;
                        }
                    }
                }
                if (!route.host && guard && guard->isVisible() && guard->isWindow()) {
                    guard->hide();
                }
                return static_cast<int>(platform::ui::IDCANCEL);
            };
            if (!screenHost) {
                reach(route, press);
                continue;
            }
            // A screen stays from one press to the next (nothing is judged here): it is brought back only when a
            // press put another screen in its place or left the class.
            const bool still = shown && frame() && frame()->isVisible() && frame()->IsClassOpen() &&
                               frame()->ShellState().subScreen() == shown;
            if (!still) {
                m_fixture.begin(route.start);
                shown = hostOf(route);
            }
            if (shown) {
                if (withForm) {
                    giveForm(*shown, formOf(*shown));
                }
                press(*shown);
                m_fixture.screens->closeStrayWindows();
            }
        }
    }
}

std::optional<QString> EditWalkOutside::writtenByCommand(const OutsideCase& c) {
    EditWalk& walk = *m_fixture.screens;
    std::optional<QString> written;
    reach(c.route, [&](Dialog& window) {
        if (c.form) {
            giveForm(window, formOf(window), c.target.controlId);
        }
        walk.m_prompts.clear();
        walk.m_prompts.setAnswer(c.answer);
        const QPointer<Dialog> guard(&window);
        takeWay(window, c.route, c.way);
        m_fixture.settle();
        if (guard && guard->isVisible()) {
            written = walk.shownValue(window, c.target);
            if (!c.route.host && !c.route.modeless && window.isWindow()) {
                window.hide();
                return static_cast<int>(platform::ui::IDCANCEL);
            }
        }
        return guard ? guard->result() : 0;
    });
    m_fixture.settle();
    return written;
}

std::optional<Outcome> EditWalkOutside::outcomeOf(const OutsideRoute& route, const EditTarget& target, WayIn in,
                                                  const WayOut& way, WalkAnswer answer) const {
    const auto it = m_outcomes.find(outcomeKey(route, target, in, way, answer));
    return it == m_outcomes.end() ? std::nullopt : std::optional(it->second);
}

OutsideVerdict EditWalkOutside::run(const OutsideCase& c) {
    EditWalk& walk = *m_fixture.screens;
    if (!m_madeRead) {
        // Every case starts from the files as they were made: read once, on a frame made anew.
        m_fixture.begin(Start::Login);
        m_made = StoreTexts::read(m_fixture.stores, m_fixture.notStores);
        m_madeRead = true;
    }
    const bool typing = c.target.controlId >= 0;
    OutsideVerdict verdict;
    QString value;
    bool stillOpen = false;
    bool shownInDialog = false;
    int result = 0;
    QString afterTyping;
    QString clickableInWindow;
    QString modeAtWay;
    StoreTexts atWay;
    std::optional<WayOut> giveUp;
    std::optional<WayOut> closeButton;
    m_landed = nullptr;
    QString landedName;
    int landedId = -1;
    bool landedButton = false;
    QString fieldAfter;
    bool asksOnGiveUp = false;
    // The window is a dialog, whose Esc is its キャンセル; a screen, a panel or a preview is never put away by Esc.
    bool dialogKind = false;
    QStringList asked;
    QStringList told;
    const bool reached = reach(c.route, [&](Dialog& window) {
        if (c.form && c.way.key != KeyWay::EnterAsOpened) {
            giveForm(window, formOf(window), c.target.controlId);
        }
        if (typing) {
            value = walk.type(window, c.target, c.in);
            if (value.isEmpty()) {
                if (!c.route.host && window.isWindow()) {
                    window.hide();
                }
                return static_cast<int>(platform::ui::IDCANCEL);
            }
        }
        for (QWidget* w : keyControls(window, c.route)) {
            const WayOut button{WayKind::Command, controlIdOf(w), 0, controlName(w)};
            if (isPushButton(w) && givesUpText(button.name) && !giveUp) {
                giveUp = button;
            } else if (isPushButton(w) && button.name == u"閉じる"_qs && !closeButton) {
                closeButton = button;
            }
        }
        afterTyping = ClickableShown();
        dialogKind = window.kind() == platform::ui::WindowKind::Dialog;
        modeAtWay = modeNow(frame());
        atWay = StoreTexts::stamps(m_fixture.stores, m_fixture.notStores);
        walk.m_prompts.clear();
        walk.m_prompts.setAnswer(c.answer);
        m_opened.clear();
        const QPointer<Dialog> guard(&window);
        Hop hop = pressOf(c.route.templateId, c.way.way);
        hop.answer = c.answer;
        m_noting = std::pair{c.route, hop};
        takeWay(window, c.route, c.way);
        m_fixture.settle();
        m_noting.reset();
        if (m_landed) {
            landedName = controlName(m_landed);
            landedId = controlIdOf(m_landed);
            landedButton = isPushButton(m_landed);
        }
        if (guard && guard->isVisible()) {
            stillOpen = true;
            // What the teacher has before him now: this window, still open.
            clickableInWindow = ClickableShown();
            shownInDialog = typing && walk.showsValue(window, c.target, value);
            fieldAfter = typing ? walk.shownValue(window, c.target) : QString();
            asked = walk.m_prompts.questions();
            told = walk.m_prompts.shown();
            if (typing && !shownInDialog) {
                // A page the way put away keeps its fields.
                for (Dialog* page : window.findChildren<Dialog*>()) {
                    if (QWidget* w = page->item(c.target.controlId); w && !w->isVisible()) {
                        auto* line = qobject_cast<QLineEdit*>(w);
                        shownInDialog = shownInDialog || (line && line->text().contains(value));
                    }
                }
            }
            if (typing && !shownInDialog && c.way.key == KeyWay::None && c.way.way.kind == WayKind::Command && giveUp &&
                !givesUpText(c.way.way.name)) {
                // What was typed is gone from the field: whether the window still knows it holds a change (its
                // キャンセル asks, answered キャンセル) or dropped it silently.
                walk.m_prompts.setAnswer(WalkAnswer::Cancel);
                walk.take(window, *giveUp);
                m_fixture.settle();
                asksOnGiveUp = walk.m_prompts.questions().size() > asked.size();
            }
            if (!guard) {
                return 0;
            }
            if (!c.route.host && !c.route.modeless && window.isWindow()) {
                window.hide();
                return static_cast<int>(platform::ui::IDCANCEL);
            }
            return 0;
        }
        asked = walk.m_prompts.questions();
        told = walk.m_prompts.shown();
        result = guard ? guard->result() : 0;
        return result;
    });
    m_fixture.settle();
    if (!reached) {
        verdict.text = u"開けない"_qs;
        return verdict;
    }
    if (typing && value.isEmpty()) {
        verdict.pass = true;
        verdict.text = u"入力を受け付けない"_qs;
        return verdict;
    }
    const QString clickable = stillOpen ? clickableInWindow : ClickableShown();
    const StoreTexts now = StoreTexts::read(m_fixture.stores, m_fixture.notStores);
    const QStringList gained = typing ? now.gained(m_made, value) : QStringList();
    verdict.asked = !asked.isEmpty();
    Outcome& outcome = verdict.outcome;
    outcome.stillOpen = stillOpen;
    outcome.result = result;
    outcome.opened = m_opened;
    outcome.told = told;
    // A temporary folder the program makes in the data folder is named at random: the same folder for the button
    // and for its key.
    for (const QString& file : now.changed(m_made)) {
        outcome.changedFiles << QString(file).replace(QRegularExpression(u"/Temp_[^/]+/"_qs), u"/Temp_*/"_qs);
    }
    outcome.mode = modeNow(frame());
    if (c.way.key == KeyWay::None) {
        m_outcomes[outcomeKey(c.route, c.target, c.in, c.way.way, c.answer)] = outcome;
    }
    const QString question = asked.isEmpty() ? QString() : u" 「"_qs + asked.front().simplified() + u"」"_qs;
    const WayKind kind = c.way.way.kind;
    // Esc, in the field or with the focus on another control.
    const bool escape = (c.way.key == KeyWay::None && kind == WayKind::Escape) || c.way.key == KeyWay::EscapeOn;
    const bool closeWay =
        escape || (c.way.key == KeyWay::None && (kind == WayKind::WindowClose || kind == WayKind::AltF4));
    const bool ended = !frame() || !frame()->isVisible();
    const bool nothing = stillOpen && (!typing || shownInDialog) && outcome.opened.isEmpty() && told.isEmpty() &&
                         now.changed(atWay).isEmpty() && outcome.mode == modeAtWay;

    // Something of the program is left to click, unless the teacher ended it.
    if (afterTyping.isEmpty()) {
        verdict.text = u"入力の後、何も表示されない"_qs;
        return verdict;
    }
    if (clickable.isEmpty() && !ended) {
        verdict.text = u"何も表示されない(クリックできるものがない)"_qs + question + u" "_qs + outcome.describe();
        return verdict;
    }

    // A key does what the button it stands for does, or nothing.
    const bool enterWay = c.way.key != KeyWay::None && c.way.key != KeyWay::EscapeOn;
    const bool enterOnButton = c.way.key == KeyWay::EnterOn ? c.way.focusIsButton : landedButton;
    const WayOut enterButton{WayKind::Command, c.way.key == KeyWay::EnterOn ? c.way.focusId : landedId, 0,
                             c.way.key == KeyWay::EnterOn ? c.way.focusName : landedName};
    std::optional<WayOut> standsFor;
    QString why;
    if (enterWay) {
        why = c.way.key == KeyWay::EnterOn         ? u"Enter"_qs
              : c.way.key == KeyWay::EnterAsOpened ? u"開いたままのEnter"_qs
                                                   : u"Tab して Enter"_qs;
        const int defaultButton = defaultButtonOf(c.route.templateId);
        if (c.way.key == KeyWay::EnterAsOpened && defaultButton >= 0) {
            // The window opens with the focus where its template puts it: Enter presses its default button.
            standsFor = WayOut{WayKind::Command, defaultButton, 0, u"既定のボタン"_qs};
        } else if (enterOnButton) {
            standsFor = enterButton;
        } else if (defaultButton >= 0) {
            standsFor = WayOut{WayKind::Command, defaultButton, 0, u"既定のボタン"_qs};
        }
    } else if (escape && !dialogKind && !stillOpen && !ended) {
        // Esc leaves a field's edit or does nothing in a screen, a panel or a preview; it never puts one away.
        verdict.text = u"Escで閉じた(画面・パネル・プレビューはEscで隠れない): "_qs + outcome.describe();
        return verdict;
    } else if (escape && !c.route.host && dialogKind) {
        why = u"Esc"_qs;
        const WayOut closing = closeButton ? *closeButton : WayOut{WayKind::WindowClose, -1, 0, u"ウィンドウの×"_qs};
        standsFor = giveUp ? *giveUp : closing;
        // A 取消 that stays and gives back what was last saved is not the window's キャンセル: Esc closes it as its
        // 閉じる or its × does.
        if (const std::optional<Outcome> cancel =
                giveUp ? outcomeOf(c.route, c.target, c.in, *giveUp, c.answer) : std::nullopt;
            cancel && cancel->stillOpen) {
            standsFor = closing;
        }
    }
    QString keyNote;
    if (standsFor) {
        const std::optional<Outcome> reference = outcomeOf(c.route, c.target, c.in, *standsFor, c.answer);
        if (reference && *reference == outcome) {
            keyNote = u" ・%1は「%2」と同じ"_qs.arg(why, standsFor->name);
        } else if (reference && nothing) {
            keyNote = u" ・%1では何も起きない"_qs.arg(why);
        } else if (reference) {
            verdict.text = u"%1が「%2」と違う: %3 ← ボタンでは %4"_qs.arg(why, standsFor->name, outcome.describe(),
                                                                          reference->describe());
            return verdict;
        }
    }

    // Where what was typed is now.
    const bool byGiveUp = (c.way.key == KeyWay::None && kind == WayKind::Command && givesUpText(c.way.way.name)) ||
                          (enterWay && enterOnButton && givesUpText(enterButton.name)) || (closeWay && giveUp);
    const bool byClose =
        !giveUp && ((c.way.key == KeyWay::None && kind == WayKind::Command && c.way.way.name == u"閉じる"_qs) ||
                    (enterWay && enterOnButton && enterButton.name == u"閉じる"_qs) || closeWay);
    QString where;
    if (!typing) {
        where = u"(入力なし) "_qs + outcome.describe();
    } else if (!gained.isEmpty()) {
        where = u"保存 ("_qs + gained.join(u", "_qs) + u")"_qs;
        verdict.stored = true;
    } else if (stillOpen && shownInDialog) {
        where = c.route.host ? u"画面に残る"_qs : u"ダイアログに残る"_qs;
    } else if (c.answer == WalkAnswer::No && verdict.asked) {
        where = u"尋ねて、いいえで破棄"_qs;
    } else if (byGiveUp) {
        where = u"キャンセルで破棄"_qs;
    } else if (byClose && !stillOpen) {
        where = u"閉じて破棄(適用のボタンを押さずに閉じた)"_qs;
    } else if (stillOpen && !told.isEmpty()) {
        where = u"受け付けず、その旨を表示 「"_qs + told.front().simplified().left(40) + u"」"_qs;
    } else if (ended) {
        where = u"プログラムを終了"_qs;
    } else if (asksOnGiveUp && writtenByCommand(c) == fieldAfter) {
        // The button puts its own text into the field whatever was typed (a sentence made again), as the teacher
        // asked, and the window still holds it as a change to save or give up.
        where = u"ボタンが欄を書き換え、変更として残す 「"_qs + fieldAfter.simplified().left(20) + u"」"_qs;
    } else if (!stillOpen && (!now.changed(atWay).isEmpty() || outcome.mode != modeAtWay)) {
        where = u"処理に渡った("_qs + outcome.describe() + u")"_qs;
        verdict.stored = true;
    } else {
        verdict.lost = true;
        verdict.text = u"失われた(保存先にもダイアログにもない)"_qs + question + u" (入力「%1」) "_qs.arg(value) +
                       outcome.describe();
        return verdict;
    }
    verdict.pass = true;
    verdict.text = where + question + keyNote;
    return verdict;
}

}  // namespace tests
