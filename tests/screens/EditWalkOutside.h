#pragma once

#include "tests/screens/EditWalk.h"
#include "tests/screens/StoreTexts.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace app {
class CMainFrame;
}

namespace platform::ui {
class Dialog;
}

namespace tests {

// Where a walk outside the screens starts: the login screen in one of its modes, the start of the program (in the
// variant with a shared system folder), or a screen of an open class (for what its grid cells, double clicks and
// windows beside it open, and its preview), in the standard variant or the one with the grade list.
enum class Start { Login, AdminMode, SpecialMode, ProgramStart, Screen, GradeListScreen };

// The ways out of a window walked here: those of the screens' walk, and the keys: Enter with the focus where the
// window put it when it opened (nothing typed), Enter with the focus put on a control, Tab then Enter, Esc with the
// focus put on a control.
enum class KeyWay { None, EnterAsOpened, EnterOn, TabThenEnter, EscapeOn };
struct OutsideWay {
    WayOut way;
    KeyWay key = KeyWay::None;
    // The control the focus is on when Enter or Esc is pressed (EnterOn, EscapeOn): found again by its id and place.
    int focusId = -1;
    int focusOrdinal = 0;
    QString focusName;
    bool focusIsButton = false;
};

// What a teacher gives a window's fields to get past it, in order: a text typed by keys, a list's line chosen by its
// text, a check box or radio button clicked (each by the control's id), a grid's row chosen by a click on its cell.
struct FormStep {
    enum class Kind { Type, Choose, Click, Cell };
    Kind kind = Kind::Type;
    int id = -1;
    QString text;
    int column = 0;
    int row = 0;
};
using Form = std::vector<FormStep>;

// A step toward a window, taken in the window then on top: a button pressed (the window's form given first), a radio
// button chosen (a choice that shows a panel in its place), a grid's button cell pressed or a cell double-clicked, a
// button of the menu page around the screen pressed.
struct Hop {
    enum class Kind { Press, Choose, CellPress, CellDoubleClick, PagePress };
    Kind kind = Kind::Press;
    int inTemplate = 0;
    int controlId = -1;
    int ordinal = 0;
    int column = -1;
    int row = -1;
    Form form;
    WalkAnswer answer = WalkAnswer::Yes;
    QString name;
};

struct OutsideRoute {
    Start start = Start::Login;
    // For Start::Screen: the screen the steps start on.
    ScreenRoute screen;
    std::vector<Hop> hops;
    int templateId = 0;
    QString name;
    // The window stays beside the screen (not modal), or is the preview laid over the main view.
    bool modeless = false;
    // The window is a page the last step showed in place of another inside the same window (a wizard's page).
    bool inPlace = false;
    // The window the start shows itself (the login screen, a screen): no hop leads to it.
    bool host = false;
    // The window is the menu page around the route's screen: its own controls, not the screen's.
    bool menuPage = false;
};

// What a case left behind that the teacher sees: compared between a key and the button it stands for. The window's
// result is shown, not compared: what its caller does with it shows in the rest.
struct Outcome {
    bool stillOpen = false;
    int result = 0;
    QStringList opened;
    QStringList told;
    QStringList changedFiles;
    QString mode;
    bool operator==(const Outcome& o) const {
        return stillOpen == o.stillOpen && opened == o.opened && told == o.told && changedFiles == o.changedFiles &&
               mode == o.mode;
    }
    QString describe() const;
};

struct OutsideVerdict {
    bool pass = false;
    bool asked = false;
    // What was typed reached a store or the window's action (a password checked, an account written).
    bool stored = false;
    // What was typed is neither there nor given up.
    bool lost = false;
    QString text;
    Outcome outcome;
};

struct OutsideCase {
    OutsideRoute route;
    EditTarget target;
    WayIn in = WayIn::Keys;
    OutsideWay way;
    WalkAnswer answer = WalkAnswer::Yes;
    // The other fields get what the forms say first.
    bool form = true;
};

// The walk of the windows the screens' walk does not reach: the login screen and what it opens (accounts, classes,
// data folder, year comparison, version), the start of the program, and what a screen opens from a grid cell, a
// double click, a window beside it or its preview. Every case starts from the files as they were made and a frame
// made anew: types into a field, leaves by a way, answers the questions, then reads the stores on disk (accounts,
// settings, class archives), the window and what of the program is left to click.
class EditWalkOutside {
public:
    struct Fixture {
        // The files back as they were made, the program's frame made anew showing the start; the frame shown, or
        // null when the start could not be reached.
        std::function<app::CMainFrame*(Start start)> begin;
        std::function<app::CMainFrame*()> frame;
        // The next begin starts from the files as they were made, whatever the case before left.
        std::function<void()> anew;
        std::function<void()> settle;
        // The folder whose archives and settings files are the program's stores, and its folders that are not (the
        // program's own temporary files).
        QString stores;
        QStringList notStores;
        // The screens' walk the screens are opened with.
        EditWalk* screens = nullptr;
        // What a teacher gives the other fields of a window (by the template that holds them) when one is walked, and
        // when a button that needs them is pressed to find the windows it opens.
        std::map<int, Form> forms;
    };

