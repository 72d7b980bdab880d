// What a format's document takes is known from its sheets before anything is built: the rows exactly as the
// store writes them, texts escaped and cut as they are stored, and room for the rest of the document.

#include "common/CConfig.h"
#include "platform/archive/ArchiveCommands.h"
#include "platform/archive/ArchiverApi.h"
#include "reports/book/ExcelCell.h"
#include "store/MyXmlRWApp.h"
#include "support/BaseReportXml.h"
#include "support/FormatArchives.h"
#include "support/reports/FormatTables.h"
#include "tests/support/FullClass.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace brx = support::basereportxml;
using reports::ExcelCell;
using reports::TemplateSheet;

// A sheet of rows by columns whose cells hold the text, in the font and style.
TemplateSheet sheetOf(int rows, int columns, const QString& text, const QString& font = u"ＭＳ ゴシック"_qs,
                      const QString& style = u"標準"_qs) {
    ExcelCell cell;
    cell.value = text;
    cell.fontName = font;
    cell.fontStyle = style;
    cell.fontSize = 11;
    cell.columnWidth = 8.38;
    cell.rowHeight = 13.5;
    cell.fontColour = 0xFF00FF;
    cell.interiorColour = 16777215;
    cell.underline = 0;
    cell.horizontal = 0;
    cell.vertical = 0;
    cell.borders.fill({reports::kLineNone, reports::kWeightThin, 0});
    cell.borders[0] = {reports::kLineContinuous, reports::kWeightThin, 255};
    return TemplateSheet(static_cast<size_t>(rows), std::vector<ExcelCell>(static_cast<size_t>(columns), cell));
}

class FormatDocumentSize : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_data.ok()) << m_data.lastError().toStdString(); }

    // The bytes of "BaseReportXML.xml" once the sheets are written into a new format archive as the import does.
    qint64 writtenBytes(const QString& name, const std::vector<TemplateSheet>& sheets) {
        const std::optional<QString> archive = support::CreateFormatArchive(formats());
        EXPECT_TRUE(archive);
        if (!archive) {
            return -1;
        }
        EXPECT_TRUE(support::WriteFormatSheets(*archive, name, sheets));
        store::MyXmlRWApp::ReleaseXML(*archive, brx::kDocument);
        const QTemporaryDir out;
        EXPECT_TRUE(platform::archive::RunArchiver(brx::kDocument, false, *archive, out.path(), std::nullopt,
                                                   common::GetConfig().archivePassword()));
        QFile::remove(*archive);
        return QFileInfo(out.filePath(brx::kDocument)).size();
    }
    static QString formats() { return common::GetConfig().dataPaths().formatFolder; }

    tests::FullClassFolder m_data;
};

// Texts with every character the document escapes, a NUL (the text ends there), characters outside the Basic
// Multilingual Plane, a cell text past 256 characters cut within a surrogate pair, a face and a style past 31, and
// a format name that is an attribute too: the difference they make to the document is the one predicted, to the
// byte, against a format of plain texts of the same shape.
TEST_F(FormatDocumentSize, TheRowsAreCountedAsTheStoreWritesThem) {
    const QString plainName = u"通知表"_qs;
    const std::vector<TemplateSheet> plain(6, sheetOf(3, 4, u"$氏名$"_qs));
    const QString trickyName = u"通知表&\"<案>'\t1"_qs;
    std::vector<TemplateSheet> tricky(6, sheetOf(3, 4, u"a&b<c>d\"e'f\tg\nh\ri"_qs + QChar(1) + u"j"_qs));
    tricky[1][0][0].value = u"前"_qs + QChar(0) + u"後ろは書かれない"_qs;
    tricky[1][0][1].value = u"𠮷田"_qs;
    tricky[1][0][2].value = QString(255, u'あ') + u"𠮷"_qs + u"ここまで"_qs;
    tricky[1][0][3].value.clear();
    tricky[2][1][1].fontName = QString(40, u'Ｆ');
    tricky[2][1][2].fontStyle = u"太字 & 斜体"_qs + QString(40, u'x');
    tricky[3][2][3].fontStyle.clear();

    const qint64 plainWritten = writtenBytes(plainName, plain);
    const qint64 trickyWritten = writtenBytes(trickyName, tricky);
    const qint64 plainPredicted = support::FormatDocumentBytes(plainName, plain);
    const qint64 trickyPredicted = support::FormatDocumentBytes(trickyName, tricky);
    EXPECT_EQ(trickyPredicted - plainPredicted, trickyWritten - plainWritten);
    for (const auto& [predicted, written] :
         {std::pair{plainPredicted, plainWritten}, {trickyPredicted, trickyWritten}}) {
        EXPECT_GE(predicted, written);
        EXPECT_LT(predicted - written, 10 * 1024) << "room for the declaration, the root and the tables' tags";
    }
}

