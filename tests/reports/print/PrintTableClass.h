#pragma once

#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/FullClass.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"

#include <QString>

#include <memory>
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

// A class of a school's size as the print table prints from: the class printed from (class 1 of its grade), the
// classes of the grade beside it and the history of its pupils.
struct SchoolSize {
    const char* name = "SmallClass";
    FullClassOptions options;
    // Classes 1 to n of the grade, each made as the first with a seed of its own, the first linked with the others
    // for the grade totals.
    int classes = 1;
    // Every pupil of the first class has last year's data of each earlier school year, as the year comparison
    // imports it, matched with him: every year column of his performance transition has marks.
    bool history = false;
};

// Five pupils of the fourth grade: the class every row of the print table prints from.
SchoolSize SmallClass();
// The sizes a real school has: a class of 45 (the most the roster takes), a grade of three classes of 40, and each
// grade 1 to 6, among them two and three terms, three and five levels, 言語 merged and apart, and a sixth grade with
// five years of history.
const std::vector<SchoolSize>& SchoolSizes();

// A class of the size (a year of scores and attitude marks in every subject), made by class creation, opened in the
// program's frame as after a login, with a PDF printer installed.
class PrintTableClass {
public:
    explicit PrintTableClass(const SchoolSize& size = SmallClass());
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

    SchoolSize m_size;
    QString m_archive;
    std::vector<QString> m_gradeArchives;
    QString m_error;
};

}  // namespace tests
