// A workbook written as .xlsx and read back holds what was put in, and what it kept without modelling.
#include "platform/spreadsheet/Picture.h"
#include "platform/spreadsheet/SheetGeometry.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxReader.h"
#include "platform/spreadsheet/XlsxWriter.h"
#include "platform/spreadsheet/ZipPackage.h"
#include "tests/support/ScopedLocale.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace platform::spreadsheet;

namespace {

// Writes the workbook and reads the bytes into a second one, so the caller compares two separate
// objects. Empty output is recorded as a failure without stopping the test, so callers assert the
// returned pointer before using it.
std::unique_ptr<Workbook> roundTrip(const Workbook& workbook) {
    const QByteArray bytes = writeXlsx(workbook);
    EXPECT_FALSE(bytes.isEmpty());
    return readXlsx(bytes);
}

}  // namespace

TEST(XlsxRoundTrip, ValuesFormatsMergesSizesAndPictures) {
    Workbook workbook;
    Sheet& sheet = workbook.sheet(0);
    sheet.setName(QStringLiteral("成績"));
    // The trailing space belongs to the value and is compared below, so neither writing nor
    // reading may trim it.
    putText(sheet.touch(1, 1), QStringLiteral("名前 "), false);
    // With false as the last argument the digits are stored as the number 12.5, as the kind check
    // below shows. The cell order test passes true for some cells and gets text back.
    putText(sheet.touch(1, 2), QStringLiteral("12.5"), false);
    // One value holds a comma, quotes, a line break and the characters XML reserves, so a slip in
    // escaping any of them shows up in a single comparison.
    putText(sheet.touch(2, 1), QStringLiteral("a,\"b\"\n<c>&"), false);
    // XML 1.0 cannot hold U+0001, not even as a character reference, so this value survives only
    // if writer and reader share an escape for it.
    putText(sheet.touch(2, 2), QString(QChar(u'\x01')) + QStringLiteral("x"), false);
    // Column 300 is KN in a cell reference (11 * 26 + 14), so this cell depends on column names of
    // two letters and leaves a wide gap after the others.
    putText(sheet.touch(40, 300), QStringLiteral("遠い"), false);
    // A range is first row, first column, last row, last column, with both ends included: this one
    // is A1:B2.
    sheet.changeStyle({1, 1, 2, 2}, workbook.styles(), [](CellStyle& style) {
        style.font.name = QStringLiteral("ＭＳ 明朝");
        style.font.size = 14;
        style.font.bold = true;
        style.font.italic = true;
        style.font.underline = Underline::Double;
        style.font.colour = qRgb(255, 0, 0);
        style.fill = qRgb(0, 128, 255);
        style.fillPattern = QStringLiteral("solid");
        style.border(BorderSide::Top) = {BorderLine::Medium, qRgb(0, 0, 255)};
        style.border(BorderSide::DiagonalDown) = {BorderLine::Thin, qRgb(0, 0, 0)};
        style.horizontal = HorizontalAlignment::Center;
        style.vertical = VerticalAlignment::Top;
        style.rotation = kStackedRotation;
        style.wrap = true;
        style.shrink = true;
        style.numberFormat = QStringLiteral("@");
    });
    // Row 5 is coloured across its full width. The check asks for the style at column 9000, where
    // the test put no value.
    sheet.changeStyle({5, 1, 5, kMaxColumns}, workbook.styles(), [](CellStyle& style) { style.fill = qRgb(1, 2, 3); });
    sheet.merge({3, 1, 4, 3});
    sheet.rows()[1].height = 30.75;
    // Columns 2 to 4 take a width of 20 characters converted to file units. The checks look inside
    // the range and at column 5, just past it, which must still have no width.
    sheet.setColumns(2, 4, [](ColumnFormat& format) { format.width = fileWidthFromCharacters(20); });
    QImage image(40, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The image is 40 by 10 pixels but is placed in a 100 by 50 rectangle, so the checks can tell
    // the picture's own size from the size it is shown at.
    sheet.pictures().push_back({encodePicture(image), QStringLiteral("png"), QRectF(10, 20, 100, 50), QString()});
    // The new sheet takes index 0 and becomes the active one, which moves the filled sheet to
    // index 1. The defined name below and the checks after reading therefore use 1.
    workbook.insertSheetBeforeActive();
    workbook.definedNames().push_back({QStringLiteral("Print_Area"), 1, QStringLiteral("'成績'!$A$1:$C$4"), false});

    const auto read = roundTrip(workbook);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->sheetCount(), 2);
    EXPECT_EQ(read->activeSheet(), 0);
    const Sheet& back = read->sheet(1);
    EXPECT_EQ(back.name(), u"成績");
    EXPECT_EQ(valueText(*back.find(1, 1)), u"名前 ");
    EXPECT_EQ(back.find(1, 2)->kind, Cell::Kind::Number);
    EXPECT_EQ(back.find(1, 2)->number, 12.5);
    EXPECT_EQ(valueText(*back.find(2, 1)), u"a,\"b\"\n<c>&");
    EXPECT_EQ(valueText(*back.find(2, 2)), QString(QChar(u'\x01')) + QStringLiteral("x"));
    EXPECT_EQ(valueText(*back.find(40, 300)), u"遠い");

    const CellStyle& style = read->styles().at(back.styleAt(1, 1));
    EXPECT_EQ(style.font.name, u"ＭＳ 明朝");
    EXPECT_EQ(style.font.size, 14);
    EXPECT_TRUE(style.font.bold && style.font.italic);
    EXPECT_EQ(style.font.underline, Underline::Double);
    EXPECT_EQ(style.font.colour, qRgb(255, 0, 0));
    EXPECT_EQ(style.fill, qRgb(0, 128, 255));
    EXPECT_EQ(style.border(BorderSide::Top), (Border{BorderLine::Medium, qRgb(0, 0, 255)}));
    EXPECT_EQ(style.border(BorderSide::DiagonalDown).line, BorderLine::Thin);
    // The file format keeps one diagonal line with separate flags for up and down. A reader that
    // ignored the flags would give this side the thin line as well.
    EXPECT_EQ(style.border(BorderSide::DiagonalUp).line, BorderLine::None);
    EXPECT_EQ(style.horizontal, HorizontalAlignment::Center);
    EXPECT_EQ(style.vertical, VerticalAlignment::Top);
    EXPECT_EQ(style.rotation, kStackedRotation);
    EXPECT_TRUE(style.wrap && style.shrink);
    EXPECT_EQ(style.numberFormat, u"@");
    EXPECT_EQ(read->styles().at(back.styleAt(5, 9000)).fill, qRgb(1, 2, 3));

    ASSERT_EQ(back.merges().size(), 1u);
    EXPECT_EQ(back.merges()[0], (CellRange{3, 1, 4, 3}));
    EXPECT_EQ(back.row(1).height, 30.75);
    EXPECT_EQ(back.column(3).width, fileWidthFromCharacters(20));
    EXPECT_FALSE(back.column(5).width.has_value());
    EXPECT_EQ(charactersFromFileWidth(*back.column(2).width), 20);
    ASSERT_EQ(back.pictures().size(), 1u);
    // A drawing's position is stored in whole units rather than as these doubles, so it is
    // compared within a tolerance, unlike the row height.
    EXPECT_NEAR(back.pictures()[0].rect.left(), 10, 0.01);
    EXPECT_NEAR(back.pictures()[0].rect.top(), 20, 0.01);
    EXPECT_NEAR(back.pictures()[0].rect.width(), 100, 0.01);
    EXPECT_NEAR(back.pictures()[0].rect.height(), 50, 0.01);
    EXPECT_EQ(readPictureBytes(back.pictures()[0].bytes)->size(), QSize(40, 10));
    ASSERT_EQ(read->definedNames().size(), 1u);
    EXPECT_EQ(read->definedNames()[0].sheet, 1);
    EXPECT_EQ(read->definedNames()[0].formula, u"'成績'!$A$1:$C$4");
}

