// The .xls writer: what the model holds reaches three readers of their own (xlrd, Gnumeric, LibreOffice) the same,
// texts cross the record boundaries whole, the container holds streams of every size, and a workbook the format
// cannot hold is refused before anything is written.
#include "platform/spreadsheet/CompoundFile.h"
#include "platform/spreadsheet/CompoundFileWriter.h"
#include "platform/spreadsheet/Picture.h"
#include "platform/spreadsheet/SheetGeometry.h"
#include "platform/spreadsheet/WorkbookFile.h"
#include "platform/spreadsheet/XlsPageSetup.h"
#include "platform/spreadsheet/XlsWriter.h"
#include "platform/spreadsheet/XlsxReader.h"
#include "tests/support/LegacyWorkbookReaders.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestOutput.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace platform::spreadsheet;

namespace {

// Names the output folder that the fixture below asks for, where the saved .xls files are written.
const QString kSuite = QStringLiteral("platform_spreadsheet");
constexpr QRgb kCustomFill = 0x336699;  // not among the standard colours of the palette
// These colours are plain 0xRRGGBB values with no alpha byte. A reader may hand back a colour with
// alpha set, so comparisons mask the result with 0xFFFFFF first.
constexpr QRgb kBlue = 0x0000FF;
constexpr QRgb kRed = 0xFF0000;

// A file that cannot be opened gives an empty array, so a missing file shows up in the caller's
// comparison as wrong bytes instead of an error here.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives the encoded bytes of a solid 40 by 10 pixel image. A QImage starts with uninitialised
// pixels, so the fill is what makes the bytes the same on each run.
QByteArray picture(Qt::GlobalColor colour) {
    QImage image(40, 10, QImage::Format_RGB32);
    image.fill(colour);
    return encodePicture(image);
}

// A text cell of formatted runs, as a read template keeps them.
void putRuns(Sheet& sheet, int row, int column, const QString& text, const QByteArray& runs) {
    // The plain text and the runs are stored side by side and nothing here compares them, so the
    // caller must pass a text that spells what the runs' t elements spell together.
    Cell& cell = sheet.touch(row, column);
    cell.kind = Cell::Kind::Text;
    cell.text = text;
    cell.source = std::make_shared<CellSource>(CellSource{runs, {}});
}

// Must return void, because ASSERT_TRUE leaves the function with a bare return. A failure ends
// only this helper: the test is marked failed but goes on to its next statement.
void style(Workbook& book, Sheet& sheet, const CellRange& range, const Sheet::StyleChange& change) {
    ASSERT_TRUE(sheet.changeStyle(range, book.styles(), change));
}

// A class's score list as the engine holds it after an export, with what a read template adds: page setup, print
// titles, formatted runs and pictures.
std::unique_ptr<Workbook> sampleBook() {
    // Rows and columns count from 1. Row 1 is the merged title, row 2 the headings, rows 3 to 7
    // the children, and row 8 holds the rarer kinds of value. The tests quote these positions, so
    // moving a row here means changing the expected cells there too.
    auto book = std::make_unique<Workbook>();
    Sheet& list = book->sheet(0);
    list.setName(QStringLiteral("成績一覧"));
    putText(list.touch(1, 1), QStringLiteral("児童成績一覧表"), false);
    list.merge({1, 1, 1, 4});
    const QStringList headings{u"番号"_qs, u"氏名"_qs, u"国語"_qs, u"算数"_qs};
    for (int c = 0; c < headings.size(); ++c) {
        putText(list.touch(2, c + 1), headings[c], false);
    }
    const QStringList names{u"青木 一郎"_qs, u"伊藤 花子"_qs, u"Ueda Ken"_qs, u"江藤 美咲"_qs, u"小川 翔"_qs};
    for (int r = 0; r < names.size(); ++r) {
        // For r from 0 to 4 this fills rows 3 to 7. The scores come out as 60, 67.5, 75, 82.5 and
        // 90 in column 3, and 100, 97, 94, 91 and 88 in column 4.
        putText(list.touch(r + 3, 1), QString::number(r + 1), false);
        putText(list.touch(r + 3, 2), names[r], true);
        putText(list.touch(r + 3, 3), QString::number(60 + r * 7.5), false);
        putText(list.touch(r + 3, 4), QString::number(100 - r * 3), false);
    }
    // Row 8 adds a boolean, an error and a text of two runs. Its fourth cell gets no value, yet
    // lies inside the bordered range below, so it has a format only.
    Cell& truth = list.touch(8, 1);
    truth.kind = Cell::Kind::Boolean;
    truth.number = 1;
    Cell& error = list.touch(8, 2);
    error.kind = Cell::Kind::Error;
    error.text = QStringLiteral("#N/A");
    Cell& rich = list.touch(8, 3);
    rich.kind = Cell::Kind::Text;
    rich.text = QStringLiteral("赤黒");
    // The first run brings its own bold, red, 12 point font. The second has no rPr and so falls
    // back to the font of the cell.
    rich.source = std::make_shared<CellSource>(CellSource{
        "<r><rPr><b/><sz val=\"12\"/><color rgb=\"FFFF0000\"/><rFont val=\"ＭＳ ゴシック\"/></rPr><t>赤</t></r>"
        "<r><t>黒</t></r>",
        {}});

    // Each change sets only the fields it names and leaves the rest of a cell's style as it was,
    // so the calls build on one another and their order matters: the later ones refine what the
    // earlier ones laid down.
    style(*book, list, {1, 1, 1, 4}, [](CellStyle& s) {
        s.font.name = QStringLiteral("ＭＳ 明朝");
        s.font.size = 14;
        s.font.bold = true;
        s.font.colour = kRed;
        s.fill = 0xFFFFCC;
        s.horizontal = HorizontalAlignment::Center;
        s.vertical = VerticalAlignment::Center;
    });
    // Thin black lines go round each cell of the table first. The changes that follow replace
    // single edges with double, medium or dotted lines, and would be overwritten if this ran after
    // them.
    style(*book, list, {2, 1, 8, 4}, [](CellStyle& s) {
        for (const BorderSide side : {BorderSide::Top, BorderSide::Bottom, BorderSide::Left, BorderSide::Right}) {
            s.border(side) = {BorderLine::Thin, 0xFF000000};
        }
    });
    style(*book, list, {2, 1, 2, 4}, [](CellStyle& s) {
        s.fill = kCustomFill;
        s.font.italic = true;
        s.wrap = true;
        s.vertical = VerticalAlignment::Top;
        s.border(BorderSide::Bottom) = {BorderLine::Double, kBlue};
    });
    // Only the last heading, D2, is stacked, so the other headings keep their ordinary direction.
    style(*book, list, {2, 4, 2, 4}, [](CellStyle& s) { s.rotation = kStackedRotation; });
    // The line between two cells is the same line seen from either: readers that keep one line per edge agree.
    style(*book, list, {3, 1, 3, 4}, [](CellStyle& s) { s.border(BorderSide::Top) = {BorderLine::Double, kBlue}; });
    // This left edge of column 4 is the same line as the right edge given to column 3 just below,
    // so both must stay dotted and red together.
    style(*book, list, {3, 4, 7, 4}, [](CellStyle& s) { s.border(BorderSide::Left) = {BorderLine::Dotted, kRed}; });
    style(*book, list, {3, 3, 7, 3}, [](CellStyle& s) {
        s.numberFormat = QStringLiteral("0.0");
        s.horizontal = HorizontalAlignment::Right;
        s.border(BorderSide::Left) = {BorderLine::Medium, kBlue};
        s.border(BorderSide::Right) = {BorderLine::Dotted, kRed};
    });
    style(*book, list, {3, 2, 7, 2}, [](CellStyle& s) { s.numberFormat = QStringLiteral("@"); });
    // Heights are in points. The .xls file counts in twips, twenty to the point, so 30 is expected
    // back as 600 and 9.75 as 195.
    list.rows()[2].height = 30;
    list.rows()[6].height = 9.75;
    // Columns 1 to 4 all get an explicit width here. The xlrd test dereferences the optional width
    // of each of them, so none may be left unset.
    list.setColumns(1, 1, [](ColumnFormat& f) { f.width = fileWidthFromCharacters(5); });
    list.setColumns(2, 2, [](ColumnFormat& f) { f.width = fileWidthFromCharacters(20); });
    list.setColumns(3, 4, [](ColumnFormat& f) { f.width = fileWidthFromCharacters(8.5); });
    // Pairs an element's name with its XML, the form in which the sheet keeps parts of a template
    // that the model itself does not interpret.
    const auto kept = [](const char* name, const char* xml) { return PassElement{QString::fromLatin1(name), xml}; };
    // Margins are in inches, so the left 0.5 is expected from Gnumeric as 36 points and the top
    // 0.9 as 64.8. Paper size 8 is A3. A fitToHeight of 0 sets no limit on the number of pages
    // downwards, and it takes effect only with fitToPage in sheetPr. The break with id 5 falls
    // after row 5.
    list.pass().elements = {
        kept("sheetPr", "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>"),
        kept("printOptions", "<printOptions horizontalCentered=\"1\"/>"),
        kept("pageMargins",
             "<pageMargins left=\"0.5\" right=\"0.4\" top=\"0.9\" bottom=\"0.8\" header=\"0.2\" footer=\"0.25\"/>"),
        kept("pageSetup", "<pageSetup paperSize=\"8\" orientation=\"landscape\" fitToWidth=\"1\" fitToHeight=\"0\"/>"),
        kept(
            "headerFooter",
            "<headerFooter><oddHeader>&amp;C成績一覧</oddHeader><oddFooter>&amp;P / &amp;N</oddFooter></headerFooter>"),
        kept("rowBreaks",
             "<rowBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"5\" max=\"16383\" man=\"1\"/></rowBreaks>"),
    };
    // The first sheet has one picture and the third has two, which lets the reader test check that
    // pictures stay with their own sheet.
    list.pictures().push_back({picture(Qt::red), QStringLiteral("png"), QRectF(10, 200, 90, 40), QString()});

    Sheet& hidden = book->appendSheet(QStringLiteral("隠し"));
    hidden.setHidden(true);
    putText(hidden.touch(1, 1), QStringLiteral("非表示"), false);

    Sheet& pictures = book->appendSheet(QStringLiteral("図"));
    putText(pictures.touch(1, 1), QStringLiteral("グラフ"), false);
    // Two equal images at the same height but different left edges, so that only their position
    // tells them apart.
    for (const QRectF& at : {QRectF(20, 30, 120, 60), QRectF(200, 30, 120, 60)}) {
        pictures.pictures().push_back({picture(Qt::blue), QStringLiteral("png"), at, QString()});
    }

    book->setActiveSheet(0);
    // The second field is the index of the sheet a name belongs to, or nullopt for the whole
    // workbook. The last entry is a formula and not a range of cells, and is there to be left out
    // of the .xls file.
    book->definedNames() = {
        {QStringLiteral("_xlnm.Print_Titles"), 0, QStringLiteral("'成績一覧'!$1:$2"), false},
        {QStringLiteral("_xlnm.Print_Area"), 0, QStringLiteral("'成績一覧'!$A$1:$D$8"), false},
        {QStringLiteral("名前の列"), std::nullopt, QStringLiteral("'成績一覧'!$B$3:$B$7"), false},
        {QStringLiteral("計算"), std::nullopt, QStringLiteral("SUM('成績一覧'!$C$3:$C$7)"), false},
    };
    return book;
}

// Drops the alpha byte and pads to six digits, the form in which the JSON from xlrd gives colours.
// kBlue becomes "#0000FF"; without the padding it would be "#FF".
QString rgb(QRgb colour) {
    return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QChar(u'0')).toUpper();
}