    explicit EditWalkOutside(Fixture fixture);
    ~EditWalkOutside();

    // The window the start shows itself, and what takes typing in a window and its ways out.
    bool readWindow(const OutsideRoute& route, std::vector<EditTarget>& targets, std::vector<OutsideWay>& ways);
    OutsideVerdict run(const OutsideCase& c);

    // Presses each command of the route's window with nothing typed, answered as the hop says, to see the windows
    // they open.
    void findWindows(const OutsideRoute& route);

    // The windows the walk saw opened, each with the first route that opened it.
    const std::vector<OutsideRoute>& found() const { return m_found; }
    // What the template is, once the walk saw it: shown by the program (modal or beside), and from where.
    const std::map<int, QString>& seen() const { return m_seen; }
    // The pages shown inside a window the walk opened (template of the page, of the window).
    const std::map<int, int>& partOf() const { return m_partOf; }
    // The windows only a button the program hides opens (a menu page's hidden button, pressed by the walk alone to
    // see what it opens): the template, and the button.
    const std::map<int, QString>& behindHiddenButtons() const { return m_behindHidden; }

    // The outcome of the case as it was judged, for a key compared with the button it stands for.
    std::optional<Outcome> outcomeOf(const OutsideRoute& route, const EditTarget& target, WayIn in, const WayOut& way,
                                     WalkAnswer answer) const;

private:
    app::CMainFrame* frame() const { return m_fixture.frame(); }
    // Brings the program to the route's window and hands it to `inside`, whose value ends a modal one; false when
    // the window did not come.
    bool reach(const OutsideRoute& route, const std::function<int(platform::ui::Dialog&)>& inside);
    platform::ui::Dialog* hostOf(const OutsideRoute& route) const;
    bool takeHop(platform::ui::Dialog& window, const Hop& hop);
    // Gives the window's fields what the forms say (but the one walked).
    void giveForm(platform::ui::Dialog& window, const Form& form, int skip = -1);
    Form formOf(platform::ui::Dialog& window) const;
    void takeWay(platform::ui::Dialog& window, const OutsideRoute& route, const OutsideWay& way);
    QWidget* focusTarget(platform::ui::Dialog& window, const OutsideRoute& route, const OutsideWay& way) const;
    // The screen inside the route's menu page, whose controls are not the page's; null for other windows.
    const QWidget* screenInside(const OutsideRoute& route) const;
    // The panel a screen's button showed inside it, for a route to one; null for other windows.
    const QWidget* panelOf(platform::ui::Dialog& window, const OutsideRoute& route) const;
    // The controls of the route's window the keyboard reaches: a menu page's or a panel's own.
    std::vector<QWidget*> keyControls(platform::ui::Dialog& window, const OutsideRoute& route) const;
    void note(const OutsideRoute& from, const Hop& hop, platform::ui::Dialog& dialog, bool modeless);
    std::vector<QPointer<QWidget>> windowsShown() const;
    void noteNewWindows(const OutsideRoute& from, const Hop& hop, const std::vector<QPointer<QWidget>>& before);
    // Presses the buttons of the menu page around the route's screen, once a page: the windows the shown ones open
    // beside the screen are noted (the dialogs they open are the screens' walk's), and what the hidden ones open.
    // The page itself is noted as a window of its own controls.
    void pressPageButtons(const OutsideRoute& route);
    // What the case's field shows after the case's button, taken with nothing typed; none when the window went.
    std::optional<QString> writtenByCommand(const OutsideCase& c);

    Fixture m_fixture;
    std::vector<OutsideRoute> m_found;
    std::map<int, QString> m_seen;
    // The pages each walked window showed when it opened: one is not walked again as a page of its own.
    std::set<int> m_pagesShown;
    std::map<int, int> m_partOf;
    std::map<int, QString> m_behindHidden;
    std::set<int> m_pagesPressed;
    // While a hidden button is pressed: the button, for what it opens.
    std::optional<QString> m_pressingHidden;
    // The modal dialogs expected on the way, in order, each with what to do in it.
    struct Expected {
        int templateId = 0;
        std::function<int(platform::ui::Dialog&)> inside;
    };
    std::optional<Expected> m_expected;
    // While a hop or a command is taken: where the dialogs it opens are noted.
    std::optional<std::pair<OutsideRoute, Hop>> m_noting;
    // The dialogs not noted then: those a screen's button opens with nothing chosen.
    std::optional<std::set<int>> m_notNoted;
    QStringList m_opened;
    std::map<QString, Outcome> m_outcomes;
    StoreTexts m_made;
    bool m_madeRead = false;
    // Where Tab put the focus before Enter.
    QPointer<QWidget> m_landed;
};

// The template's default button, -1 when it names none.
int defaultButtonOf(int templateId);

QString describe(Start start);
QString describe(const OutsideWay& way);
// A name for the route, unique among the walked ones.
QString routeKey(const OutsideRoute& route);

}  // namespace tests
