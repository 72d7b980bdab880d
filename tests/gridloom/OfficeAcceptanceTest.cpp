// Workbooks the builder writes open in the spreadsheet program: LibreOffice reads back the values of the
// writers' call order, an .xls it wrote comes back with its formats, and a sheet with pictures prints.
#include "gridloom/CGridloomBuilder.h"
#include "tests/gridloom/RecordingMessages.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestOutput.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

using namespace gridloom;

namespace {

constexpr unsigned kPages = 3;
constexpr int kRows = 6;
constexpr int kColumns = 4;

// Both the writing and the checks take their texts from here. Row 1 gives the heading whatever the
// column, and callers leave out its columns past the first.
QString cellText(unsigned page, int row, int column) {
    if (row == 1) {
        return QStringLiteral("%1ページ見出し").arg(page);
    }
    if (column == 1) {
        // The comma and the quotes are there to make the CSV fields need quoting.
        return QStringLiteral("名前%1, \"様\"").arg(row);
    }
    // Page, row and column each have a digit of their own, so a misplaced figure tells where it
    // came from: page 2, row 4, column 3 is 243.
    return QString::number(page * 100 + row * 10 + column);
}

// The page-per-sheet writers' order: per page after the first a new sheet, a copy after the last, the sheet
// before the new one deleted; then the page's sizes, formats, name and texts.
void writePages(CGridloomBuilder& builder) {
    // An ASSERT in here returns from this helper alone; the test is marked failed but goes on
    // after the call.
    for (unsigned k = 1; k <= kPages; ++k) {
        // The first page uses the sheet a new builder starts with.
        if (k > 1) {
            ASSERT_TRUE(builder.NewSheet(QStringLiteral("新規シート%1").arg(k)));
            ASSERT_TRUE(builder.CopySheet(QStringLiteral("コピー新規"), 0));
            ASSERT_TRUE(builder.SelectSheet(k - 1));
            ASSERT_TRUE(builder.DeleteSheet());
        }
        ASSERT_TRUE(builder.SelectSheet(k));
        // One cell is enough to size its whole row, and below its whole column.
        builder.SelectRange(QStringLiteral("A1"));
        builder.SetRowSize(24);
        builder.SelectRange(QStringLiteral("A1"));
        builder.SetColSize(20);
        // The body's formats go over the whole block first and the heading's over row 1 after it.
        // In the other order the body's font and borders would replace the heading's.
        builder.SelectRange(QStringLiteral("A1:D6"));
        builder.ShrinkToFit(true);
        builder.SetFont(QStringLiteral("ＭＳ ゴシック"), 10, QStringLiteral("標準"), 1);
        builder.SetAlignment(EAlignment::Left, EAlignment::Center);
        for (const EBorder edge : {EBorder::EdgeTop, EBorder::EdgeBottom, EBorder::EdgeLeft, EBorder::EdgeRight,
                                   EBorder::InsideHorizontal, EBorder::InsideVertical}) {
            builder.SetBorder(edge, ELineStyle::Continuous, ELineWeight::Thin, 0);
        }
        builder.SelectRange(QStringLiteral("A1:D1"));
        builder.MergeCells(true);
        builder.SetFont(QStringLiteral("ＭＳ 明朝"), 14, QStringLiteral("太字"), 1);
        builder.SetBackgroundColor(0xCCFFFF);
        builder.SetBorder(EBorder::EdgeBottom, ELineStyle::Double, ELineWeight::Thick, 0);
        // The name matters outside the workbook too: the CSV files are found by it, as in
        // pages-1組.csv.
        ASSERT_TRUE(builder.SetSheetName(QStringLiteral("%1組").arg(k)));
        for (int row = 1; row <= kRows; ++row) {
            for (int column = 1; column <= kColumns; ++column) {
                // A1:D1 is merged, so the heading is written to A1 alone.
                if (row == 1 && column > 1) {
                    continue;
                }
                builder.SelectCells(row, column, 1, 1);
                ASSERT_TRUE(builder.SetText(cellText(k, row, column)));
            }
        }
    }
    builder.SelectSheet(1u);
}

// CSV fields as LibreOffice writes them: quoted when they hold a comma or a quote.
QStringList csvLine(int row, unsigned page) {
    QStringList fields;
    for (int column = 1; column <= kColumns; ++column) {
        // Cells covered by the merge are empty fields, so the heading line of page 1 is 1ページ見出し
        // followed by three commas.
        QString text = row == 1 && column > 1 ? QString() : cellText(page, row, column);
        if (text.contains(u',') || text.contains(u'"')) {
            // Quotes inside are doubled before the outer ones go on: 名前2, "様" becomes "名前2,
            // ""様""".
            text = u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
        }
        fields << text;
    }
    return fields;
}

class OfficeAcceptance : public testing::Test {
protected:
    // With no soffice found this is a fatal failure, and GoogleTest then does not run the test
    // body.
    void SetUp() override { ASSERT_FALSE(tests::requiredTool(u"soffice"_qs).isEmpty()); }
    const QString m_output = tests::testOutputFolder(QStringLiteral("gridloom"));
    // As a member it is built before the test body and outlives the builders in it.
    tests::RecordingMessages m_messages;
};

}  // namespace