// A second count from the layout: a cell's row and its six border rows, in UTF-16. The 50 by 40 sheets of 44
// are past the bound an archive's entry is held to; 10 by 8 sheets of 44 are far within it.
TEST_F(FormatDocumentSize, FortyFourSheetsOfFiftyByFortyArePastTheBound) {
    const QString text = u"1-1"_qs;
    // <R_セル情報 学年="1" 行="1" 列="1" シート番号="1"> … </R_セル情報>, every field a digit or two but the text and
    // the six-decimal sizes.
    const auto element = [](const QString& name, const QString& value) { return 2 * name.size() + 5 + value.size(); };
    const auto attribute = [](const QString& name, const QString& value) { return name.size() + 4 + value.size(); };
    qint64 cell = 2 * u"R_セル情報"_qs.size() + 5;
    for (const QString& key : {u"学年"_qs, u"行"_qs, u"列"_qs, u"シート番号"_qs}) {
        cell += attribute(key, u"1"_qs);
    }
    const std::pair<QString, QString> fields[] = {{u"学年"_qs, u"1"_qs},
                                                  {u"行"_qs, u"1"_qs},
                                                  {u"列"_qs, u"1"_qs},
                                                  {u"文字列"_qs, text},
                                                  {u"セル幅"_qs, u"8.380000"_qs},
                                                  {u"セル高さ"_qs, u"13.500000"_qs},
                                                  {u"文字色"_qs, u"16711935"_qs},
                                                  {u"背景色"_qs, u"16777215"_qs},
                                                  {u"文字向"_qs, u"0"_qs},
                                                  {u"折り返し有無"_qs, u"0"_qs},
                                                  {u"結合開始点フラグ"_qs, u"0"_qs},
                                                  {u"結合済フラグ"_qs, u"0"_qs},
                                                  {u"列開始位置"_qs, u"0"_qs},
                                                  {u"行開始位置"_qs, u"0"_qs},
                                                  {u"行結合数"_qs, u"0"_qs},
                                                  {u"列結合数"_qs, u"0"_qs},
                                                  {u"フォント名"_qs, u"ＭＳ ゴシック"_qs},
                                                  {u"サイズ"_qs, u"11"_qs},
                                                  {u"スタイル"_qs, u"標準"_qs},
                                                  {u"下線"_qs, u"0"_qs},
                                                  {u"水平"_qs, u"0"_qs},
                                                  {u"垂直"_qs, u"0"_qs}};
    for (const auto& [name, value] : fields) {
        cell += element(name, value);
    }
    qint64 borders = 0;
    for (int position = 0; position < 6; ++position) {
        borders += 2 * u"R_罫線情報"_qs.size() + 5;
        for (const QString& key : {u"学年"_qs, u"列"_qs, u"行"_qs, u"罫線位置"_qs, u"シート番号"_qs}) {
            borders += attribute(key, u"1"_qs);
        }
        const QString style = position == 0 ? u"1"_qs : u"-4142"_qs;
        borders += element(u"スタイル"_qs, style) + element(u"罫線幅"_qs, u"2"_qs) +
                   element(u"罫線色"_qs, position == 0 ? u"255"_qs : u"0"_qs);
    }
    // Grade, row, column and sheet numbers of one digit everywhere: a one-sheet format of one cell and of two.
    const std::vector<TemplateSheet> one(1, sheetOf(1, 1, text));
    const std::vector<TemplateSheet> two(1, sheetOf(1, 2, text));
    EXPECT_EQ(support::FormatDocumentBytes(u"書式"_qs, two) - support::FormatDocumentBytes(u"書式"_qs, one),
              2 * (cell + borders))
        << "the second cell differs from the first only in its column, 2 for 1";

    const auto bytesOf = [&](int rows, int columns) {
        return support::FormatDocumentBytes(u"書式"_qs, std::vector<TemplateSheet>(44, sheetOf(rows, columns, text)));
    };
    const auto bound = static_cast<qint64>(platform::archive::kMaxEntryBytes);
    EXPECT_GT(bytesOf(50, 40), bound);
    EXPECT_GT(bytesOf(50, 40), 44 * 50 * 40 * 2 * (cell + borders));
    EXPECT_LT(bytesOf(10, 8), bound / 10);
}

}  // namespace