TEST(XlsxRoundTrip, KeepsWhatItDoesNotModelThroughReadsAndSheetCopies) {
    Workbook workbook;
    Sheet& sheet = workbook.sheet(0);
    putText(sheet.touch(1, 1), QStringLiteral("x"), false);
    auto settings = std::make_shared<PassPart>();
    settings->folder = QStringLiteral("xl/printerSettings");
    settings->baseName = QStringLiteral("printerSettings");
    settings->extension = QStringLiteral("bin");
    settings->contentType =
        QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.printerSettings");
    // The length is passed explicitly: two control bytes and seven letters make 9.
    settings->bytes = QByteArray("\x01\x02printer", 9);
    const QString relType =
        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/printerSettings");
    // The id must match the r:id in the pageSetup element below, since that is how the element
    // refers to its settings part.
    sheet.pass().relations.push_back({QStringLiteral("rId1"), relType, settings, QString()});
    // Page setup is added ahead of the margins on purpose: the check on sheet1.xml then shows that
    // the writer orders the elements itself and does not follow this list.
    sheet.pass().elements.push_back(
        {QStringLiteral("pageSetup"), QByteArray(R"(<pageSetup paperSize="9" orientation="landscape" r:id="rId1"/>)")});
    sheet.pass().elements.push_back(
        {QStringLiteral("pageMargins"),
         QByteArray(R"(<pageMargins left="0.5" right="0.5" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>)")});
    // The copy carries the same elements and the same settings part, so the package is expected to
    // hold the settings bytes twice, once for either sheet.
    workbook.copySheet(0, 1);

    const QByteArray bytes = writeXlsx(workbook);
    // The package is opened directly because the number of parts and the order of elements cannot
    // be seen in a workbook that has been read back.
    const auto entries = readZipPackage(bytes);
    ASSERT_TRUE(entries);
    int settingsParts = 0;
    for (const auto& [name, content] : *entries) {
        settingsParts += name.startsWith(u"xl/printerSettings/") && content == settings->bytes ? 1 : 0;
    }
    EXPECT_EQ(settingsParts, 2);
    const QByteArray sheetXml = entries->at(QStringLiteral("xl/worksheets/sheet1.xml"));
    // The schema's order: margins before page setup.
    EXPECT_LT(sheetXml.indexOf("<pageMargins"), sheetXml.indexOf("<pageSetup"));

    const auto read = readXlsx(bytes);
    ASSERT_TRUE(read);
    for (int i = 0; i < 2; ++i) {
        const PassXml& kept = read->sheet(i).pass();
        ASSERT_EQ(kept.relations.size(), 1u);
        EXPECT_EQ(kept.relations[0].part->bytes, settings->bytes);
        // The element is looked up by name, since the order after reading need not be the order of
        // insertion. The assertion below guards the dereference.
        const auto setup = std::find_if(kept.elements.begin(), kept.elements.end(),
                                        [](const PassElement& e) { return e.name == u"pageSetup"; });
        ASSERT_NE(setup, kept.elements.end());
        EXPECT_TRUE(setup->xml.contains("landscape"));
    }
}