// Takes the model's positions, which count from 1, and looks them up in xlrd's, which count from
// 0: row 3, column 2 is found as r 2, c 1. A cell that is not there gives an empty object, whose
// fields then read as 0 or an empty string, so a test that must tell a missing cell from an empty
// one has to count the cells.
QJsonObject cellAt(const QJsonObject& sheet, int row, int column) {
    for (const QJsonValue cell : sheet[u"cells"_qs].toArray()) {
        const QJsonObject object = cell.toObject();
        if (object[u"r"_qs].toInt() == row - 1 && object[u"c"_qs].toInt() == column - 1) {
            return object;
        }
    }
    return {};
}

// Gives each test an output folder and a save step that already expects success. Tests of refused
// workbooks call saveWorkbookFile themselves.
class XlsWriter : public testing::Test {
protected:
    QString save(const Workbook& book, const QString& name) {
        const QString path = m_output + u'/' + name;
        // Removes the file of an earlier run, so that a save which fails cannot leave the readers
        // looking at old contents.
        QFile::remove(path);
        // An EXPECT and not an ASSERT, since gtest's ASSERT macros cannot be used in a function
        // that returns a value. The path is returned even after a failure.
        EXPECT_EQ(saveWorkbookFile(book, path, SaveFormat::Xls), FileProblem::None);
        return path;
    }
    const QString m_output = tests::testOutputFolder(kSuite);
};

}  // namespace

