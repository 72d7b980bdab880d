#pragma once

#include "controls/grid/CExGrid.h"
#include "controls/grid/GridMessages.h"
#include "platform/ui/Messages.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace gridtests {

using namespace controls;

// The window that holds a grid: records every notice as a readable line ("CELLCHANGED 点数 2").
class NoticeRecorder : public QWidget {
public:
    QStringList notices;
    // Runs as each notice arrives, as a screen's handler would.
    std::function<void(const QString&)> onNotice;

    void clear() { notices.clear(); }
    // The notices without the key copies.
    QStringList cellNotices() const {
        QStringList kept;
        for (const auto& n : notices) {
            if (!n.startsWith(u"KEYDOWN"_qs)) {
                kept << n;
            }
        }
        return kept;
    }
    // Delivers what the grid posted.
    void flushPosted() { QCoreApplication::sendPostedEvents(this, platform::ui::MessageEvent::eventType()); }

protected:
    bool event(QEvent* e) override {
        if (e->type() != platform::ui::MessageEvent::eventType()) {
            return QWidget::event(e);
        }
        const auto* message = static_cast<platform::ui::MessageEvent*>(e);
        QString line = name(message->id());
        if (const auto* cell = platform::ui::payloadAs<GridCellNotice>(message->payload())) {
            line += u" %1 %2"_qs.arg(cell->columnName).arg(cell->row);
        } else if (const auto* nav = platform::ui::payloadAs<GridNavKeyNotice>(message->payload())) {
            line += u" %1"_qs.arg(nav->key);
        } else if (const auto* key = platform::ui::payloadAs<GridKeyDownNotice>(message->payload())) {
            line += u" %1"_qs.arg(key->key);
        } else if (const auto* custom = platform::ui::payloadAs<GridCustomUndoNotice>(message->payload())) {
            if (custom->kind == GridUndoKind::CustomFlag) {
                line += u" flag %1"_qs.arg(custom->flag ? 1 : 0);
            } else if (custom->payload) {
                line += u" %1 %2"_qs.arg(custom->customId).arg(std::any_cast<QString>(*custom->payload));
            }
        }
        notices << line;
        if (onNotice) {
            onNotice(line);
        }
        return true;
    }

private:
    static QString name(int id) {
        switch (id) {
            case WM_EXGRID_CELLCLICK:
                return u"CELLCLICK"_qs;
            case WM_EXGRID_CELLCHANGED:
                return u"CELLCHANGED"_qs;
            case WM_EXGRID_CURCELLCHANGED:
                return u"CURCELLCHANGED"_qs;
            case WM_EXGRID_CELLSET:
                return u"CELLSET"_qs;
            case WM_EXGRID_NAVKEY:
                return u"NAVKEY"_qs;
            case WM_EXGRID_CELLMOUSEDOWN:
                return u"CELLMOUSEDOWN"_qs;
            case WM_EXGRID_UNDOCHANGED:
                return u"UNDOCHANGED"_qs;
            case WM_EXGRID_EDITDONE:
                return u"EDITDONE"_qs;
            case WM_EXGRID_UNDOCUSTOM:
                return u"UNDOCUSTOM"_qs;
            case WM_EXGRID_REDOCUSTOM:
                return u"REDOCUSTOM"_qs;
            case WM_EXGRID_MENUCOMMAND:
                return u"MENUCOMMAND"_qs;
            case WM_EXGRID_CELLSELECTED:
                return u"CELLSELECTED"_qs;
            case WM_EXGRID_CELLDESELECTED:
                return u"CELLDESELECTED"_qs;
            case WM_EXGRID_KEYDOWN:
                return u"KEYDOWN"_qs;
            default:
                return u"message %1"_qs.arg(id);
        }
    }
};

inline constexpr int kRowHeight = 20;
inline constexpr int kColumnWidth = 60;

// A grid in its window, sized to show a few rows and columns.
struct GridInWindow {
    NoticeRecorder window;
    CExGrid* grid;

    explicit GridInWindow(int style = 0) : grid(new CExGrid(&window)) {
        window.resize(400, 300);
        grid->setGeometry(0, 0, 400, 300);
        grid->Setup(kRowHeight, style);
    }

    // Text columns named by the list, each of rows cells whose text is "<column><row>".
    void addTextColumns(const QStringList& names, int rows, int flags = kCellSelectable) {
        for (const auto& name : names) {
            grid->DefineColumn(name, grid->columnCount(), kColumnWidth, GridCellType::Text, flags);
            for (int row = 0; row < rows; ++row) {
                grid->AddCell(name, kAppendPosition, kRowHeight, name + QString::number(row));
            }
        }
        grid->Refresh(1);
    }
    void addColumn(const QString& name, GridCellType type, const QStringList& texts, int flags = kCellSelectable) {
        grid->DefineColumn(name, grid->columnCount(), kColumnWidth, type, flags);
        for (const auto& text : texts) {
            grid->AddCell(name, kAppendPosition, kRowHeight, text);
        }
        grid->Refresh(1);
    }
    GridCell* cell(int column, int row) const { return grid->GetCell(column, row); }
    // On screen and active, so that the grid and its editor take the focus as they do for the user.
    void showActive() {
        window.show();
        QApplication::setActiveWindow(&window);
        grid->setFocus();
        QCoreApplication::processEvents();
    }
    // The centre of a cell in the grid's client coordinates.
    QPoint centreOf(int column, int row) const {
        return grid->GetCellOrigin(cell(column, row)) + QPoint(kColumnWidth / 2, kRowHeight / 2);
    }
    // "column,row" of the current cell, "none" without one.
    QString current() const {
        const GridCellRef ref = grid->GetCurrentCell();
        return ref.column ? u"%1,%2"_qs.arg(ref.column->index).arg(ref.row) : u"none"_qs;
    }
    void makeCurrent(int column, int row) const {
        grid->SetCurrentCell(cell(column, row), false);
        grid->ClearSelection();
        grid->SelectCell(cell(column, row));
    }
};

// The widget that has the keyboard, as the user's keys reach it.
inline QWidget* keyboardTarget() {
    return QApplication::focusWidget();
}

// Types the text with the keyboard, one character at a time (any character, kana too), into whichever widget
// has the focus at each key.
inline void typeText(const QString& text) {
    for (QChar c : text) {
        const int key = c.unicode() < 0x80 ? c.toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(keyboardTarget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(keyboardTarget(), &release);
    }
}

// Presses a key where the focus is.
inline void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(keyboardTarget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(keyboardTarget(), &release);
}

}  // namespace gridtests