TEST(XlsxRoundTrip, CellsWrittenInAnyOrderReadBackInPlace) {
    Workbook workbook;
    Sheet& sheet = workbook.sheet(0);
    // Columns first, bottom row first: every cell lands before or between cells already there.
    for (int column = 12; column >= 1; --column) {
        for (int row = 9; row >= 1; --row) {
            // The value tells where the cell belongs: row 2, column 2 holds 202. Columns 3, 6, 9
            // and 12 are stored as text, the others as numbers.
            putText(sheet.touch(row, column), QString::number(row * 100 + column), column % 3 == 0);
        }
    }
    sheet.erase(4, 5);
    for (int column = 1; column <= 12; ++column) {
        sheet.erase(7, column);  // a row left without cells is not written
    }
    sheet.erase(7, 1);  // nothing left to erase
    // The merge covers rows 2 to 3 and columns 2 to 4. The top left value 202 stays, while 304 at
    // (3, 4) is dropped.
    sheet.merge({2, 2, 3, 4});
    // Columns 13 and 14 lie beyond the values, so there the format alone has to bring a cell into
    // the file.
    sheet.changeStyle({5, 11, 6, 14}, workbook.styles(), [](CellStyle& style) { style.wrap = true; });
    sheet.rows()[20].height = 25;  // a row with a format of its own and no cells is written

    const auto read = roundTrip(workbook);
    ASSERT_TRUE(read);
    const Sheet& back = read->sheet(0);
    for (int row = 1; row <= 20; ++row) {
        for (int column = 1; column <= 14; ++column) {
            const Cell* written = sheet.find(row, column);
            const Cell* found = back.find(row, column);
            // A cell with neither a value nor a format is not expected back, even where the sheet
            // in memory still has an entry for it.
            const bool shows = written && (written->holdsValue() || written->style != 0);
            ASSERT_EQ(found != nullptr, shows) << row << "," << column;
            if (shows) {
                EXPECT_EQ(found->kind, written->kind) << row << "," << column;
                EXPECT_EQ(valueText(*found), valueText(*written)) << row << "," << column;
                // A style index has meaning only within its own workbook, so both are looked up in
                // their own tables before comparing.
                EXPECT_EQ(read->styles().at(found->style).wrap, workbook.styles().at(written->style).wrap);
            }
        }
    }
    EXPECT_FALSE(back.find(4, 5));
    // The row itself must be gone, not merely be present without cells.
    EXPECT_EQ(back.cellRows().count(7), 0u);
    EXPECT_EQ(valueText(*back.find(2, 2)), u"202");
    EXPECT_FALSE(back.find(3, 4));  // its value went with the merge, and it has no format
    ASSERT_TRUE(back.find(6, 13));
    EXPECT_EQ(back.find(6, 13)->kind, Cell::Kind::Empty);
    EXPECT_TRUE(read->styles().at(back.find(6, 13)->style).wrap);
    EXPECT_EQ(back.row(20).height, 25);
    EXPECT_EQ(back.find(9, 3)->kind, Cell::Kind::Text);  // kept as text, not made a number
}