TEST_F(XlsWriter, XlrdReadsTheModelsValuesAndFormats) {
    const auto book = sampleBook();
    const QString path = save(*book, u"sample.xls"_qs);
    // Checks the container with the project's own code first, so that a broken file stops the test
    // before xlrd is asked to read it.
    ASSERT_TRUE(holdsLegacyWorkbook(readFile(path)));
    const QJsonObject read = tests::readWithXlrd(path);
    const QJsonArray sheets = read[u"sheets"_qs].toArray();
    ASSERT_EQ(sheets.size(), 3);
    EXPECT_EQ(sheets[0][u"name"_qs].toString(), u"成績一覧"_qs);
    EXPECT_EQ(sheets[1][u"hidden"_qs].toBool(), true);
    EXPECT_EQ(sheets[2][u"name"_qs].toString(), u"図"_qs);
    const QJsonObject list = sheets[0].toObject();
    // The formats form one list for the whole workbook and each cell carries an index into it. A
    // missing cell would read as index 0 and be compared against the first format.
    const QJsonArray xfs = read[u"xfs"_qs].toArray();
    const Sheet& model = book->sheet(0);

    // Every value the model holds, and nothing else.
    int values = 0;
    // Goes from the model to the file, so a value lost or altered in writing is caught here. The
    // count that follows goes the other way and catches cells the file has beyond the model's.
    for (const auto& [row, cells] : model.cellRows()) {
        for (const ColumnCell& placed : cells) {
            const QJsonObject cell = cellAt(list, row, placed.column);
            const std::string where = cellReference(row, placed.column).toStdString();
            switch (placed.cell.kind) {
                case Cell::Kind::Text:
                    EXPECT_EQ(cell[u"value"_qs].toString(), placed.cell.text) << where;
                    break;
                case Cell::Kind::Number:
                    EXPECT_EQ(cell[u"type"_qs].toInt(), 2) << where;
                    // Exact equality is right here: the sample's numbers are whole or end in .5,
                    // which a double holds without rounding.
                    EXPECT_EQ(cell[u"value"_qs].toDouble(), placed.cell.number) << where;
                    break;
                case Cell::Kind::Boolean:
                    EXPECT_EQ(cell[u"type"_qs].toInt(), 4) << where;
                    EXPECT_EQ(cell[u"value"_qs].toInt(), 1) << where;
                    break;
                case Cell::Kind::Error:
                    EXPECT_EQ(cell[u"type"_qs].toInt(), 5) << where;
                    EXPECT_EQ(cell[u"value"_qs].toInt(), 0x2A) << where << " is #N/A";
                    break;
                case Cell::Kind::Empty:
                    break;
            }
            values += placed.cell.holdsValue() ? 1 : 0;
        }
    }
    int read_values = 0;
    for (const QJsonValue cell : list[u"cells"_qs].toArray()) {
        // Without this exception the cells that have a border but no value, such as D8, would be
        // counted and the totals would differ.
        read_values += cell[u"type"_qs].toInt() != 6 ? 1 : 0;  // blanks hold a format only
    }
    EXPECT_EQ(read_values, values);

    // Formats of the title, a heading, a score and a name.
    const auto xfOf = [&](int row, int column) { return xfs[cellAt(list, row, column)[u"xf"_qs].toInt()].toObject(); };
    const QJsonObject title = xfOf(1, 1);
    EXPECT_EQ(title[u"font"_qs][u"name"_qs].toString(), u"ＭＳ 明朝"_qs);
    EXPECT_EQ(title[u"font"_qs][u"points"_qs].toDouble(), 14);
    EXPECT_TRUE(title[u"font"_qs][u"bold"_qs].toBool());
    EXPECT_EQ(title[u"font"_qs][u"colour"_qs].toString(), rgb(kRed));
    EXPECT_EQ(title[u"fill"_qs].toString(), u"#FFFFCC"_qs);
    EXPECT_EQ(title[u"horizontal"_qs].toInt(), 2) << "centre";
    EXPECT_EQ(title[u"vertical"_qs].toInt(), 1) << "centre";
    const QJsonObject heading = xfOf(2, 2);
    EXPECT_EQ(heading[u"fill"_qs].toString(), rgb(kCustomFill)) << "a colour outside the standard palette, exact";
    EXPECT_EQ(heading[u"pattern"_qs].toInt(), 1);
    EXPECT_TRUE(heading[u"font"_qs][u"italic"_qs].toBool());
    // The heading's style names no font face and no size, so these two checks show that the
    // workbook's default font reaches the file.
    EXPECT_EQ(heading[u"font"_qs][u"name"_qs].toString(), u"ＭＳ Ｐゴシック"_qs);
    EXPECT_EQ(heading[u"font"_qs][u"points"_qs].toDouble(), 11);
    EXPECT_TRUE(heading[u"wrap"_qs].toBool());
    EXPECT_EQ(heading[u"vertical"_qs].toInt(), 0) << "top";
    // A border is read as a pair of line number and colour. The bottom edge shows the later change
    // that replaced the thin grid line, the top edge the grid line that was left alone.
    EXPECT_EQ(heading[u"borders"_qs][u"bottom"_qs].toArray(), (QJsonArray{6, rgb(kBlue)})) << "double";
    EXPECT_EQ(heading[u"borders"_qs][u"top"_qs].toArray(), (QJsonArray{1, u"#000000"_qs})) << "thin";
    EXPECT_EQ(xfOf(2, 4)[u"rotation"_qs].toInt(), 255) << "stacked";
    const QJsonObject score = xfOf(3, 3);
    EXPECT_EQ(score[u"format"_qs].toString(), u"0.0"_qs);
    EXPECT_EQ(score[u"horizontal"_qs].toInt(), 3) << "right";
    EXPECT_EQ(score[u"borders"_qs][u"left"_qs].toArray(), (QJsonArray{2, rgb(kBlue)})) << "medium";
    EXPECT_EQ(score[u"borders"_qs][u"right"_qs].toArray(), (QJsonArray{4, rgb(kRed)})) << "dotted";
    EXPECT_EQ(xfOf(3, 2)[u"format"_qs].toString(), u"@"_qs);
    EXPECT_EQ(xfOf(3, 2)[u"horizontal"_qs].toInt(), 0) << "general";

    // Merges, sizes and page breaks.
    EXPECT_EQ(list[u"merges"_qs].toArray(), (QJsonArray{QJsonArray{0, 1, 0, 4}}));
    for (int column = 1; column <= 4; ++column) {
        // The file stores a width in 256ths of a character, so the model's width is multiplied by
        // 256 and rounded before it is compared.
        EXPECT_EQ(list[u"widths"_qs][QString::number(column - 1)].toInt(),
                  std::lround(*model.column(column).width * 256))
            << column;
    }
    // The keys count rows from 0: "1" and "5" are the model's rows 2 and 6, which were given
    // heights. Row 1 was given none and must show 270 twips, which is 13.5 points.
    EXPECT_EQ(list[u"heights"_qs][u"1"_qs][u"twips"_qs].toInt(), 600);
    EXPECT_EQ(list[u"heights"_qs][u"5"_qs][u"twips"_qs].toInt(), 195);
    EXPECT_EQ(list[u"heights"_qs][u"0"_qs][u"twips"_qs].toInt(), 270) << "the default height";
    EXPECT_EQ(list[u"rowBreaks"_qs].toArray(), (QJsonArray{5}));

    // The names that refer to cells; the one holding a calculation is not carried.
    QStringList names;
    for (const QJsonValue name : read[u"names"_qs].toArray()) {
        names << name[u"name"_qs].toString() + u'@' + QString::number(name[u"scope"_qs].toInt());
    }
    // The scope is the index of the sheet, or -1 for a name of the whole workbook. The built-in
    // names come back without their _xlnm. prefix.
    EXPECT_EQ(names, (QStringList{u"Print_Titles@0"_qs, u"Print_Area@0"_qs, u"名前の列@-1"_qs}));
}

