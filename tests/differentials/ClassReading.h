#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace app {
class CMainFrame;
}

namespace platform::ui {
class Dialog;
}

namespace tests::differentials {

// A table of texts as one surface shows it: a grid's cells, a report page's cells, a written file's sheet, or the
// fields of a screen (one row). A covered cell of a merged block stands empty; `heads` gives, for a report page's
// or a sheet's cell, the text of the block it lies in, and for a grid's cell its column's name.
struct Surface {
    std::vector<std::vector<QString>> rows;
    std::vector<std::vector<QString>> heads;
    // A grid's column names; empty for the other surfaces.
    std::vector<QString> columnNames;

    QString at(size_t row, size_t column) const;
    QString headAt(size_t row, size_t column) const;
    int cells() const;
};

// Everything the teacher sees of a class: every surface, by where it stands ("screen 6007 report 0 page 2",
// "screen 6007 file 2194 sheet 0"). The program folder of the run reads as "<program>" wherever it shows.
using Reading = std::map<QString, Surface>;

// What a reading takes besides the screens: the files the screens' output buttons write.
struct ReadingOptions {
    bool files = true;
    // Screens that are not opened (by dialog id); the others are.
    std::set<int> leftOut;
    // The subject (教科コード) chosen again before each page of the menu is shown, so that readings by logins whose
    // subject pages start elsewhere show the same subject; 0 leaves the choice to the screens.
    int subject = 0;
    // The registered screens no button of the menu shows are made alone too (a login that may not reach them through
    // the menu does not see them).
    bool alone = true;
    // The pages and their screens from the last to the first: a screen that shows what another read before it left
    // shows it in one order and not in the other.
    bool backwards = false;
    // Called on every screen the menu shows, after it was read: a view's sweep reads it again under its choices.
    std::function<void(platform::ui::Dialog& screen, const QString& where)> onScreen;
};

// Reads every screen of the open class as the teacher reaches it, changing nothing: the screen the login opened first,
// then each page of the main menu and
// each of its buttons, the dialogs a screen's buttons open over it (read while they run, then given up), the files
// its output buttons write, and every screen the registry holds that no button showed, made alone over a screen of
// its own id. Questions are answered no, and a file asked for is given a path in `folder` (read, then removed).
Reading ReadEveryScreen(app::CMainFrame& frame, const QString& folder, const ReadingOptions& options = {});

// The surfaces of one dialog and, unless `ownOnly`, of the dialogs it holds, under `where`.
void ReadDialog(const platform::ui::Dialog& dialog, const QString& where, Reading& out, bool ownOnly = false);

// The dialog id a surface's name stands under ("screen 6007 …" → 6007); 0 for none.
int ScreenOf(const QString& surface);

// The program folder the run stands in, which readings show as "<program>".
void SetProgramFolderShownAs(const QString& folder);

// A reading written to a file and read back, for a reading made by another run of the program.
bool WriteReading(const Reading& reading, const QString& path);
bool ReadReading(const QString& path, Reading& out);

}  // namespace tests::differentials
