#pragma once

#include "accounts/ClassInfo.h"
#include "app/CMainBase.h"
#include "app/CShellState.h"
#include "store/XmlTableCursor.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace tests {

using Pairs = std::vector<std::pair<QString, QString>>;

// A class made from the shipped class template. Its class teacher handles the listed subjects (15 and 35 come with
// 10 and 30). It holds three pupils, the master's terms and subjects of its grade, tests of 国語 (terms 1 and 2),
// 算数 and 音楽 (yearly), a used but unregistered test of 社会 and an unused one of 理科, units of 国語, 算数 and
// 音楽, evaluation items, criteria and the take-out state (算数 is out).
struct ClassOptions {
    int grade = 3;
    QString className = u"1"_qs;
    QString teacher = u"担任 太郎"_qs;
    // As stored: a password an older version kept in the clear.
    QString password = u"pass1"_qs;
    // As stored in both documents: older versions kept a question whose answer was left empty.
    int secretQuestion = 2;
    QString secretAnswer = u"たま"_qs;
    int termDivision = 3;
    int levels = 3;
    std::vector<int> subjects = {10, 20, 30, 40, 60, 70, 80};
    // The application-state row also has 音声再生 and 初回ログイン (those of new classes have neither).
    bool fullApplicationState = false;
    // No row in アプリケーション状態.
    bool applicationStateRow = true;
};

// A program folder with the shipped settings (a data folder and an administrator read path of its own), the
// shipped archives in the data folder, a shell state with a main menu, and the class context's loaders of the
// program installed. Every test starts with a fresh store and answers every message it causes.
class AccountsTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rewrites config.ini (the folder limit of the administrator's search) and reloads the settings.
    void configure(int readFolderMax = 5000);

    QString dataFolder() const;
    QString adminRoot() const { return m_program.file(u"admin"_qs); }
    // A class archive made in the folder (the data folder by default) from the template, its rows written through
    // the store; its path.
    QString makeClass(const ClassOptions& options = {}, const QString& folder = {});
    static QString classFileName(int grade, const QString& className);

    // The text of a document as its archive holds it.
    QString readEntry(const QString& archive, const QString& xml);

    // The main menu goes away (no class is open).
    void closeMainMenu() { m_menu.reset(); }

    // A main menu that only counts logouts.
    class TestMenu : public app::CMainBase {
    public:
        void Logout() override { ++logouts; }
        void SetupAfterLogin(bool) override {}
        int logouts = 0;
    };

    TempFolder m_program;
    ScriptedPrompter m_prompts;
    std::unique_ptr<app::CShellState> m_shell;
    std::unique_ptr<TestMenu> m_menu;
};

// Appends a row (not saved) through the store.
void AddRow(store::XmlTableCursor& cursor, const QString& table, const Pairs& attributes, const Pairs& fields);

// Registers a special-subject teacher and gives them the subject in the classes.
void RegisterAndAssign(const QString& teacher, const QString& password, int subject,
                       const accounts::ClassRecords& classes);

// The only listed class's special-subject teacher of 音楽 (音楽 花子), whose own document "class_s_1.xml" of the
// archive holds the first pupil's score of 87 and a unit sentence.
void EnterMusicTeacherData(const QString& archive);

}  // namespace tests