// Reads one saved file in three ways: as text from Gnumeric's own document, as a workbook from
// Gnumeric's .xlsx, and as a workbook loaded through LibreOffice. The two workbooks then go
// through the same checks against the model, with exceptions where a reader is known to differ.
TEST_F(XlsWriter, GnumericAndLibreOfficeReadTheSameWorkbook) {
    const auto book = sampleBook();
    const QString path = save(*book, u"sample-readers.xls"_qs);

    // What Gnumeric's own document shows of the sheets and the page setup.
    const QString document = tests::gnumericDocument(path, m_output);
    // Each string is looked for literally, so these checks depend on how Gnumeric spells its
    // document: margins in points, the paper by its ISO name, and page numbers as [PAGE] and
    // [PAGES] in place of the P and N codes.
    for (const char16_t* shown :
         {u"Visibility=\"GNM_SHEET_VISIBILITY_HIDDEN\"", u"<gnm:hcenter value=\"1\"/>",
          u"<gnm:orientation>landscape</gnm:orientation>", u"<gnm:paper>iso_a3</gnm:paper>",
          u"<gnm:break pos=\"5\" type=\"manual\"/>", u"<gnm:left Points=\"36\"", u"<gnm:top Points=\"64.8\"",
          u"<gnm:Header Left=\"\" Middle=\"成績一覧\" Right=\"\"/>",
          u"<gnm:Footer Left=\"&amp;[PAGE] / &amp;[PAGES]\""}) {
        EXPECT_TRUE(document.contains(QString::fromUtf16(shown))) << QString::fromUtf16(shown).toStdString();
    }
    const QString converted = tests::convertWithGnumeric(path, m_output);
    ASSERT_FALSE(converted.isEmpty());
    const auto gnumeric = readXlsx(readFile(converted));
    const LoadOutcome office = loadWorkbookFile(path);
    ASSERT_TRUE(gnumeric);
    ASSERT_TRUE(office.workbook) << int(office.problem);
    // The loop borrows plain pointers. The smart pointers that own both workbooks are declared
    // outside it and outlive it.
    for (const Workbook* read : {gnumeric.get(), office.workbook.get()}) {
        const char* reader = read == gnumeric.get() ? "gnumeric" : "libreoffice";
        ASSERT_EQ(read->sheetCount(), 3) << reader;
        const Sheet& list = read->sheet(0);
        const Sheet& model = book->sheet(0);
        EXPECT_EQ(list.name(), model.name()) << reader;
        const bool byGnumeric = read == gnumeric.get();
        for (const auto& [row, cells] : model.cellRows()) {
            for (const ColumnCell& placed : cells) {
                const Cell* cell = list.find(row, placed.column);
                // Cells that have a format but no value are passed over, because a reader may drop
                // them and find would then give null.
                if (placed.cell.holdsValue()) {
                    ASSERT_NE(cell, nullptr) << reader << " " << cellReference(row, placed.column).toStdString();
                    // Both sides are put in upper case, so a boolean spelled "true" by one and
                    // "TRUE" by the other counts as equal.
                    EXPECT_EQ(valueText(*cell).toUpper(), valueText(placed.cell).toUpper())
                        << reader << " " << cellReference(row, placed.column).toStdString();
                }
            }
        }
        EXPECT_EQ(list.merges(), model.merges()) << reader;
        // A style number has meaning only within its own workbook, so it is looked up in the
        // styles of the workbook that was read and not in the model's.
        const CellStyle& title = read->styles().at(list.styleAt(1, 1));
        if (byGnumeric) {
            // LibreOffice takes a Japanese face it does not have for Japanese text only, and its .xlsx names the face
            // it gives Latin text.
            EXPECT_EQ(title.font.name, u"ＭＳ 明朝") << reader;
        }
        EXPECT_EQ(title.font.size, 14) << reader;
        EXPECT_TRUE(title.font.bold) << reader;
        // A colour that was lost becomes 0, which is black, and so fails the comparison with red
        // instead of reading an empty optional.
        EXPECT_EQ(title.font.colour.value_or(0) & 0xFFFFFF, kRed) << reader;
        const CellStyle& heading = read->styles().at(list.styleAt(2, 3));
        EXPECT_EQ(heading.fill.value_or(0) & 0xFFFFFF, kCustomFill) << reader;
        EXPECT_EQ(heading.border(BorderSide::Bottom).line, BorderLine::Double) << reader;
        EXPECT_EQ(heading.border(BorderSide::Bottom).colour & 0xFFFFFF, kBlue) << reader;
        EXPECT_EQ(heading.border(BorderSide::Left).line, BorderLine::Thin) << reader;
        const CellStyle& score = read->styles().at(list.styleAt(4, 3));
        EXPECT_EQ(score.border(BorderSide::Left).line, BorderLine::Medium) << reader;
        EXPECT_EQ(score.border(BorderSide::Right).line, BorderLine::Dotted) << reader;
        // Gnumeric measures a character by a face it has in place of the missing Japanese one: its widths keep
        // their proportions.
        const double scale = byGnumeric ? columnWidthPoints(list, 1) / columnWidthPoints(model, 1) : 1.0;
        // For Gnumeric the first column sets the scale, so its proportions are tested on columns 2
        // to 4. For LibreOffice the scale is 1 and the widths must agree to within a point.
        for (int column = 1; column <= 4; ++column) {
            EXPECT_NEAR(columnWidthPoints(list, column), columnWidthPoints(model, column) * scale, 1.0)
                << reader << " column " << column;
        }
        EXPECT_NEAR(rowHeightPoints(list, 2), 30, 0.1) << reader;
        // Each picture has its corner in the cell the model puts it in.
        for (int s : {0, 2}) {
            // Turns the top left corner of each picture into a row and a column by the sheet's own
            // sizes. Comparing cells instead of distances lets the result hold for a reader whose
            // columns are wider or narrower than the model's.
            const auto corners = [](const Sheet& sheet) {
                std::vector<std::pair<int, int>> cells;
                for (const Picture& picture : sheet.pictures()) {
                    cells.emplace_back(rowAt(sheet, picture.rect.top()).index,
                                       columnAt(sheet, picture.rect.left()).index);
                }
                // A reader may list the pictures in another order, so both lists are sorted before
                // they are compared.
                std::sort(cells.begin(), cells.end());
                return cells;
            };
            EXPECT_EQ(corners(read->sheet(s)), corners(book->sheet(s))) << reader << " sheet " << s;
        }
        if (byGnumeric) {
            continue;  // its .xlsx leaves out the hidden sheet and the page setup, which its own document showed
        }
        EXPECT_TRUE(read->sheet(1).hidden()) << reader;
        // From here on only LibreOffice's workbook is checked. The margins are in inches and
        // allowed 0.01 of difference, since they may be rounded on the way through another unit.
        const xls::PageSetup setup = xls::readPageSetup(list);
        EXPECT_EQ(setup.paperSize, 8) << reader << " A3";
        EXPECT_TRUE(setup.landscape) << reader;
        EXPECT_TRUE(setup.fitToPage) << reader;
        EXPECT_EQ(setup.fitToHeight, 0) << reader;
        EXPECT_NEAR(setup.left, 0.5, 0.01) << reader;
        EXPECT_NEAR(setup.top, 0.9, 0.01) << reader;
        EXPECT_NEAR(setup.header, 0.2, 0.01) << reader;
        EXPECT_TRUE(setup.centreHorizontally) << reader;
        EXPECT_EQ(setup.rowBreaks, (std::vector<int>{5})) << reader;
        EXPECT_TRUE(setup.headerText.contains(u"成績一覧"_qs)) << reader << " " << setup.headerText.toStdString();
    }
}

