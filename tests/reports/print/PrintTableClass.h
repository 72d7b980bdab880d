#pragma once

#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/FullClass.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace app {
class CMainFrame;
}

namespace classcontext {
class CClassContext;
}

namespace platform::ui {
class Dialog;
}

namespace tests {

// Five pupils of the fourth grade: the class every row of the print table prints from.
SchoolSize SmallClass();

// A class of the size (a year of scores and attitude marks in every subject), made by class creation, opened in the
// program's frame as after a login, with a PDF printer installed.
class PrintTableClass {
public:
    // A step on the printed class after it was made and before it is opened (written into as a teacher would); false
    // fails the class.
    using BeforeOpening = std::function<bool(FullClassFolder& folder, const QString& archive)>;
    explicit PrintTableClass(const SchoolSize& size = SmallClass(), const BeforeOpening& beforeOpening = {});
    ~PrintTableClass();
    PrintTableClass(const PrintTableClass&) = delete;
    PrintTableClass& operator=(const PrintTableClass&) = delete;

    QString error() const { return m_error; }
    const SchoolSize& size() const { return m_size; }
    int grade() const { return m_size.options.grade; }
    // The class archives of the grade, the printed class first.
    const std::vector<QString>& gradeArchives() const { return m_gradeArchives; }
    app::CMainFrame& frame() { return *m_frame; }
    classcontext::CClassContext& context();
    const QString& archive() const { return m_archive; }
    FullClassFolder& folder() { return m_folder; }
    InstalledPdfPrinter& printer() { return m_printer; }
    ScriptedPrompter& prompts() { return m_prompts; }
    ScriptedDialogs& dialogs() { return m_dialogs; }

    // The page of the menu, then its button's screen, as the teacher clicks them (no button: the screen the page
    // opens itself); null when it did not open.
    platform::ui::Dialog* Open(int pageId, int button = 0);
    // The screen the shell shows now.
    platform::ui::Dialog* Screen();
    // "4年1組n番 name" of the pupil numbered n.
    QString PupilLine(int attendanceNo);
    QString PupilName(int attendanceNo);
    // The pupil's ふりがな.
    QString PupilReading(int attendanceNo);
    // The active pupils' attendance numbers, lowest first: the first is the pupil a per-pupil screen opens on.
    std::vector<int> PupilNumbers();

    // The login screen over the data folder's classes, as after a logout.
    platform::ui::Dialog* OpenLoginScreen();
    // The performance transition of the class, as the year comparison opens it: the school years before this one
    // from the history, none without one. Null for the first grade, which has no transition.
    platform::ui::Dialog* OpenTransition();

private:
    InstalledPdfPrinter m_printer;
    ScriptedPrompter m_prompts;
    ScriptedDialogs m_dialogs;
    FullClassFolder m_folder;
    std::unique_ptr<app::CMainFrame> m_frame;
    std::unique_ptr<classcontext::CClassContext> m_transitionContext;
    std::unique_ptr<platform::ui::Dialog> m_transition;
    bool writeHistory();
    // The classes of the size, the printed class first: their archives, none when one was not made.
    std::optional<QStringList> makeClasses();

    SchoolSize m_size;
    QString m_archive;
    std::vector<QString> m_gradeArchives;
    QString m_error;
};

}  // namespace tests
