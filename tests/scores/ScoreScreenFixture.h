#pragma once

#include "scores/CScorePoint.h"
#include "scores/CScoreSubject.h"
#include "tests/app/menu/MenuFixture.h"
#include "tests/scores/ScoreClass.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/XmlRows.h"

#include <QImage>
#include <QStringList>

namespace app {
class CScore;
}

namespace tests {

// The score page of a class made from the shipped template with the score rows of the test, logged into as a
// teacher does, with the program's score screens and keyboards registered and a recording sound player.
class ScoreScreenTest : public MenuTest {
protected:
    void SetUp() override;

    // Makes the class (of three or five evaluation levels), logs in and shows the score page; the screen the page
    // shows.
    platform::ui::Dialog* openScorePage(const ScoreClassData& data, int levels = 3);
    app::CScore& scorePage() const;
    // The per-unit-test screen shown; a failure when another screen is shown.
    scores::CScoreSubject& unitScreen() const;
    // Switches the shown score screen's input mode as the user does (the save question answered as scripted); the
    // tally screen shown then, null when none is.
    scores::CScorePoint* switchToTally(scores::EntryMode mode);
    // The rows of a table of "class.xml" as the archive on disk holds them (the loaded document is let go first).
    std::vector<TableRow> savedRows(const QString& table);

    // After another computer saved the class, the screen's grid holds what was read before: Yes to the leave question
    // is refused with the conflict message and the screen stays, No leaves, and the class stays as the other computer
    // saved it.
    void expectLeavingRefusedAsAConflict(platform::ui::Dialog& screen);

    // Qt events as the user makes them.
    static void typeInto(controls::CExGrid& grid, const QString& column, int row, const QString& text);
    static void pressKey(QWidget& widget, int key);
    static void clickCell(controls::CExGrid& grid, const QString& column, int row);
    static void select(controls::CExGrid& grid, const QString& column, int row);
    // Takes a software keyboard by its title strip and drags it by the distance, with the left button.
    static void dragTitle(QWidget& keyboard, QPoint by);
    // The same drag begun on one of its keys.
    static void dragKey(platform::ui::Dialog& keyboard, int key, QPoint by);
    static QString cell(const controls::CExGrid& grid, const QString& column, int row);
    // The row's texts of the columns, joined by "|".
    static QString rowTexts(const controls::CExGrid& grid, int row, const QStringList& columns);
    // Saves the widget's picture as build/test-output/scores/<name>.png.
    static QImage savePicture(QWidget& widget, const QString& name);

    QString m_archive;
    QStringList m_played;
    int m_classes = 0;
};

// The viewpoint columns of the per-unit-test grid.
inline const QStringList kScoreColumns = {u"観点1"_qs, u"観点2"_qs, u"観点3"_qs, u"観点4"_qs, u"観点5"_qs};

}  // namespace tests