TEST_F(OfficeAcceptance, PagesWrittenInTheWritersOrderReadInLibreOffice) {
    CGridloomBuilder builder;
    writePages(builder);
    const QString path = m_output + u"/pages.xlsx"_qs;
    QFile::remove(m_output + u"/pages.xls"_qs);
    ASSERT_TRUE(builder.Save(path, true));
    const QStringList csvFiles = tests::convertWithOffice(path, tests::kCsvPerSheetFilter, m_output);
    // One CSV file per sheet is expected, so a lost or leftover sheet shows up here before any
    // text is compared.
    ASSERT_EQ(csvFiles.size(), int(kPages)) << csvFiles.join(u' ').toStdString();
    for (unsigned k = 1; k <= kPages; ++k) {
        QFile csv(m_output + QStringLiteral("/pages-%1組.csv").arg(k));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << csv.fileName().toStdString();
        // Skipping empty parts drops the piece after the last line break. No row is lost by it, as
        // even the heading line holds commas.
        const QStringList lines = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), kRows);
        for (int row = 1; row <= kRows; ++row) {
            // Trimming takes off a carriage return, if the line ends with one.
            EXPECT_EQ(lines[row - 1].trimmed(), csvLine(row, k).join(u',')) << k << " row " << row;
        }
    }
    EXPECT_TRUE(m_messages.shown.isEmpty());
}

TEST_F(OfficeAcceptance, AnXlsLibreOfficeWroteComesBackWithItsFormats) {
    CGridloomBuilder builder;
    writePages(builder);
    const QString path = m_output + u"/legacy-pages.xls"_qs;
    // The false asks for .xls instead of .xlsx.
    ASSERT_TRUE(builder.Save(path, false)) << m_messages.shown.join(u'\n').toStdString();

    CGridloomBuilder back(path);
    ASSERT_EQ(back.GetSheetCount(), kPages);
    // Page 2 came about through the new sheet, copy and deletion, so its formats are checked on a
    // copied sheet.
    ASSERT_TRUE(back.SelectSheet(QStringLiteral("2組")));
    // The block is given its full size before the call. Its indexes start at 0, so block[3][2] is
    // row 4, column 3.
    std::vector<std::vector<ExcelCell>> block(kRows, std::vector<ExcelCell>(kColumns));
    ASSERT_TRUE(back.GetExcelData(kRows, kColumns, block));
    const ExcelCell& title = block[0][0];
    EXPECT_EQ(title.value, cellText(2, 1, 1));
    EXPECT_TRUE(title.mergeOrigin);
    EXPECT_EQ(title.mergeColumns, kColumns);
    EXPECT_EQ(title.mergeRows, 1);
    EXPECT_EQ(title.font.name, u"ＭＳ 明朝");
    EXPECT_EQ(title.font.size, 14);
    EXPECT_EQ(title.font.style, u"太字");
    EXPECT_EQ(title.interiorColour, 0xCCFFFF);
    // Sizes may be rounded on their way through the file, hence a tolerance and not an exact
    // match.
    EXPECT_NEAR(title.rowHeight, 24, 0.8);
    EXPECT_NEAR(title.columnWidth, 20, 0.8);
    EXPECT_EQ(block[0][1].merged, true);
    // The double line was set as the bottom edge of A1:D1. It is looked for as the top edge of A2,
    // the cell that shares it.
    EXPECT_EQ(block[1][0].borders[int(ExcelBorderSlot::Top)].lineStyle, int(ELineStyle::Double));
    const ExcelCell& body = block[3][2];
    EXPECT_EQ(body.value, cellText(2, 4, 3));
    // LibreOffice gives body cells its own face for Latin script in .xls; their size and style stay.
    EXPECT_EQ(block[3][0].font.style, u"標準");
    EXPECT_EQ(body.font.size, 10);
    EXPECT_EQ(body.alignment.horizontal, int(EAlignment::Left));
    EXPECT_EQ(body.alignment.vertical, int(EAlignment::Center));
    for (const ExcelBorderSlot slot :
         {ExcelBorderSlot::Top, ExcelBorderSlot::Bottom, ExcelBorderSlot::Left, ExcelBorderSlot::Right}) {
        EXPECT_EQ(body.borders[int(slot)].lineStyle, int(ELineStyle::Continuous)) << int(slot);
        EXPECT_EQ(body.borders[int(slot)].weight, int(ELineWeight::Thin)) << int(slot);
    }
    // writePages gives the body no background, and a cell without one reads as white.
    EXPECT_EQ(body.interiorColour, 0xFFFFFF);
    EXPECT_TRUE(m_messages.shown.isEmpty()) << m_messages.shown.join(u'\n').toStdString();
}

