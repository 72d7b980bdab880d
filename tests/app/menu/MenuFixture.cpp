#include "tests/app/menu/MenuFixture.h"

#include "app/CMainView.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "controls/grid/GridConstants.h"
#include "tests/support/ProgramFrame.h"

#include <QTimer>

namespace tests {

namespace {

constexpr int kRowHeight = 24;
constexpr int kColumnWidth = 80;

}  // namespace

bool TestEntryScreen::onInitDialog() {
    if (!CScoreEvalSetBase::onInitDialog() || !m_grid.Create(kGridId, this)) {
        return false;
    }
    // The column is defined before LoadGrid runs, because the cells are added to it by its name.
    m_grid.Setup(kRowHeight, 0);
    m_grid.DefineColumn(u"得点1"_qs, 0, kColumnWidth, controls::GridCellType::Text, controls::kCellSelectable);
    m_unitChoice.SubclassDlgItem(app::kUnitChoice, this);
    LoadGrid();
    return true;
}

void TestEntryScreen::LoadGrid() {
    // Three empty cells are appended, so they become rows 0 to 2 in order and edit() finds its
    // cell in row 0.
    for (int row = 0; row < 3; ++row) {
        m_grid.AddCell(u"得点1"_qs, controls::kAppendPosition, 1, QString());
    }
    m_grid.Refresh(1);
}

void TestEntryScreen::SetCellInput(int value, int) {
    // The value goes to row 0 whichever cell is current, and the second argument is ignored: 80
    // becomes the text "80".
    edit(QString::number(value));
}

bool TestEntryScreen::Save() {
    ++saves;
    if (m_log) {
        *m_log << u"saved"_qs;
    }
    return true;
}

void TestEntryScreen::edit(const QString& text) {
    // SetCellText gets the list to record the change in, and pushing it afterwards makes the edit
    // one undo step.
    controls::GridUndoList undo;
    m_grid.SetCellText(u"得点1"_qs, 0, text, true, false, &undo);
    m_grid.PushUndoStep(std::move(undo));
}

void TestEntryScreen::selectCell(int row) {
    m_grid.SetCurrentCell(m_grid.GetCell(u"得点1"_qs, row), false);
}

long TestEntryScreen::onMessage(int message, const std::any& payload) {
    // The base class answers first, so a save made while it decides is logged ahead of the "asked"
    // entry.
    const long answer = CScoreEvalSetBase::onMessage(message, payload);
    if (m_log && message == app::WM_SCREEN_MAYCLOSE) {
        *m_log << u"asked %1"_qs.arg(answer);
    }
    return answer;
}

long PlainScreen::onMessage(int message, const std::any& payload) {
    return message == app::WM_SCREEN_MAYCLOSE ? m_closeAnswer : Dialog::onMessage(message, payload);
}

bool ClosingDialog::onInitDialog() {
    m_log << m_name;
    // The zero timer ends the dialog from the event loop, after initialisation has returned. With
    // this as its context, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] { endDialog(platform::ui::IDOK); });
    return true;
}

bool TestPage::OnEnterPage() {
    constexpr int kListScreen = 506;
    // Screen 506 must be registered as well; registerAllScreens includes it among the plain
    // screens.
    return OpenScreen(templateId(), kListScreen);
}

void MenuTest::SetUp() {
    AccountsTest::SetUp();
    // The frame brings the shell state and the main menu of its own.
    closeMainMenu();
    m_shell.reset();
    m_frame = MakeProgramFrame();
    ASSERT_NE(m_frame, nullptr);
}

void MenuTest::TearDown() {
    // The frame is destroyed first, before its services are forgotten and the base fixture is torn
    // down.
    m_frame.reset();
    ForgetProgramFrameServices();
    AccountsTest::TearDown();
}

void MenuTest::openClass(const QString& archive) {
    ASSERT_TRUE(OpenClassInFrame(*m_frame, archive));
}

void MenuTest::login(const QString& archive, bool firstEntry) {
    openClass(archive);
    SetupMenuAfterLogin(*m_frame, firstEntry);
}

void MenuTest::registerEntryScreens() {
    for (const int id : {107, 8051, 8074, 5010}) {
        // The factory captures the fixture, so the entry screens of one test share m_log and must
        // not be built after the fixture is gone.
        app::RegisterScreen(id, {[this](platform::ui::Dialog&) { return std::make_unique<TestEntryScreen>(&m_log); }});
    }
}

void MenuTest::registerPlainScreens(std::initializer_list<int> dialogIds, long closeAnswer) {
    for (const int id : dialogIds) {
        // A test may register an id again to replace its screen. The answer is copied into the
        // factory: 1 lets the screen be left, 0 makes it refuse.
        app::RegisterScreen(
            id, {[closeAnswer](platform::ui::Dialog&) { return std::make_unique<PlainScreen>(closeAnswer); }});
    }
}

void MenuTest::registerAllScreens() {
    registerEntryScreens();
    registerPlainScreens({371, 372, 10235, 10236, 200, 201, 6007, 8076, 5999, 5172, 8052, 5173, 5174, 5175, 5502,
                          230, 131, 136,   115,   140, 141, 108,  6008, 6009, 6011, 116,  204,  276,  506});
    for (const auto& [id, slot] : {std::pair{app::kUseDatabasePage, classcontext::MainMenuPage::UseDatabase},
                                   std::pair{app::kSchoolSupportPage, classcontext::MainMenuPage::SchoolSupport}}) {
        app::RegisterScreen(id, {[id, slot](platform::ui::Dialog& owner) {
                                // The cast to a reference throws std::bad_cast if the owner is not
                                // a main menu, so these pages can only be built by one.
                                return std::make_unique<TestPage>(id, slot, dynamic_cast<app::CMainBase&>(owner));
                            }});
    }
}

void MenuTest::click(platform::ui::Dialog& dialog, int id) {
    // A failed assertion leaves only this helper; the calling test records the failure and runs
    // on.
    ASSERT_TRUE(PressButton(dialog, id)) << id << " is missing or disabled";
}

void MenuTest::settle() {
    SettleEvents();
}

app::CMainBase& MenuTest::menu() const {
    // The pointer is not checked, so this may be called only while the frame has a main menu.
    return *m_frame->ShellState().mainMenu();
}

platform::ui::Dialog* MenuTest::shownScreen() const {
    return m_frame->ShellState().subScreen();
}

StoredFiles MenuTest::storedFiles(const QString& archive) {
    return {readEntry(archive, u"class.xml"_qs), readEntry(archive, u"mini_class.xml"_qs),
            m_program.read(u"config.ini"_qs)};
}

bool MenuTest::isEnabled(int buttonId) const {
    const QWidget* button = menu().item(buttonId);
    // A missing button counts as disabled, and so does one whose parent widget is disabled.
    return button && button->isEnabled();
}

}  // namespace tests
