#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace platform::ui {
class Dialog;
}

namespace tests {

class PrintTableClass;

// What one export button of a screen left, read back by a reader of its own: every cell's text of the .xlsx or .xls
// workbook, the CSV file or the clipboard, one after another (a line feed between cells, so that no text reads on
// into the next cell).
struct ExportedText {
    QString button;  // its caption, as the screen shows it
    QString kind;    // xlsx, xls, csv, clipboard
    QString text;
    QString problem;  // why nothing could be read; empty when the export was read
};

// Every button of the screen's dialog template that writes its report out (a caption offering an Excel or CSV output,
// or a copy to the clipboard), pressed in turn as the teacher presses it, a workbook button once for each format
// the file question takes. The files go into the folder under the stem.
std::vector<ExportedText> ExportEveryWay(PrintTableClass& table, platform::ui::Dialog& screen, const QString& folder,
                                         const QString& stem);

}  // namespace tests