// Figures as a report writes them, each into a cell of its own: LibreOffice shows each as its text reads, from
// .xlsx and .xls alike, and reads its value as a number (a text would keep its ".0"). A text-format cell keeps
// the text; a number format the writer chose stays.
TEST_F(OfficeAcceptance, FiguresShowAsTheyReadAndStayNumbers) {
    struct Figure {
        QString text;
        QString numberFormat;  // the writer's, before the text
        QString shown;
        QString value;  // LibreOffice's reading of the value
    };
    // Shown and value part ways where a format is at work: "3.50" under the format "0" shows 4
    // while its value stays 3.5. A leading zero is kept on show and gone from the value, and under
    // "@" the text "95.0" is its own value.
    const std::vector<Figure> figures{
        {u"95.0"_qs, {}, u"95.0"_qs, u"95"_qs},
        {u"69.0"_qs, {}, u"69.0"_qs, u"69"_qs},
        {u"94.6"_qs, {}, u"94.6"_qs, u"94.6"_qs},
        {u"100"_qs, {}, u"100"_qs, u"100"_qs},
        {u"0.50"_qs, {}, u"0.50"_qs, u"0.5"_qs},
        {u"-3.0"_qs, {}, u"-3.0"_qs, u"-3"_qs},
        {u"+2.5"_qs, {}, u"+2.5"_qs, u"2.5"_qs},
        {u"007"_qs, {}, u"007"_qs, u"7"_qs},
        {u"09012345678"_qs, {}, u"09012345678"_qs, u"9012345678"_qs},
        {u"123456789012"_qs, {}, u"123456789012"_qs, u"123456789012"_qs},
        {u"95.0"_qs, u"@"_qs, u"95.0"_qs, u"95.0"_qs},
        {u"3.5"_qs, u"0.00"_qs, u"3.50"_qs, u"3.5"_qs},
        {u"3.50"_qs, u"0"_qs, u"4"_qs, u"3.5"_qs},
    };
    QStringList files;
    // The .xlsx goes first, so index 0 of files, shown and values is the .xlsx and index 1 the
    // .xls.
    for (const bool xlsx : {true, false}) {
        CGridloomBuilder builder;
        ASSERT_TRUE(builder.SelectSheet(1u));
        for (size_t i = 0; i < figures.size(); ++i) {
            // One figure a row in column A, so line i of a CSV file belongs to figures[i].
            ASSERT_TRUE(builder.SelectCells(unsigned(i + 1), 1, 1, 1));
            if (!figures[i].numberFormat.isEmpty()) {
                // The format is set before the text, so that SetText meets a cell that already has
                // one and must leave it alone.
                ASSERT_TRUE(builder.SetFont(u"ＭＳ ゴシック"_qs, 10, u"標準"_qs, 1, figures[i].numberFormat));
            }
            ASSERT_TRUE(builder.SetText(figures[i].text));
        }
        files << m_output + (xlsx ? u"/figures-xlsx.xlsx"_qs : u"/figures-xls.xls"_qs);
        // A file from an earlier run must not be there to be read in place of this one.
        QFile::remove(files.back());
        ASSERT_TRUE(builder.Save(files.back(), xlsx)) << m_messages.shown.join(u'\n').toStdString();
    }
    // Converts both workbooks in one call and returns the lines of each. The folder differs by
    // filter, so the second reading does not overwrite the first. EXPECT is used inside because
    // ASSERT cannot stand in a lambda that returns a value.
    const auto read = [&](const QString& filter, const QString& folder) {
        std::vector<QStringList> columns;
        for (const QStringList& sheets : tests::convertWithOffice(files, filter, m_output + folder)) {
            // value(0) is an empty name when no sheet came out, which fails the checks below
            // without an index out of range.
            QFile csv(sheets.value(0));
            EXPECT_EQ(sheets.size(), 1) << sheets.join(u' ').toStdString();
            EXPECT_TRUE(csv.open(QIODevice::ReadOnly)) << csv.fileName().toStdString();
            columns.push_back(QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts));
            for (QString& line : columns.back()) {
                // Quotes go so that it does not matter whether a field was written quoted; no
                // figure contains one.
                line = line.trimmed().remove(u'"');
            }
        }
        return columns;
    };
    const std::vector<QStringList> shown = read(tests::kCsvAsShownPerSheetFilter, u"/figures-shown"_qs);
    const std::vector<QStringList> values = read(tests::kCsvPerSheetFilter, u"/figures-values"_qs);
    // The loop below indexes both lists by the same number, so their sizes are settled first.
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_EQ(values.size(), 2u);
    for (size_t f = 0; f < shown.size(); ++f) {
        for (size_t i = 0; i < figures.size(); ++i) {
            const Figure& figure = figures[i];
            SCOPED_TRACE(files[qsizetype(f)].section(u'/', -1).toStdString() + " " + figure.text.toStdString() + " " +
                         figure.numberFormat.toStdString());
            // A missing line reads as empty text through value() and fails the comparison for its
            // own figure.
            EXPECT_EQ(shown[f].value(int(i)).toStdString(), figure.shown.toStdString());
            EXPECT_EQ(values[f].value(int(i)).toStdString(), figure.value.toStdString());
        }
    }
}

