#pragma once

#include <QListWidget>

#include <any>

namespace controls {

// The grid's drop-down list for list cells: Enter, a double click or a click on an item commits the item
// (WM_EXEDIT_ENDEDIT with Enter), Escape cancels (with Escape); the list hides itself either way.
class CExList : public QListWidget {
    Q_OBJECT

public:
    explicit CExList(QWidget* parent = nullptr);

    void SetCellContext(std::any cell) { m_cell = std::move(cell); }
    const std::any& cellContext() const { return m_cell; }
    // The text of the item chosen last.
    const QString& committedText() const { return m_committed; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void commit();
    void cancel();

    std::any m_cell;
    QString m_committed;
};

}  // namespace controls
