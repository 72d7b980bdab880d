// The opinion list workbook read back for the listed pupils: a table of workbooks written cell by cell, each
// refused with its reason and row before anything is given back, or read with CR LF line breaks.

#include "gridloom/CGridloomBuilder.h"
#include "support/OpinionWorkbookImport.h"
#include "support/PupilOpinions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace support {
namespace {

// Writes small workbooks in the layout of the opinion list and passes them to ReadOpinionWorkbook
// with the expected heading and the listed pupils. The title is in A1, the class heading in C1,
// and from row 4 down each pupil has his number in column A, a name in B and the opinion in C. The
// tests then look either at the failure's reason and sheet row or at the texts, which are found by
// attendance number. The last test needs no workbook and checks only how a failure is worded.
const QString kHeading = u"4年　1組　１学期"_qs;

// The number is text, so that letters, leading zeros and full-width digits can be written as well.
struct Row {
    QString number;
    QString opinion;
};

// Rows go one below the other from row 4. Entries in extra go to the sheet row they name, which
// allows a gap before them, and get no name in column B.
QString workbook(const QString& folder, const QString& name, const QString& a1, const QString& c1,
                 const std::vector<Row>& rows, const std::vector<std::pair<int, Row>>& extra = {}) {
    gridloom::CGridloomBuilder book;
    book.SelectSheet(1u);
    // Rows and columns count from 1, as on the sheet.
    const auto put = [&](int row, int column, const QString& text) {
        book.SelectCells(static_cast<unsigned>(row), static_cast<unsigned>(column), 1, 1);
        book.SetText(text);
    };
    put(1, 1, a1);
    put(1, 3, c1);
    put(3, 1, u"氏名"_qs);
    int r = 4;
    for (const Row& row : rows) {
        put(r, 1, row.number);
        put(r, 2, u"名前"_qs);
        put(r, 3, row.opinion);
        ++r;
    }
    for (const auto& [at, row] : extra) {
        put(at, 1, row.number);
        put(at, 3, row.opinion);
    }
    const QString path = folder + u'/' + name + u".xlsx"_qs;
    // EXPECT and not ASSERT, because ASSERT can be used only in a function returning void. The
    // path is returned even if saving failed.
    EXPECT_TRUE(book.Save(path, true)) << name.toStdString();
    return path;
}

// Each case spoils one thing in an otherwise valid workbook. Row 0 stands for a failure of the
// whole workbook. Otherwise the row is that of the sheet: in "duplicate" the second 1 is the
// second pupil, in row 5.
TEST(OpinionWorkbookImport, EveryCheckRefusesWithItsReasonAndRow) {
    QTemporaryDir folder;
    const QString title = QString::fromUtf16(kOpinionListTitle);
    const std::vector<Row> good = {{u"1"_qs, u"一"_qs}, {u"2"_qs, u"二"_qs}, {u"3"_qs, u"三"_qs}};
    // One character over the limit.
    const QString longText(kOpinionLength + 1, u'あ');
    const struct {
        const char* name;
        QString a1;
        QString c1;
        std::vector<Row> rows;
        const char16_t* reason;
        int row;
    } cases[] = {
        {"wrong_title", u"児童所見"_qs, kHeading, good, kImportWrongListReason, 0},
        {"other_term", title, u"4年　1組　２学期"_qs, good, kImportWrongClassReason, 0},
        {"number_100", title, kHeading, {{u"1"_qs, {}}, {u"100"_qs, {}}, {u"3"_qs, {}}}, kImportBadNumberReason, 5},
        {"number_0", title, kHeading, {{u"0"_qs, {}}}, kImportBadNumberReason, 4},
        {"letters", title, kHeading, {{u"あ"_qs, {}}}, kImportBadNumberReason, 4},
        {"duplicate", title, kHeading, {{u"1"_qs, {}}, {u"1"_qs, {}}, {u"3"_qs, {}}}, kImportDuplicateReason, 5},
        {"unknown", title, kHeading, {{u"1"_qs, {}}, {u"2"_qs, {}}, {u"9"_qs, {}}}, kImportUnknownNumberReason, 6},
        {"too_few", title, kHeading, {{u"1"_qs, {}}, {u"2"_qs, {}}}, kImportTooFewReason, 0},
        {"too_long", title, kHeading, {{u"1"_qs, {}}, {u"2"_qs, longText}, {u"3"_qs, {}}}, kImportTooLongReason, 5},
    };
    for (const auto& c : cases) {
        const QString path = workbook(folder.path(), QString::fromLatin1(c.name), c.a1, c.c1, c.rows);
        // The same three pupils are listed for all cases, so "too_few" with 1 and 2 lacks one and
        // the 9 in "unknown" belongs to nobody.
        const OpinionImportResult result =
            ReadOpinionWorkbook(path, kHeading, {{1, u"名前"_qs}, {2, u"名前"_qs}, {3, u"名前"_qs}});
        // Has to stop the test here, as the next lines dereference the failure.
        ASSERT_TRUE(result.failure) << c.name;
        EXPECT_EQ(result.failure->reason, QString::fromUtf16(c.reason)) << c.name;
        EXPECT_EQ(result.failure->row, c.row) << c.name;
        // Good rows above the bad one are not handed back either. In "unknown", rows 4 and 5 are
        // valid and still yield nothing.
        EXPECT_TRUE(result.texts.empty()) << c.name;
    }
}

TEST(OpinionWorkbookImport, NumbersAreReadLikeTheStartOfATextAndLineFeedsBecomeCrLf) {
    QTemporaryDir folder;
    // The text is one short of the limit as written: kOpinionLength - 3 characters, a line feed
    // and い. Turning LF into CR LF adds one, which brings it exactly to kOpinionLength.
    const QString fits = QString(kOpinionLength - 3, u'あ') + u"\nい"_qs;
    // The numbers read as 5, 1, 2 and 12. Four rows fill sheet rows 4 to 7 and row 8 stays empty,
    // so reading has to end before row 9. Its pupil 9 is not listed and would make the import fail
    // if it were read.
    const QString path =
        workbook(folder.path(), u"ok"_qs, QString::fromUtf16(kOpinionListTitle), kHeading,
                 // A number typed with the input method on comes in full-width digits.
                 {{u"05"_qs, u"一行目\n二行目"_qs}, {u"1a"_qs, fits}, {u"2"_qs, {}}, {u"１２番"_qs, u"全角"_qs}},
                 // Rows after the first empty number are not read.
                 {{9, {u"9"_qs, u"読まれない"_qs}}});
    const OpinionImportResult result =
        ReadOpinionWorkbook(path, kHeading, {{1, u"名前"_qs}, {2, u"名前"_qs}, {5, u"名前"_qs}, {12, u"名前"_qs}});
    ASSERT_FALSE(result.failure) << result.failure->Message().toStdString();
    EXPECT_EQ(result.texts.at(5), u"一行目\r\n二行目"_qs);
    EXPECT_EQ(result.texts.at(1).size(), kOpinionLength) << "a text that fits with its CR LF is taken whole";
    EXPECT_TRUE(result.texts.at(2).isEmpty());
    EXPECT_EQ(result.texts.at(12), u"全角"_qs);
}

// An opinion's length counts characters as the teacher sees them: 400 ending in 𠮷 and 葛󠄀 come in whole, one
// more is too long, named with its row.
TEST(OpinionWorkbookImport, AnOpinionIsCountedInCharacters) {
    QTemporaryDir folder;
    // In UTF-16 𠮷 takes two units and 葛 with its variation selector three, so this text has three
    // units more than kOpinionLength but counts as exactly kOpinionLength characters.
    const QString whole = QString(kOpinionLength - 2, u'あ') + u"𠮷"_qs + QStringLiteral("葛\U000E0100");
    const QString path = workbook(folder.path(), u"characters"_qs, QString::fromUtf16(kOpinionListTitle), kHeading,
                                  {{u"1"_qs, whole}, {u"2"_qs, {}}});
    const OpinionImportResult result = ReadOpinionWorkbook(path, kHeading, {{1, u"名前"_qs}, {2, u"名前"_qs}});
    ASSERT_FALSE(result.failure) << result.failure->Message().toStdString();
    EXPECT_EQ(result.texts.at(1), whole);

    // One more 𠮷 makes it a single character too long.
    const QString over = workbook(folder.path(), u"over"_qs, QString::fromUtf16(kOpinionListTitle), kHeading,
                                  {{u"1"_qs, whole + u"𠮷"_qs}, {u"2"_qs, {}}});
    const OpinionImportResult refused = ReadOpinionWorkbook(over, kHeading, {{1, u"名前"_qs}, {2, u"名前"_qs}});
    ASSERT_TRUE(refused.failure);
    EXPECT_EQ(refused.failure->reason, QString::fromUtf16(kImportTooLongReason));
}

// The list writes a row per pupil, and a class may number up to 99: every one of those rows is read.
TEST(OpinionWorkbookImport, EveryRowAListCanHoldIsRead) {
    QTemporaryDir folder;
    // With three heading rows, 47 pupils reach sheet row 50 and 99 pupils reach row 102.
    for (const int pupils : {47, 99}) {
        std::vector<Row> rows;
        std::map<int, QString> listed;
        for (int n = 1; n <= pupils; ++n) {
            rows.push_back({QString::number(n), u"所見%1"_qs.arg(n)});
            listed.emplace(n, u"名前"_qs);
        }
        const QString path =
            workbook(folder.path(), u"pupils_%1"_qs.arg(pupils), QString::fromUtf16(kOpinionListTitle), kHeading, rows);
        const OpinionImportResult result = ReadOpinionWorkbook(path, kHeading, listed);
        ASSERT_FALSE(result.failure) << pupils << ": " << result.failure->Message().toStdString();
        EXPECT_EQ(result.texts.size(), static_cast<size_t>(pupils));
        // The last pupil is checked by his text, since he is the first to be lost if reading stops
        // early.
        EXPECT_EQ(result.texts.at(pupils), u"所見%1"_qs.arg(pupils));
    }
}

// A row above 0 adds a last line such as 5行目. Row 0 leaves that line out altogether.
TEST(OpinionWorkbookImport, TheMessageNamesTheRow) {
    EXPECT_EQ((OpinionImportFailure{u"重複した出席番号が存在します。"_qs, 5}).Message(),
              u"取り込みに失敗しました。\r\n重複した出席番号が存在します。\r\n5行目"_qs);
    EXPECT_EQ((OpinionImportFailure{u"児童データの数が不足しています。"_qs, 0}).Message(),
              u"取り込みに失敗しました。\r\n児童データの数が不足しています。"_qs);
}

}  // namespace
}  // namespace support
