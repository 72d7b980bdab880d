#pragma once

#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/FullClass.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace app {
class CMainFrame;
}

namespace platform::ui {
class Dialog;
}

namespace reports {
class CPrintPreviewDlg;
}

namespace tests {

// Where the list reports' tests leave their papers and workbooks.
inline const QString kListReportsSuite = QStringLiteral("list_reports");

// A pupil of the roster as class.xml holds it, read back through the store.
struct RosterPupil {
    int number = 0;
    QString name;
    QString reading;
    QString code;
    bool transferred = false;
};

// What is changed in the roster of a class before it is opened: a pupil marked transferred out (出席番号, 0 none),
// and pupils given other attendance numbers (old, new).
struct RosterChanges {
    int transferred = 0;
    std::vector<std::pair<int, int>> renumbered;
};

// A class of a school's size (45 or 50 pupils, a year of scores), made by class creation and filled through the
// program's services, its roster changed as asked, opened in the program's frame as after a login, with a PDF
// printer and scripted answers installed.
class SchoolSizeClass {
public:
    explicit SchoolSizeClass(const FullClassOptions& options, const RosterChanges& changes = {});
    ~SchoolSizeClass();
    SchoolSizeClass(const SchoolSizeClass&) = delete;
    SchoolSizeClass& operator=(const SchoolSizeClass&) = delete;

    QString error() const { return m_error; }
    app::CMainFrame& frame() { return *m_frame; }
    const QString& archive() const { return m_archive; }
    InstalledPdfPrinter& printer() { return m_printer; }
    ScriptedPrompter& prompts() { return m_prompts; }
    ScriptedDialogs& dialogs() { return m_dialogs; }

    // The page of the menu, then its button's screen, as the teacher clicks them.
    platform::ui::Dialog* Open(int pageId, int button = 0);
    // The preview in the main view, once it shows and its timers have run; null when it did not show.
    reports::CPrintPreviewDlg* ShownPreview();
    // Waits until the preview's deferred timers have run.
    static void Settle(reports::CPrintPreviewDlg& preview);

    // The 名簿 rows in the roster's order (得点入力順 given), read from class.xml through the store.
    std::vector<RosterPupil> Roster() const;
    // Logs out as the main menu does, then in again, the frame showing the class's menu.
    bool LogoutAndLogin();

private:
    InstalledPdfPrinter m_printer;
    ScriptedPrompter m_prompts;
    ScriptedDialogs m_dialogs;
    FullClassFolder m_folder;
    std::unique_ptr<app::CMainFrame> m_frame;
    QString m_archive;
    QString m_error;
};

// The words a printed sheet shows, as a reader takes them in: the characters drawn along one line, joined from left
// to right, a new word where the space between two characters is wider than two characters; white space left out
// (Squeezed). A word is whole when the ink of each of its characters lies within its clip (a quarter millimetre
// allowed for the antialiasing) and within the paper; only whole words are given.
QStringList WholeWords(const PrintedSheet& sheet);
// A word or a column of a sheet with its ink in millimetres from the paper's top left.
struct DrawnWord {
    QString text;
    QRectF inkMm;
};
std::vector<DrawnWord> WholeWordPlaces(const PrintedSheet& sheet);
// The columns of vertical text of a sheet: the single characters drawn one under the other at the same place across,
// joined from top to bottom, those left of another first; a column ends where its next character lies lower by more
// than twice the largest character of the column.
std::vector<DrawnWord> VerticalColumns(const PrintedSheet& sheet);
// A text's ink on the sheet in millimetres from the paper's top left.
QRectF InkMm(const PrintedSheet& sheet, const platform::paint::DrawnText& text);

}  // namespace tests