TEST_F(XlsWriter, TextsCrossTheRecordsWhole) {
    Workbook book;
    Sheet& sheet = book.sheet(0);
    // A fixed seed gives the same texts on each run, so a failure reported as "text 1234" can be
    // repeated.
    QRandomGenerator random(44);
    std::vector<QString> texts;
    // Short and long texts, Latin and Japanese, so that texts of either width are cut by record boundaries.
    for (int i = 0; i < 3000; ++i) {
        QString text;
        const int length = 1 + int(random.bounded(60));
        // Two texts in three are Japanese: i of 0 is Latin, 1 and 2 are Japanese, 3 is Latin
        // again. The two kinds differ in bytes per character, so boundaries fall at changing
        // places within the texts.
        const bool japanese = i % 3 != 0;
        for (int c = 0; c < length; ++c) {
            text += japanese ? QChar(0x3042 + int(random.bounded(80))) : QChar(u'a' + int(random.bounded(26)));
        }
        texts.push_back(text);
    }
    // The longest text a cell may hold, in characters that need two bytes each: 32,767 of them
    // take 65,534 bytes. A BIFF8 record carries at most 8,224 bytes, so this one text must be
    // continued over several records.
    texts.push_back(QString(kMaxCellTextLength, QChar(0x6F22)));
    texts.push_back(QString(20000, u'x'));
    // An empty text is still a text cell and must arrive as a cell of its own.
    texts.push_back(QString());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Cell& cell = sheet.touch(int(i) + 1, 1);
        // The kind is set directly, so each string is stored as text whatever it contains, the
        // empty one included.
        cell.kind = Cell::Kind::Text;
        cell.text = texts[i];
    }
    const QString path = save(book, u"texts.xls"_qs);
    const QJsonObject read = tests::readWithXlrd(path);
    const QJsonObject first = read[u"sheets"_qs][0].toObject();
    // This count is what shows that the empty text was written, because cellAt gives an empty
    // string for a missing cell as well.
    ASSERT_EQ(first[u"cells"_qs].toArray().size(), qsizetype(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(cellAt(first, int(i) + 1, 1)[u"value"_qs].toString(), texts[i]) << "text " << i;
    }
}