TEST_F(OfficeAcceptance, ASheetWithPicturesPrints) {
    tests::TempFolder folder;
    // Plain blue is what the pixel count at the end looks for; nothing else on the sheet is given
    // that colour.
    QImage graph(160, 80, QImage::Format_RGB888);
    graph.fill(QColor(0, 0, 255));
    const QString picture = folder.file(QStringLiteral("graph.xtf"));
    // The format is named outright because the suffix .xtf does not tell Qt which one to write.
    ASSERT_TRUE(graph.save(picture, "BMP"));
    CGridloomBuilder builder;
    builder.SelectSheet(1u);
    builder.SelectRange(QStringLiteral("A1"));
    builder.SetText(QStringLiteral("グラフ"));
    builder.SelectRange(QStringLiteral("B2:D6"));
    builder.SetBorder(EBorder::EdgeTop, ELineStyle::Continuous, ELineWeight::Medium, 0);
    builder.SetBorder(EBorder::EdgeBottom, ELineStyle::Continuous, ELineWeight::Medium, 0);
    ASSERT_TRUE(builder.PasteImage(picture, false, 0));
    builder.SelectRange(QStringLiteral("F2:H6"));
    // The second picture has a block of its own, apart from the first, so neither hides the
    // other's pixels.
    ASSERT_TRUE(builder.PasteImage(picture, false, EAlignment::Center, EAlignment::Center));
    // The copy is made after both pictures are in place, so its page must show them as well.
    ASSERT_TRUE(builder.CopySheet(QStringLiteral("写し"), 0));
    const QString path = m_output + u"/pictures.xlsx"_qs;
    ASSERT_TRUE(builder.Save(path, true));

    const QStringList pdf = tests::convertWithOffice(path, QStringLiteral("pdf"), m_output);
    ASSERT_EQ(pdf.size(), 1);
    QProcess pdftoppm;
    pdftoppm.start(
        tests::requiredTool(QStringLiteral("pdftoppm")),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), pdf[0], m_output + u"/pictures"_qs});
    // False here means that the program did not start or did not end within a minute.
    ASSERT_TRUE(pdftoppm.waitForFinished(60000));
    const QStringList pages = QDir(m_output).entryList({QStringLiteral("pictures-*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pages.size(), 2) << pages.join(u' ').toStdString();  // the sheet and its copy, pictures included
    for (const QString& page : pages) {
        const QImage image(m_output + u'/' + page);
        int blue = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                // Limits are used and not the exact colour, since scaling can blend pixels at the
                // edges.
                blue += colour.blue() > 200 && colour.red() < 60 && colour.green() < 60 ? 1 : 0;
            }
        }
        // Two pictures of 120 x 60 points, at 60 dots an inch: about 2 x 100 x 50 pixels.
        EXPECT_GT(blue, 6000) << page.toStdString();
    }
}