// On a machine whose language writes a decimal comma, a workbook's fractional sizes read back as written: a template's
// column widths, row heights and font sizes, and a picture's place.
TEST(XlsxRoundTrip, FractionalSizesReadBackUnderADecimalComma) {
    // The locale is in force before the workbook is built and stays so until the test ends, so
    // both writing and reading run under it.
    const tests::ScopedLocale german(tests::kDecimalCommaLocale);
    ASSERT_TRUE(german.ok()) << "the locale " << tests::kDecimalCommaLocale << " is not installed";
    Workbook workbook;
    Sheet& sheet = workbook.sheet(0);
    // The first character lies outside the basic plane and takes two UTF-16 units, which must stay
    // together.
    putText(sheet.touch(1, 1), QStringLiteral("𠮷田"), false);
    sheet.changeStyle({1, 1, 1, 1}, workbook.styles(), [](CellStyle& style) { style.font.size = 10.5; });
    // Fractions such as 18.75 are exact in binary, so they can be compared for equality. A number
    // cut at the point would come back as 18.
    sheet.rows()[1].height = 18.75;
    sheet.setColumns(1, 1, [](ColumnFormat& format) { format.width = 11.25; });
    QImage image(40, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    sheet.pictures().push_back({encodePicture(image), QStringLiteral("png"), QRectF(10.5, 20.25, 100, 50), QString()});

    const auto read = roundTrip(workbook);
    ASSERT_TRUE(read);
    const Sheet& back = read->sheet(0);
    EXPECT_EQ(valueText(*back.find(1, 1)), u"𠮷田");
    EXPECT_EQ(read->styles().at(back.styleAt(1, 1)).font.size, 10.5);
    EXPECT_EQ(back.row(1).height, 18.75);
    EXPECT_EQ(back.column(1).width, 11.25);
    ASSERT_EQ(back.pictures().size(), 1u);
    EXPECT_NEAR(back.pictures()[0].rect.left(), 10.5, 0.01);
    EXPECT_NEAR(back.pictures()[0].rect.top(), 20.25, 0.01);
}
