#pragma once

#include "scores/CScoreSubject.h"
#include "tests/scores/ScoreScreenFixture.h"

#include <QImage>

namespace tests {

// The score page of a class with three 国語 units (K1 to K3 used, K9 not) and one 算数 unit, whose viewpoints
// carry colours, with the program's screens, lock editor and criteria popup registered.
class EntryDialogTest : public ScoreScreenTest {
protected:
    static ScoreClassData lockClass();
    // Logs into a class of the data and the level count; the per-unit-test screen shown.
    scores::CScoreSubject& openUnitScreen(const ScoreClassData& data = lockClass(), int levels = 3);

    // Writes the unit's 関意態ロックフラグ into "class.xml" and saves it.
    void setAttitudeLock(const QString& unit, bool locked);
    // The unit's row of 単元情報 as the archive holds it; empty when there is none.
    QString storedUnitRow(const QString& unit);
    // The text of a grid cell by column index; "<none>" without a cell.
    static QString cellAt(const controls::CExGrid& grid, int column, int row);
    // A click in the middle of a cell, as the user makes it.
    static void clickCellAt(controls::CExGrid& grid, int column, int row);
    // Saves the widget's picture as build/test-output/evaluation_screens/<name>.png.
    static QImage savePicture(QWidget& widget, const QString& name);
};

}  // namespace tests