TEST_F(XlsWriter, TheContainerHoldsSmallAndLargeStreams) {
    tests::TempFolder folder;
    // A stream under the mini stream's limit, one just past it, and one whose allocation table needs more than
    // the header's 109 table sectors.
    for (const int size : {100, 4096, 8 * 1024 * 1024}) {
        // With sectors of 512 bytes, 8 MiB fills 16,384 of them. One table sector lists 128, so
        // the table takes at least 128 sectors, more than the 109 the header has room for. A
        // stream of 4,096 bytes is the smallest that is kept outside the mini stream.
        QByteArray stream(size, '\0');
        for (int i = 0; i < size; ++i) {
            // The pattern moves on by one with each block of 256 bytes: byte 0 is 0 and byte 256
            // is 1. Neighbouring sectors therefore differ, and sectors that are swapped or
            // repeated show up, which a plain repeating pattern would hide.
            stream[i] = char(i * 7 + i / 256);
        }
        const QString path =
            folder.write(QStringLiteral("stream-%1.xls").arg(size), compoundFileWithStream(u"Workbook"_qs, stream));
        EXPECT_EQ(tests::compoundStreamWithXlrd(path, u"Workbook"_qs), stream) << size;
        // The stream holds a pattern and no workbook records, so the answer here rests on the
        // container and its stream and not on the contents being readable.
        EXPECT_TRUE(holdsLegacyWorkbook(readFile(path))) << size;
    }
}

