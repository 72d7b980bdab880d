/*
 * Gives the screen tests their shared steps: a class with a locked and an unused unit, the opened
 * unit screen, and grid access by cell index. The two document helpers work on the archive
 * directly, so a test can change or check what is stored apart from what is displayed.
 */
#include "tests/evalscreens/EntryDialogFixture.h"

#include "classdata/DocumentAccess.h"
#include "platform/xml/XPathText.h"
#include "store/XmlTableCursor.h"
#include "tests/support/TestOutput.h"

#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace tests {

ScoreClassData EntryDialogTest::lockClass() {
    ScoreClassData d;
    d.pupils = FivePupils();
    d.units = {{u"K1"_qs, 10, 1}, {u"K2"_qs, 10, 2}, {u"K3"_qs, 10, 3, 2, 5}, {u"K9"_qs, 10, 4}, {u"S1"_qs, 30, 1}};
    // Indexes follow the list above: units[1] is K2 and units[3] is K9, so a unit inserted earlier
    // would shift the lock and the unused mark.
    d.units[1].scoreLock = true;
    d.units[3].used = false;
    d.viewpoints = JapaneseViewpoints(u"K1"_qs);
    return d;
}

scores::CScoreSubject& EntryDialogTest::openUnitScreen(const ScoreClassData& data, int levels) {
    openScorePage(data, levels);
    return unitScreen();
}

void EntryDialogTest::setAttitudeLock(const QString& unit, bool locked) {
    store::XmlTableCursor cursor;
    ASSERT_TRUE(classdata::OpenDocument(cursor, m_archive, u"class.xml"_qs));
    ASSERT_TRUE(cursor.UpdateBool(u"関意態ロックフラグ"_qs, locked, u"単元情報"_qs,
                                  platform::xml::attributeCondition(u"単元コード"_qs, unit)));
    ASSERT_TRUE(cursor.Save());
}

QString EntryDialogTest::storedUnitRow(const QString& unit) {
    const QString document = readEntry(m_archive, u"class.xml"_qs);
    // The lazy match ends at the first closing tag, and the dot takes line breaks too, so a row
    // over several lines is caught without running into the next unit.
    const QRegularExpression row(u"<R_単元情報[^>]*単元コード=\"%1\"[^>]*>.*?</R_単元情報>"_qs.arg(unit),
                                 QRegularExpression::DotMatchesEverythingOption);
    return row.match(document).captured(0);
}

QString EntryDialogTest::cellAt(const controls::CExGrid& grid, int column, int row) {
    return grid.GetCellTextAt(column, row).value_or(u"<none>"_qs);
}

void EntryDialogTest::clickCellAt(controls::CExGrid& grid, int column, int row) {
    controls::GridCell* target = grid.GetCell(column, row);
    ASSERT_NE(target, nullptr);
    // Scrolled first, because scrolling moves the origin read below; this call takes the row
    // before the column.
    grid.EnsureCellVisible(row, column, 0);
    const QRect area = grid.cellRect(target);
    const QPoint at = grid.GetCellOrigin(target) + QPoint(area.width() / 2, area.height() / 2);
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, at);
}

QImage EntryDialogTest::savePicture(QWidget& widget, const QString& name) {
    const QImage picture = widget.grab().toImage();
    EXPECT_FALSE(saveTestPicture(picture, u"evaluation_screens"_qs, name).isEmpty()) << name.toStdString();
    return picture;
}

}  // namespace tests
