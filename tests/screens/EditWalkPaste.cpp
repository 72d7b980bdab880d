// The walk's way in by the clipboard: the value as a spreadsheet cell copies it, with a CR LF after it, pasted with
// Ctrl+V. A one-line cell or field takes the first line: what reaches the archive is the value, never its line break.
#include "controls/CExEdit.h"
#include "controls/grid/CExGrid.h"
#include "platform/clipboard/Clipboard.h"
#include "tests/screens/EditWalk.h"

#include <QApplication>
#include <QTest>

namespace tests {

void pasteWithLineBreak(QWidget* into, const QString& value) {
    // The cell's own editor takes the paste, and its edit stays open as the walk's typing leaves it.
    auto* grid = dynamic_cast<controls::CExGrid*>(into);
    if (!grid && into->parentWidget()) {
        grid = dynamic_cast<controls::CExGrid*>(into->parentWidget());
    }
    if (grid && !grid->editedCell()) {
        QTest::keyClick(grid, Qt::Key_F2);
        if (grid->editedCell()) {
            grid->editor()->selectAll();
        }
    }
    // A free-text cell keeps the lines it is given: it takes the value alone.
    const bool keepsLines = grid && grid->editedCell() && grid->editedCell()->hasFlag(controls::kCellFreeText);
    if (!platform::clipboard::setText(keepsLines ? value : value + u"\r\n"_qs)) {
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && into->window()->isAncestorOf(focus) ? focus : into;
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace tests