TEST_F(XlsWriter, WhatTheFormatCannotHoldIsRefusedBeforeAnythingIsWritten) {
    // One way of breaking a limit: name labels a failure, make fills a new workbook, and said is
    // the sentence the user must see after the general one.
    struct Case {
        const char* name;
        std::function<void(Workbook&)> make;
        const char16_t* said;
    };
    const Case cases[] = {
        {"a row past 65,536", [](Workbook& b) { putText(b.sheet(0).touch(65537, 1), u"x"_qs, false); },
         u"シート「Sheet1」は65,536行を超えています（65537行目まで）。"},
        {"a column past 256", [](Workbook& b) { putText(b.sheet(0).touch(1, 257), u"x"_qs, false); },
         u"シート「Sheet1」は256列を超えています（257列目まで）。"},
        {"a merge past 256 columns",
         [](Workbook& b) {
             // No cell is written here, so the limit has to be checked against merged ranges as
             // well as against cells.
             b.sheet(0).merge({1, 250, 2, 260});
         },
         u"シート「Sheet1」は256列を超えています（260列目まで）。"},
        {"a text past 32,767 characters",
         [](Workbook& b) {
             Cell& cell = b.sheet(0).touch(3, 2);
             cell.kind = Cell::Kind::Text;
             cell.text = QString(kMaxCellTextLength + 1, u'x');
         },
         u"シート「Sheet1」のセルB3の文字列が32,767文字を超えています。"},
        {"more cell formats than the format lists",
         [](Workbook& b) {
             // Indent and size together make 4,100 different styles. The division is a whole one:
             // i of 31 gives indent 1 and size 8.5. Only 274 different sizes occur, so the number
             // of formats grows far faster than the number of fonts.
             for (int i = 0; i < 4100; ++i) {
                 b.sheet(0).touch(i + 1, 1).style = b.styles().intern([&] {
                     CellStyle s;
                     s.indent = i % 15;
                     s.font.size = 8 + i / 15 * 0.25;
                     return s;
                 }());
             }
         },
         u"フォントやセルの書式の数がxls形式の上限を超えています。"},
        {"more fonts than the format lists, from formatted runs",
         [](Workbook& b) {
             // The cells keep the default style, so the 600 fonts come from the runs alone. The
             // sizes go from 6 to 155.75 in steps of 0.25 and stay below the 409 points at which
             // sizes are held, so no two of them fall together.
             for (int i = 0; i < 600; ++i) {
                 putRuns(b.sheet(0), i + 1, 1, u"赤"_qs,
                         QStringLiteral("<r><rPr><sz val=\"%1\"/></rPr><t>赤</t></r>").arg(6 + i * 0.25).toUtf8());
             }
         },
         u"フォントやセルの書式の数がxls形式の上限を超えています。"},
    };
    tests::TempFolder folder;
    // These bytes stand for a file the user already has. They need not be a workbook, as they are
    // only compared.
    const QByteArray old("the old workbook");
    for (const Case& c : cases) {
        // A new workbook for each case keeps the limits apart, so the reported problem can come
        // only from the change just made.
        Workbook book;
        c.make(book);
        const EncodedWorkbook encoded = encodeWorkbook(book, SaveFormat::Xls);
        EXPECT_EQ(encoded.problem, FileProblem::BeyondXlsLimits) << c.name;
        EXPECT_TRUE(encoded.bytes.isEmpty()) << c.name;
        // The message shows the file's name without its folder, then on a second line the detail
        // that the encoder gave. The detail names the sheet and, for a text, the cell.
        EXPECT_EQ(describeProblem(encoded.problem, u"/x/成績.xls"_qs, encoded.detail),
                  u"ファイル「成績.xls」はxls形式では保存できません。\n"_qs + QString::fromUtf16(c.said))
            << c.name;
        // The old file is written again for each case, so that the check after the refused save
        // does not depend on the case before.
        const QString path = folder.write(u"old.xls"_qs, old);
        EXPECT_EQ(saveWorkbookFile(book, path, SaveFormat::Xls), FileProblem::BeyondXlsLimits) << c.name;
        EXPECT_EQ(readFile(path), old) << c.name;
        // The same workbook must encode as .xlsx, which shows that the refusal comes from the
        // limits of .xls and not from a workbook that is broken in itself.
        EXPECT_EQ(encodeWorkbook(book, SaveFormat::Xlsx).problem, FileProblem::None) << c.name << " fits an .xlsx";
    }

    // The last row and column the format has are written.
    Workbook edge;
    // One row less and one column less than the first two refused cases, so the limits are tested
    // from both sides.
    putText(edge.sheet(0).touch(65536, 256), u"端"_qs, false);
    const QString path = save(edge, u"edge.xls"_qs);
    EXPECT_EQ(cellAt(tests::readWithXlrd(path)[u"sheets"_qs][0].toObject(), 65536, 256)[u"value"_qs].toString(),
              u"端"_qs);
}

