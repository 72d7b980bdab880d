#pragma once

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMenuPage.h"
#include "app/CScoreEvalSetBase.h"
#include "tests/accounts/AccountsFixture.h"

#include <QStringList>

#include <memory>

namespace tests {

inline constexpr int kEntryScreenTemplate = 9902;
inline constexpr int kPlainScreenTemplate = 9903;
inline constexpr int kGridId = 1000;
inline constexpr int kPretestCheck = 7189;

// An entry screen of the tests' own: one grid column "得点1" with a row per pupil; it counts its saves and
// loads.
class TestEntryScreen : public app::CScoreEvalSetBase {
public:
    explicit TestEntryScreen(QStringList* log = nullptr) : CScoreEvalSetBase(kEntryScreenTemplate), m_log(log) {}

    void LoadGrid() override;
    void SetCellInput(int value, int sound) override;
    void ToggleAbsence() override {}
    bool Save() override;
    void RefreshCriteria(int unitIndex) override { criteriaUnit = unitIndex; }
    void Reload() override { ++reloads; }

    // An edit of the first cell, kept as an undo step.
    void edit(const QString& text = u"80"_qs);
    // Makes a cell of the grid current.
    void selectCell(int row);

    int saves = 0;
    int reloads = 0;
    int criteriaUnit = -2;

protected:
    bool onInitDialog() override;
    long onMessage(int message, const std::any& payload) override;

private:
    QStringList* m_log;
};

// A screen that answers the may-close question as it is told.
class PlainScreen : public platform::ui::Dialog {
public:
    explicit PlainScreen(long closeAnswer = 1)
        : Dialog(kPlainScreenTemplate, platform::ui::WindowKind::Screen), m_closeAnswer(closeAnswer) {}
    long closeAnswer() const { return m_closeAnswer; }
    void SetCloseAnswer(long answer) { m_closeAnswer = answer; }

protected:
    long onMessage(int message, const std::any& payload) override;

private:
    long m_closeAnswer;
};

inline constexpr int kKeyboardTemplate = 9904;
inline constexpr int kModalTemplate = 9905;

// A modal dialog (tally range, lock editor) that closes itself as soon as it runs, noting that it ran.
class ClosingDialog : public platform::ui::Dialog {
public:
    explicit ClosingDialog(QStringList& log, QString name)
        : Dialog(kModalTemplate, platform::ui::WindowKind::Dialog), m_log(log), m_name(std::move(name)) {}

protected:
    bool onInitDialog() override;

private:
    QStringList& m_log;
    QString m_name;
};

// A page of the kind a subsystem registers (the master-data and school-support pages): it shows a plain screen.
class TestPage : public app::CMenuPage {
public:
    TestPage(int dialogId, classcontext::MainMenuPage slot, app::CMainBase& menu) : CMenuPage(dialogId, slot, menu) {}
    bool OnEnterPage() override;
    bool HasScreens() const override { return true; }
};

// What a screen of the class may write: the class's two documents as its archive holds them, and the program's
// settings file.
struct StoredFiles {
    QString classXml;
    QString miniClassXml;
    QByteArray configIni;
    bool operator==(const StoredFiles&) const = default;
};

// A program folder with the shipped settings and archives and a class made from them (AccountsTest), the main
// frame with its main view and menu, and the program's loaders and menu services installed. No screen is
// registered until a test registers it.
class MenuTest : public AccountsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the class as the login does: the context reloaded and the main view (openClass), the menu set up.
    void login(const QString& archive, bool firstEntry = true);
    void openClass(const QString& archive);
    // The entry screens of the subject pages and a plain screen for each of the dialogs.
    void registerEntryScreens();
    void registerPlainScreens(std::initializer_list<int> dialogIds, long closeAnswer = 1);
    // A screen for every button of every page, the two pages of their own included.
    void registerAllScreens();
    // Clicks a button of the band, or of a page.
    static void click(platform::ui::Dialog& dialog, int id);
    static void settle();

    app::CMainBase& menu() const;
    classcontext::CClassContext& context() const { return m_frame->ClassContext(); }
    // The screen the shell shows now.
    platform::ui::Dialog* shownScreen() const;
    bool isEnabled(int buttonId) const;
    StoredFiles storedFiles(const QString& archive);

    std::unique_ptr<app::CMainFrame> m_frame;
    QStringList m_log;
};

}  // namespace tests