TEST_F(XlsWriter, FormattedRunsKeepToTheFontSizesASheetHolds) {
    // A run's size comes from a teacher's file; one past what a sheet holds is held to it, as a cell's is, and one
    // that is not a number (NaN) keeps the cell's.
    const struct {
        const char* size;
        // The size expected in the file. Sizes are held between 1 and 409, so "0" and "-4" become
        // 1 while "1e9" and "inf" become 409. "nan" has no place in that range and falls back to
        // the cell's 11 points.
        double points;
    } cases[] = {{"12", 12}, {"0", 1}, {"-4", 1}, {"1e9", 409}, {"inf", 409}, {"nan", 11}, {"8.5", 8.5}};
    Workbook book;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Only the second run gives a size. The first has none, so a bad size in one run can be
        // seen to leave the font of the other alone.
        putRuns(book.sheet(0), int(i) + 1, 1, u"大小"_qs,
                QStringLiteral("<r><t>大</t></r><r><rPr><sz val=\"%1\"/></rPr><t>小</t></r>")
                    .arg(QLatin1String(cases[i].size))
                    .toUtf8());
    }
    const QJsonObject first = tests::readWithXlrd(save(book, u"run-sizes.xls"_qs))[u"sheets"_qs][0].toObject();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const QJsonObject cell = cellAt(first, int(i) + 1, 1);
        EXPECT_EQ(cell[u"value"_qs].toString(), u"大小"_qs) << cases[i].size;
        const QJsonArray runs = cell[u"runs"_qs].toArray();
        // Each run is a pair of the character it starts at and its size in points. The count is
        // asserted first because the lines after it index both runs.
        ASSERT_EQ(runs.size(), 2) << cases[i].size;
        EXPECT_EQ(runs[0].toArray(), (QJsonArray{0, 11.0})) << cases[i].size << ": the cell's own font";
        EXPECT_EQ(runs[1][0].toInt(), 1) << cases[i].size;
        EXPECT_EQ(runs[1][1].toDouble(), cases[i].points) << cases[i].size;
    }
}

TEST_F(XlsWriter, ColoursPastThePalettesRoomTakeTheNearest) {
    // The standard colours keep their places, the others take the free ones, and past the 56 places a colour takes
    // the nearest one the palette holds.
    Workbook book;
    Sheet& sheet = book.sheet(0);
    std::vector<QRgb> colours = {0xFF0000, 0x00FF00, 0x000080};
    for (int i = 0; i < 60; ++i) {
        // Red rises by 4 and green falls by 3 at each step, from (10, 200, 77) to (246, 23, 77),
        // so the 60 colours differ and stay within 0 to 255. qRgb sets the alpha byte, which the
        // mask takes off again.
        colours.push_back(qRgb(10 + i * 4, 200 - i * 3, 77) & 0xFFFFFF);
    }
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // One colour to a row, with the index as the cell's text. The 63 colours are seven more
        // than the 56 places.
        style(book, sheet, CellRange::cell(int(i) + 1, 1), [&](CellStyle& s) { s.fill = colours[i]; });
        putText(sheet.touch(int(i) + 1, 1), QString::number(i), false);
    }
    const QString path = save(book, u"colours.xls"_qs);
    const QJsonObject read = tests::readWithXlrd(path);
    const QJsonObject first = read[u"sheets"_qs][0].toObject();
    const QJsonArray xfs = read[u"xfs"_qs].toArray();
    std::vector<QRgb> shown;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const QString fill = xfs[cellAt(first, int(i) + 1, 1)[u"xf"_qs].toInt()][u"fill"_qs].toString();
        // Skips the "#" and reads the rest as hexadecimal, which gives a value without alpha like
        // those in colours.
        shown.push_back(fill.mid(1).toUInt(nullptr, 16));
    }
    // The test does not read the palette itself. The colours that came back unchanged stand for
    // its contents, in the order in which they were used.
    std::vector<QRgb> exact;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (shown[i] == colours[i]) {
            exact.push_back(colours[i]);
        }
    }
    ASSERT_EQ(exact.size(), 56u) << "the three standard colours and 53 others fill the palette";
    // Because exact keeps the order of use, the standard colours must be its first three entries
    // if each of them came back unchanged.
    EXPECT_EQ(std::vector<QRgb>(exact.begin(), exact.begin() + 3), (std::vector<QRgb>{0xFF0000, 0x00FF00, 0x000080}));
    const auto distance = [](QRgb a, QRgb b) {
        // The squared distance is enough, as it is only compared with others of its kind. Two
        // neighbouring colours of the series are 4 x 4 + 3 x 3 = 25 apart.
        return std::pow(qRed(a) - qRed(b), 2) + std::pow(qGreen(a) - qGreen(b), 2) + std::pow(qBlue(a) - qBlue(b), 2);
    };
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (shown[i] == colours[i]) {
            continue;
        }
        // A replaced colour must be one the palette holds, and no held colour may lie nearer to
        // the one asked for. Two that are equally near are both accepted, so the test does not fix
        // how a tie is settled.
        EXPECT_NE(std::find(exact.begin(), exact.end(), shown[i]), exact.end()) << i;
        for (const QRgb held : exact) {
            EXPECT_LE(distance(shown[i], colours[i]), distance(held, colours[i])) << i;
        }
    }
}
