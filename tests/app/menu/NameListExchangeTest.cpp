// The name list's files: the roster out as CSV and back, and pupils with school codes from a workbook.
#include "app/CMainView.h"
#include "classdata/CDbNameList.h"
#include "gridloom/CGridloomBuilder.h"
#include "platform/spreadsheet/CsvTable.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "reports/engine/PrintPreviewIds.h"
#include "settings/NameListExchange.h"
#include "tests/app/menu/NameListFixture.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestOutput.h"

#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace tests {

namespace {

class NameListExchangeTest : public NameListTest {
protected:
    // A pupil put into a row as a paste puts it.
    static void putPupil(CChgCfgNameList& screen, int row, int number, const QString& name, const QString& reading,
                         const QString& sex) {
        put(screen, kNumberColumn, row, QString::number(number));
        put(screen, kNameColumn, row, name);
        put(screen, kReadingColumn, row, reading);
        put(screen, kSexColumn, row, sex);
    }
    void importCsv(CChgCfgNameList& screen, const QString& path) {
        m_prompts.answerMessage(platform::ui::IDOK).answerFile(path);
        click(screen, kCsvImportButton);
    }
    // A workbook with the titles in row 1 and the rows below.
    QString workbook(const QStringList& titles, const std::vector<QStringList>& rows) {
        gridloom::CGridloomBuilder builder;
        builder.SelectSheet(1u);
        for (int column = 0; column < titles.size(); ++column) {
            builder.SelectCells(1, column + 1, 1, 1);
            builder.SetText(titles[column]);
        }
        for (std::size_t row = 0; row < rows.size(); ++row) {
            for (int column = 0; column < rows[row].size(); ++column) {
                builder.SelectCells(static_cast<unsigned>(row) + 2, column + 1, 1, 1);
                builder.SetText(rows[row][column]);
            }
        }
        const QString path = m_files.file(u"pupils.xlsx"_qs);
        EXPECT_TRUE(builder.Save(path, true));
        return path;
    }
    // The question, the file and the message that follows.
    void importWorkbook(CChgCfgNameList& screen, const QString& path) {
        m_prompts.answerMessage().answerFile(path).answerMessage();
        click(screen, kIdImportButton);
    }

    TempFolder m_files;
};

const QStringList kTitles = {u"姓"_qs,         u"名"_qs,  u"生徒管理コード"_qs, u"番号"_qs, u"姓ふりがな"_qs,
                             u"名ふりがな"_qs, u"性別"_qs};

}  // namespace

TEST_F(NameListExchangeTest, AFullListGoesOutAndComesBackWithItsPupils) {
    CChgCfgNameList& screen = openScreen();
    for (int row = 0; row < kRows; ++row) {
        const QString name = row == 1 ? u"山田\"太郎\""_qs : row == 2 ? u"佐藤,花子"_qs : u"児童%1"_qs.arg(row + 1);
        putPupil(screen, row, row + 1, name, u"じどう%1"_qs.arg(row + 1),
                 row % 3 == 0   ? u"男"_qs
                 : row % 3 == 1 ? u"女"_qs
                                : QString());
    }
    pressSpace(screen, kTransferredColumn, 4);
    click(screen, settings::namelist::kSaveButton);
    const std::vector<RosterRow> saved = rosterRows();
    ASSERT_EQ(saved.size(), static_cast<std::size_t>(kRows));

    const QString path = m_files.file(u"名簿.csv"_qs);
    m_prompts.answerFile(path);
    click(screen, kCsvExportButton);
    EXPECT_EQ(m_prompts.fileQuestions().back().fileName.left(5), u"児童名簿("_qs);
    const QByteArray bytes = m_files.read(u"名簿.csv"_qs);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(u"\r\n"_qs);
    EXPECT_EQ(lines[1], u"2,\"山田\"\"太郎\"\"\",\"じどう2\",女,"_qs) << "inner quotes are doubled";
    EXPECT_EQ(lines[2], u"3,\"佐藤,花子\",\"じどう3\", ,"_qs);
    EXPECT_EQ(lines[4], u"5,\"児童5\",\"じどう5\",女,○"_qs);

    importCsv(screen, path);
    EXPECT_TRUE(m_prompts.allAnswersUsed());
    EXPECT_TRUE(screen.isEdited());
    click(screen, settings::namelist::kSaveButton);
    const std::vector<RosterRow> back = rosterRows();
    ASSERT_EQ(back.size(), saved.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].id, saved[i].id) << "every pupil keeps his identity and with it his scores";
        EXPECT_EQ(back[i].number, saved[i].number);
        EXPECT_EQ(back[i].name, saved[i].name);
        EXPECT_EQ(back[i].reading, saved[i].reading);
        EXPECT_EQ(back[i].sex, saved[i].sex);
        EXPECT_EQ(back[i].transferred, saved[i].transferred);
    }
    EXPECT_EQ(back[1].name, u"山田\"太郎\""_qs);
    EXPECT_EQ(back[2].name, u"佐藤,花子"_qs);
    EXPECT_EQ(back[4].transferred, u"1"_qs);
}

// Names copied from a spreadsheet cell come with a CR LF after them. Pasted into 氏名, in the cell's editor or onto
// the cell, the name is stored without it, and the CSV has one line per pupil.
TEST_F(NameListExchangeTest, ANamePastedFromASpreadsheetCellKeepsOneLine) {
    CChgCfgNameList& screen = openScreen();
    typeInto(screen, kNumberColumn, 0, u"1"_qs);
    typeInto(screen, kNumberColumn, 1, u"2"_qs);
    select(screen, kNameColumn, 0);
    gridtests::pressKey(Qt::Key_F2);
    ASSERT_TRUE(platform::clipboard::setText(u"山田太郎\r\n"_qs));
    gridtests::pressKey(Qt::Key_V, Qt::ControlModifier);
    gridtests::pressKey(Qt::Key_Return);
    select(screen, kNameColumn, 1);
    ASSERT_TRUE(platform::clipboard::setText(u"\"佐藤\r\n花子\"\r\n"_qs));
    gridtests::pressKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(screen, kNameColumn, 0), u"山田太郎"_qs);
    EXPECT_EQ(text(screen, kNameColumn, 1), u"佐藤"_qs);
    click(screen, settings::namelist::kSaveButton);
    const std::vector<RosterRow> saved = rosterRows();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].name, u"山田太郎"_qs);
    EXPECT_EQ(saved[1].name, u"佐藤"_qs);

    const QString path = m_files.file(u"名簿.csv"_qs);
    m_prompts.answerFile(path);
    click(screen, kCsvExportButton);
    const QStringList lines = QString::fromUtf8(m_files.read(u"名簿.csv"_qs).mid(3)).split(u"\r\n"_qs);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(u"1,\"山田太郎\","_qs)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(u"2,\"佐藤\","_qs)) << lines[1].toStdString();
}

TEST_F(NameListExchangeTest, ALineTakesThePupilOfItsNumberWhateverItsPlace) {
    CChgCfgNameList& screen = savedThree();
    const std::vector<RosterRow> saved = rosterRows();
    const QString path = m_files.write(u"in.csv"_qs,
                                       u"3,\"鈴木一郎\",\"すずきいちろう\",男,\n"
                                       u"7,\"新入生\",\"しんにゅうせい\",女,\n"
                                       u"1,\"山田太郎\",\"やまだたろう\",男,\n"_qs.toUtf8());
    importCsv(screen, path);
    EXPECT_EQ(screen.rowIds()[0], saved[2].id);
    EXPECT_EQ(screen.rowIds()[1], kNewPupil) << "a number no pupil has is a new pupil";
    EXPECT_EQ(screen.rowIds()[2], saved[0].id);
    EXPECT_EQ(screen.rowIds()[3], kNoPupil);
    EXPECT_EQ(text(screen, kNameColumn, 0), u"鈴木一郎"_qs);
}

// The saved three (1 山田太郎, 2 佐藤花子, 3 鈴木一郎) and a CSV file edited as a teacher edits one: a line is the
// pupil of its number and name together; a line with only one of them cannot be told from another child, and the
// whole file is refused with the lines named, the page left as it was.
TEST_F(NameListExchangeTest, EditedLinesAreMatchedByNumberAndNameOrTheFileIsRefused) {
    const QString yamada = u"1,\"山田太郎\",\"やまだたろう\",男,\r\n"_qs;
    const QString sato = u"2,\"佐藤花子\",\"さとうはなこ\",女,\r\n"_qs;
    const QString suzuki = u"3,\"鈴木一郎\",\"すずきいちろう\",男,\r\n"_qs;
    const struct {
        const char* edit;
        QString file;
        std::vector<int> ids;  // by row: the saved pupil (0, 1, 2), -1 a new pupil; empty: refused
        QString message;
    } cases[] = {
        {"lines reordered", suzuki + yamada + sato, {2, 0, 1}, {}},
        {"a line added at the end",
         yamada + sato + suzuki + u"4,\"高橋次郎\",\"たかはしじろう\",男,\r\n"_qs,
         {0, 1, 2, -1},
         {}},
        {"a newcomer numbered 2 and the others renumbered",
         yamada + u"2,\"新入生\",\"しんにゅうせい\",女,\r\n"
                  u"3,\"佐藤花子\",\"さとうはなこ\",女,\r\n"
                  u"4,\"鈴木一郎\",\"すずきいちろう\",男,\r\n"_qs,
         {},
         u"次の行は，出席番号と氏名の一方だけが名簿の児童と一致するため，どの児童のデータか判断できません。\r\n"
         u"2行目（2番　新入生）\r\n3行目（3番　佐藤花子）\r\n4行目（4番　鈴木一郎）\r\n"
         u"名簿は変更していません。出席番号や氏名の変更は，この画面で行ってください。"_qs},
        {"a name changed",
         yamada + u"2,\"佐藤はな子\",\"さとうはなこ\",女,\r\n"_qs + suzuki,
         {},
         u"次の行は，出席番号と氏名の一方だけが名簿の児童と一致するため，どの児童のデータか判断できません。\r\n"
         u"2行目（2番　佐藤はな子）\r\n"
         u"名簿は変更していません。出席番号や氏名の変更は，この画面で行ってください。"_qs},
        {"a pupil twice",
         yamada + sato + sato,
         {},
         u"次の行は，出席番号と氏名の一方だけが名簿の児童と一致するため，どの児童のデータか判断できません。\r\n"
         u"3行目（2番　佐藤花子）\r\n"
         u"名簿は変更していません。出席番号や氏名の変更は，この画面で行ってください。"_qs},
    };
    CChgCfgNameList& screen = savedThree();
    const std::vector<RosterRow> saved = rosterRows();
    ASSERT_EQ(saved.size(), 3u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        if (screen.isEdited()) {
            m_prompts.answerMessage(platform::ui::IDOK);
            click(screen, settings::namelist::kCancelButton);
        }
        const QString path = m_files.write(u"edited.csv"_qs, c.file.toUtf8());
        const int messages = static_cast<int>(m_prompts.messageTexts().size());
        m_prompts.answerMessage(platform::ui::IDOK).answerFile(path);
        if (c.ids.empty()) {
            m_prompts.answerMessage();
        }
        click(screen, kCsvImportButton);
        if (c.ids.empty()) {
            ASSERT_EQ(static_cast<int>(m_prompts.messageTexts().size()), messages + 2);
            EXPECT_EQ(m_prompts.messageTexts().back(), c.message);
            for (int row = 0; row < 3; ++row) {
                EXPECT_EQ(screen.rowIds()[row], saved[static_cast<std::size_t>(row)].id) << "the page as it was";
                EXPECT_EQ(text(screen, kNameColumn, row), saved[static_cast<std::size_t>(row)].name);
            }
            EXPECT_FALSE(screen.isEdited());
            continue;
        }
        for (std::size_t row = 0; row < c.ids.size(); ++row) {
            EXPECT_EQ(screen.rowIds()[row], c.ids[row] < 0 ? kNewPupil : saved[static_cast<std::size_t>(c.ids[row])].id)
                << row;
        }
        EXPECT_TRUE(screen.isEdited());
    }
}

// A file with lines the page cannot take as they are (a number it does not know, a name too long for its cell, lines
// past the page's 45 rows) is refused whole, each such line named with why: taking the rest would leave those pupils
// out of the roster, and the page stays as it was.
TEST_F(NameListExchangeTest, RefusedLinesAreNamedAndTheFileChangesNothing) {
    CChgCfgNameList& screen = savedThree();
    const std::vector<RosterRow> saved = rosterRows();
    // The saved three, then new pupils up to line 47.
    QByteArray file = u"1,\"山田太郎\",\"やまだたろう\",男,\r\n2,\"佐藤花子\",\"さとうはなこ\",女,\r\n"
                      u"3,\"鈴木一郎\",\"すずきいちろう\",男,\r\n"_qs.toUtf8();
    for (int i = 4; i <= 47; ++i) {
        file += u"%1,\"児童%1\",\"じどう\",男,\r\n"_qs.arg(i).toUtf8();
    }
    file += u"0,\"a\"\r\n100,\"b\"\r\n\r\n7,\""_qs.toUtf8() + QString(21, u'名').toUtf8() + "\",\"x\"\r\n";
    const QString path = m_files.write(u"in.csv"_qs, file);
    m_prompts.answerMessage().answerFile(path).answerMessage();
    click(screen, kCsvImportButton);
    ASSERT_EQ(m_prompts.messageTexts().size(), 2);
    EXPECT_EQ(m_prompts.messageTexts().back(),
              u"読み込めなかった行が5行ありました。\r\n"
              u"46行目：名簿の45行を超えています。\r\n47行目：名簿の45行を超えています。\r\n"
              u"48行目：出席番号が1から99の数ではありません。\r\n49行目：出席番号が1から99の数ではありません。\r\n"
              u"51行目：氏名が全角20文字を超えています。\r\n"
              u"名簿は変更していません。"_qs)
        << "the blank line 50 carries no pupil";
    EXPECT_EQ(m_prompts.messages().back().caption, u"エラー"_qs);
    EXPECT_FALSE(screen.isEdited());
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(screen.rowIds()[row], saved[static_cast<std::size_t>(row)].id) << "the rows stay as they were";
        EXPECT_EQ(text(screen, kNameColumn, row), saved[static_cast<std::size_t>(row)].name);
    }
    EXPECT_EQ(text(screen, kNameColumn, 3), QString());

    m_prompts.answerMessage().answerFile(m_files.file(u"missing.csv"_qs)).answerMessage();
    click(screen, kCsvImportButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), u"ファイルの場所を取得できませんでした"_qs);
    EXPECT_EQ(text(screen, kNameColumn, 0), saved[0].name) << "the rows stay as they were";
}

// A file that leaves out a saved pupil takes him out of the page's rows; the save then asks the deletion question
// naming him before he leaves the roster, and Cancel saves nothing.
TEST_F(NameListExchangeTest, APupilTheFileLeavesOutIsAskedForByNameAtTheSave) {
    CChgCfgNameList& screen = savedThree();
    const StoredFiles before = storedFiles(m_archive);
    importCsv(screen, m_files.write(u"in.csv"_qs,
                                    u"1,\"山田太郎\",\"やまだたろう\",男,\r\n"
                                    u"3,\"鈴木一郎\",\"すずきいちろう\",男,\r\n"_qs.toUtf8()));
    const QString question =
        u"佐藤花子を削除します。\r\n削除すると，入力したデータも消えます。\r\n"
        u"一度削除した児童は復活させることができません。\r\n\r\n削除しますか？"_qs;
    m_prompts.answerMessage(platform::ui::IDCANCEL);
    click(screen, settings::namelist::kSaveButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), question);
    EXPECT_EQ(storedFiles(m_archive), before) << "nothing saved";
    EXPECT_TRUE(screen.isEdited());

    m_prompts.answerMessage(platform::ui::IDOK);
    click(screen, settings::namelist::kSaveButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), question);
    const std::vector<RosterRow> rows = rosterRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].order, QString());
    EXPECT_EQ(context().roster().ActivePupils().size(), 2u);
    EXPECT_TRUE(m_prompts.allAnswersUsed());
}

TEST(NameListCsv, WhatALineBecomes) {
    const struct {
        const char* line;
        QString refused;  // why the line is refused; empty: accepted
        int number = 0;
        QString name = {};
        int sex = 0;
        bool transferred = false;
    } cases[] = {
        {" 12abc,\"名前\",\"よみ\",女,○", {}, 12, u"名前"_qs, 2, true},
        {"5", {}, 5, {}, 0, false},
        {"０７,\"全角\",\"ぜんかく\",男,", {}, 7, u"全角"_qs, 1, false},
        {"0,\"a\"", u"出席番号が1から99の数ではありません。"_qs},
        {"100,\"a\"", u"出席番号が1から99の数ではありません。"_qs},
        {"-3,\"a\"", u"出席番号が1から99の数ではありません。"_qs},
        {"四,\"a\"", u"出席番号が1から99の数ではありません。"_qs},
        {"4,\"a\",\"b\",X", u"性別が「男」「女」または空欄ではありません。"_qs},
        {"4,\"a\",\"b\",男,1", u"転出が「○」または空欄ではありません。"_qs},
        // A name or reading over the cell's 40 units is never taken as no name.
        {"4,\"ああああああああああああああああああああア\",\"b\", ,", u"氏名が全角20文字を超えています。"_qs},
        {"4,\"a\",\"ああああああああああああああああああああア\", ,", u"ふりがなが全角20文字を超えています。"_qs},
        {"4,\"ああああああああああああああああああああ\",\"b\", ,",
         {},
         4,
         u"ああああああああああああああああああああ"_qs},
        {"6,\"a\",\"b\",男,,extra", {}, 6, u"a"_qs, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto read = settings::namelist::ReadNameListCsv(QByteArray("\xEF\xBB\xBF") + c.line, kRows);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->accepted.size(), c.refused.isEmpty() ? 1u : 0u);
        if (c.refused.isEmpty()) {
            EXPECT_TRUE(read->refused.empty());
            EXPECT_EQ(read->accepted[0].attendanceNo, c.number);
            EXPECT_EQ(read->accepted[0].name, c.name);
            EXPECT_EQ(read->accepted[0].sexCode, c.sex);
            EXPECT_EQ(read->accepted[0].transferred, c.transferred);
            continue;
        }
        ASSERT_EQ(read->refused.size(), 1u);
        EXPECT_EQ(read->refused[0].line, 1);
        EXPECT_EQ(read->refused[0].reason, c.refused);
    }
}

TEST_F(NameListExchangeTest, AFileThatIsNotUtf8OrTooBigIsRefusedWhole) {
    CChgCfgNameList& screen = savedThree();
    const std::vector<RosterRow> saved = rosterRows();
    const QByteArray line = u"1,\"山田太郎\",\"やまだたろう\",男,\r\n"_qs.toUtf8();
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        // The same line as the ANSI code page writes it.
        {"CP932", QByteArray("1,\"\x8E\x52\x93\x63\x91\xBE\x98\x59\",\"\x82\xE2\",\x92\x6A,\r\n")},
        {"a stray byte", line + "2,\"\xFF\"\r\n"},
        {"past the size", line.repeated(int(platform::spreadsheet::kMaxCsvBytes / line.size()) + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(settings::namelist::ReadNameListCsv(c.bytes, kRows));
        m_prompts.answerMessage().answerFile(m_files.write(u"in.csv"_qs, c.bytes)).answerMessage();
        click(screen, kCsvImportButton);
        ASSERT_FALSE(m_prompts.messageTexts().isEmpty());
        EXPECT_TRUE(
            m_prompts.messageTexts().back().startsWith(u"このファイルは名簿のCSVファイルとして読み込めません。"_qs));
        EXPECT_EQ(screen.rowIds()[0], saved[0].id) << "the rows stay as they were";
        EXPECT_EQ(text(screen, kNameColumn, 0), saved[0].name);
    }
}

TEST_F(NameListExchangeTest, AWorkbookWithoutAColumnChangesNothing) {
    CChgCfgNameList& screen = savedThree();
    QStringList titles = kTitles;
    titles.removeLast();
    importWorkbook(screen, workbook(titles, {{u"新"_qs, u"入"_qs, u"X1"_qs, u"9"_qs}}));
    EXPECT_EQ(m_prompts.messageTexts().back(), u"ファイルに「性別」の列がありません。"_qs);
    EXPECT_EQ(text(screen, kNameColumn, 0), u"山田太郎"_qs);
    EXPECT_FALSE(screen.isEdited());
}

TEST_F(NameListExchangeTest, AWorkbookMatchesPupilsByCodeAndAddsTheOthers) {
    CChgCfgNameList& screen = savedThree();
    click(screen, kModeButton);
    click(screen, kIdLockCheck);
    typeInto(screen, kReadingColumn, 1, u"S002"_qs);
    click(screen, settings::namelist::kSaveButton);
    const std::vector<RosterRow> saved = rosterRows();

    importWorkbook(
        screen, workbook(kTitles, {
                                      {u"別"_qs, u"名前"_qs, u"S002"_qs, u"9"_qs, u"べつ"_qs, u"なまえ"_qs, u"男"_qs},
                                      {u"二"_qs, u"度目"_qs, u"S002"_qs, u"9"_qs, {}, {}, u"男"_qs},
                                      {u"コード"_qs, u"なし"_qs, {}, u"4"_qs, {}, {}, u"女"_qs},
                                      {{}, {}, u"X1"_qs, u"4"_qs, {}, {}, u"女"_qs},
                                      {u"新"_qs, u"入"_qs, u"X2"_qs, u"150"_qs, u"しん"_qs, u"にゅう"_qs, {}},
                                      {},
                                      {u"後"_qs, u"ろ"_qs, u"X3"_qs, u"8"_qs, {}, {}, u"男"_qs},
                                  }));
    EXPECT_EQ(m_prompts.messageTexts().back(), QString::fromUtf16(settings::namelist::kIdDiscardedAndCorrectedMessage));
    EXPECT_TRUE(screen.isEdited());
    EXPECT_EQ(screen.rowIds()[0], saved[1].id);
    EXPECT_EQ(text(screen, kNameColumn, 0), u"佐藤花子"_qs) << "the page's name, not the workbook's";
    EXPECT_EQ(screen.rowIds()[1], kNewPupil);
    EXPECT_EQ(text(screen, kNameColumn, 1), u"新\u3000入"_qs);
    EXPECT_EQ(text(screen, kNumberColumn, 1), u"99"_qs);
    EXPECT_EQ(text(screen, kReadingColumn, 1), u"X2"_qs) << "the ID mode shows the code";
    EXPECT_EQ(screen.records()[1].reading, u"しん\u3000にゅう"_qs);
    EXPECT_EQ(screen.rowIds()[2], saved[0].id) << "the unmatched listed pupils follow in their order";
    EXPECT_EQ(screen.rowIds()[3], saved[2].id);
    EXPECT_EQ(screen.rowIds()[4], kNoPupil) << "the empty row ended the reading";
}

// Edits given up write nothing: a name typed, a pupil deleted and a file read in, then cancelled and saved; the
// same left with No. The page shown again holds the roster as saved.
TEST_F(NameListExchangeTest, EditsCancelledOrLeftWithNoWriteNothing) {
    CChgCfgNameList& screen = savedThree();
    const StoredFiles before = storedFiles(m_archive);
    const std::vector<RosterRow> saved = rosterRows();
    const auto edit = [&](CChgCfgNameList& page) {
        typeName(page, 3, u"田中次郎"_qs, u"たなかじろう"_qs);
        select(page, kNameColumn, 0);
        m_prompts.answerMessage(platform::ui::IDOK);
        click(page, kDeleteButton);
        importCsv(page, m_files.write(u"in.csv"_qs, u"7,\"新入生\",\"しんにゅうせい\",女,\r\n"_qs.toUtf8()));
        EXPECT_TRUE(page.isEdited());
    };
    edit(screen);
    m_prompts.answerMessage(platform::ui::IDOK);
    click(screen, settings::namelist::kCancelButton);
    EXPECT_FALSE(screen.isEdited());
    EXPECT_EQ(text(screen, kNameColumn, 0), u"山田太郎"_qs);
    click(screen, settings::namelist::kSaveButton);
    EXPECT_EQ(storedFiles(m_archive), before) << "cancelled, then saved";

    edit(screen);
    m_prompts.answerMessage(platform::ui::IDNO);
    click(*menu().page(classcontext::MainMenuPage::Setting), app::kClassSettings);
    settle();
    EXPECT_EQ(storedFiles(m_archive), before) << "left with No";
    CChgCfgNameList& again = showScreen();
    for (std::size_t row = 0; row < saved.size(); ++row) {
        EXPECT_EQ(again.rowIds()[row], saved[row].id);
        EXPECT_EQ(text(again, kNameColumn, static_cast<int>(row)), saved[row].name);
    }
    EXPECT_EQ(again.rowIds()[saved.size()], kNoPupil);
    EXPECT_EQ(context().roster().ActivePupils().size(), saved.size());
}

// A pupil whose family name is written with a character outside the Basic Multilingual Plane comes in from the
// pupil workbook, is saved, goes out to the CSV file and comes back from it with the same name, reading and code.
TEST_F(NameListExchangeTest, ANameOutsideTheBasicPlaneTravelsThroughTheWorkbookAndTheCsv) {
    CChgCfgNameList& screen = openScreen();
    // Nothing discarded or corrected: no message after the question.
    m_prompts.answerMessage().answerFile(workbook(
        kTitles, {{u"\U00020BB7田"_qs, u"花子"_qs, u"S100"_qs, u"1"_qs, u"よしだ"_qs, u"はなこ"_qs, u"女"_qs},
                  {u"\U0002A6B2谷"_qs, u"一郎"_qs, u"S101"_qs, u"2"_qs, u"しかたに"_qs, u"いちろう"_qs, u"男"_qs}}));
    click(screen, kIdImportButton);
    const QString yoshida = u"\U00020BB7田\u3000花子"_qs;
    const QString shikatani = u"\U0002A6B2谷\u3000一郎"_qs;
    EXPECT_EQ(text(screen, kNameColumn, 0), yoshida);
    EXPECT_EQ(text(screen, kNameColumn, 1), shikatani);
    click(screen, settings::namelist::kSaveButton);
    const std::vector<RosterRow> saved = rosterRows();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].name, yoshida);
    EXPECT_EQ(saved[0].reading, u"よしだ\u3000はなこ"_qs);
    EXPECT_EQ(saved[1].name, shikatani);

    const QString path = m_files.file(u"名簿.csv"_qs);
    m_prompts.answerFile(path);
    click(screen, kCsvExportButton);
    const QStringList lines =
        QString::fromUtf8(m_files.read(u"名簿.csv"_qs).mid(3)).split(u"\r\n"_qs, Qt::SkipEmptyParts);
    EXPECT_EQ(lines, (QStringList{u"1,\""_qs + yoshida + u"\",\"よしだ\u3000はなこ\",女,"_qs,
                                  u"2,\""_qs + shikatani + u"\",\"しかたに\u3000いちろう\",男,"_qs}));
    importCsv(screen, path);
    click(screen, settings::namelist::kSaveButton);
    const std::vector<RosterRow> back = rosterRows();
    ASSERT_EQ(back.size(), saved.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].id, saved[i].id);
        EXPECT_EQ(back[i].name, saved[i].name);
        EXPECT_EQ(back[i].reading, saved[i].reading);
        EXPECT_EQ(back[i].number, saved[i].number);
        EXPECT_EQ(back[i].sex, saved[i].sex);
    }
}

// A class of 50 pupils (the roster holds more than the page's 45 rows): the first with a name outside the Basic
// Multilingual Plane, the third transferred out, the last numbered 99.
class LargeClassNameListTest : public NameListExchangeTest {
protected:
    CChgCfgNameList& openLargeClass() {
        m_archive = makeClass();
        store::XmlTableCursor c;
        EXPECT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
        EXPECT_TRUE(store::DeleteAllRowsOfTables({u"名簿"_qs}, c));
        EXPECT_TRUE(c.Save());
        c.Close();
        // Written before the menu opens its first screen, as a roster another program wrote.
        openClass(m_archive);
        std::vector<classcontext::_stPupilInfo> pupils(50);
        for (int i = 0; i < 50; ++i) {
            classcontext::_stPupilInfo& p = pupils[static_cast<std::size_t>(i)];
            p.pupilId = kNewPupil;
            p.entryOrder = i + 1;
            p.attendanceNo = i == 49 ? 99 : i + 1;
            p.name = i == 0 ? u"\U00020BB7田花子"_qs : u"児童%1"_qs.arg(i + 1);
            p.reading = i == 0 ? u"よしだはなこ"_qs : u"じどう%1"_qs.arg(i + 1);
            p.sexCode = 1 + i % 2;
            p.transferred = i == 2;
            p.schoolPupilNo = u"S%1"_qs.arg(i + 1, 3, 10, QLatin1Char('0'));
        }
        classdata::CDbNameList names(&context());
        EXPECT_TRUE(names.Save(pupils));
        EXPECT_TRUE(context().Reload(false));
        SetupMenuAfterLogin(*m_frame, true);
        m_saved = rosterRows();
        EXPECT_EQ(m_saved.size(), 50u);
        m_classXml = readEntry(m_archive, u"class.xml"_qs);
        return showScreen();
    }
    // The roster as the archive holds it now equals the one written: every pupil, his identity, order and data.
    void expectRosterAsWritten() {
        const std::vector<RosterRow> now = rosterRows();
        ASSERT_EQ(now.size(), m_saved.size());
        for (std::size_t i = 0; i < now.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(now[i].id, m_saved[i].id);
            EXPECT_EQ(now[i].order, m_saved[i].order) << "still in the roster";
            EXPECT_EQ(now[i].number, m_saved[i].number);
            EXPECT_EQ(now[i].name, m_saved[i].name);
            EXPECT_EQ(now[i].reading, m_saved[i].reading);
            EXPECT_EQ(now[i].sex, m_saved[i].sex);
            EXPECT_EQ(now[i].transferred, m_saved[i].transferred);
        }
    }

    std::vector<RosterRow> m_saved;
    QString m_classXml;
};

TEST_F(LargeClassNameListTest, EveryPupilHasARowAndASaveKeepsThemAll) {
    CChgCfgNameList& screen = openLargeClass();
    ASSERT_EQ(screen.grid().GetRowCount(), 50);
    for (int row = 0; row < 50; ++row) {
        EXPECT_EQ(screen.rowIds()[static_cast<std::size_t>(row)], m_saved[static_cast<std::size_t>(row)].id) << row;
        EXPECT_EQ(text(screen, kNameColumn, row), m_saved[static_cast<std::size_t>(row)].name) << row;
    }
    EXPECT_EQ(text(screen, kNumberColumn, 49), u"99"_qs);
    EXPECT_FALSE(screen.isEdited());

    // Left without an edit: nothing asked, nothing written.
    click(*menu().page(classcontext::MainMenuPage::Setting), app::kClassSettings);
    settle();
    EXPECT_TRUE(m_prompts.messages().empty());
    EXPECT_EQ(readEntry(m_archive, u"class.xml"_qs), m_classXml);

    // An edit saved (a gender stepped round to where it was): the pupils below row 45 stay in the roster.
    CChgCfgNameList& again = showScreen();
    for (int i = 0; i < 3; ++i) {
        pressSpace(again, kSexColumn, 10);
    }
    ASSERT_TRUE(again.isEdited());
    click(again, settings::namelist::kSaveButton);
    EXPECT_FALSE(again.isEdited());
    expectRosterAsWritten();
    EXPECT_EQ(context().roster().ActivePupils().size(), 49u);

    // A full class takes no inserted row; a deleted one leaves room for one.
    select(again, kNameColumn, 5);
    m_prompts.answerMessage();
    click(again, kInsertButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), QString::fromUtf16(settings::namelist::kListFullMessage));
    EXPECT_EQ(again.grid().GetRowCount(), 50);
}

// The printed list and the workbook of a class of 50 show every pupil not transferred out once, with the pupil
// codes on paper only while the page's box asks for them.
TEST_F(LargeClassNameListTest, ThePrintAndTheWorkbookHoldEveryPupilOnce) {
    CChgCfgNameList& screen = openLargeClass();
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(m_frame->mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    const auto printed = [&] {
        click(screen, kPrintButton);
        settle();
        EXPECT_TRUE(preview->isVisible());
        for (const int timer :
             {reports::preview::kPreviewZoomTimer, reports::preview::kPrintZoomTimer, reports::preview::kSheetTimer}) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isTimerActive(timer); }, 5000)) << timer;
        }
        const std::size_t jobs = m_printer.jobFiles().size();
        preview->OnPrint();
        preview->OnClose();
        settle();
        EXPECT_EQ(m_printer.jobFiles().size(), jobs + 1);
        const QString pdf = m_printer.jobFiles().back();
        const QString kept = testOutputFolder(u"menu"_qs) + u"/name-list-50.pdf"_qs;
        QFile::remove(kept);
        QFile::copy(pdf, kept);
        EXPECT_EQ(pdfPageCount(pdf), 1);
        return pdfText(pdf);
    };
    // How often the word stands in the text on its own. The fonts of the test machines draw no character outside the
    // Basic Multilingual Plane (the paper shows a box, its text holds nothing): the rest of the name is looked for.
    const auto once = [](const QString& text, QString word) {
        word.remove(QRegularExpression(u"[\\x{10000}-\\x{10FFFF}]"_qs));
        return text.count(QRegularExpression(QRegularExpression::escape(word) + u"(?![0-9])"_qs));
    };
    for (const bool codes : {false, true}) {
        SCOPED_TRACE(codes);
        if (codes) {
            click(screen, kIdOutputCheck);
        }
        const QString text = printed();
        for (const RosterRow& pupil : m_saved) {
            const QString code = u"S%1"_qs.arg(pupil.id - m_saved.front().id + 1, 3, 10, QLatin1Char('0'));
            const bool listed = pupil.transferred != u"1"_qs;
            EXPECT_EQ(once(text, pupil.name), listed ? 1 : 0) << pupil.name.toStdString();
            EXPECT_EQ(once(text, code), listed && codes ? 1 : 0) << code.toStdString();
        }
    }
    EXPECT_TRUE(context().screen().values.Flag(settings::namelist::kRowIdOutput)) << "the box is the class's setting";

    const QString workbook = m_files.file(u"names.xls"_qs);
    m_prompts.answerFile(workbook);
    click(screen, kWorkbookButton);
    gridloom::CGridloomBuilder book(workbook);
    ASSERT_TRUE(book.SelectSheet(1u));
    QStringList names;
    for (int row = 4; row < 60; ++row) {
        const QString name = book.CellText(row, 2, 40);
        if (!name.isEmpty()) {
            names << book.CellText(row, 1, 3) + u' ' + name;
        }
    }
    QStringList expected;
    for (const RosterRow& pupil : m_saved) {
        if (pupil.transferred != u"1"_qs) {
            expected << QString::number(pupil.number) + u' ' + pupil.name;
        }
    }
    EXPECT_EQ(names, expected);
}

// The CSV file of a class of 50 holds every pupil, the name outside the Basic Multilingual Plane as it is, and comes
// back whole: the same pupils with the same identities.
TEST_F(LargeClassNameListTest, TheCsvFileOfALargeClassComesBackWhole) {
    CChgCfgNameList& screen = openLargeClass();
    const QString path = m_files.file(u"名簿.csv"_qs);
    m_prompts.answerFile(path);
    click(screen, kCsvExportButton);
    const QStringList lines =
        QString::fromUtf8(m_files.read(u"名簿.csv"_qs).mid(3)).split(u"\r\n"_qs, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 50);
    EXPECT_EQ(lines[0], u"1,\"\U00020BB7田花子\",\"よしだはなこ\",男,"_qs);
    EXPECT_EQ(lines[2], u"3,\"児童3\",\"じどう3\",男,○"_qs);
    EXPECT_EQ(lines[49], u"99,\"児童50\",\"じどう50\",女,"_qs);

    importCsv(screen, path);
    EXPECT_TRUE(m_prompts.allAnswersUsed());
    EXPECT_EQ(m_prompts.messageTexts().size(), 1)
        << "no line refused: " << m_prompts.messageTexts().join(u'|').toStdString();
    ASSERT_EQ(screen.grid().GetRowCount(), 50);
    click(screen, settings::namelist::kSaveButton);
    expectRosterAsWritten();
}

TEST(NameListWorkbook, AFullListTakesOnlyAsManyNewPupilsAsItHasRoomFor) {
    std::vector<classcontext::_stPupilInfo> listed(40);
    for (int i = 0; i < 40; ++i) {
        listed[i].pupilId = 100 + i;
        listed[i].schoolPupilNo = u"L%1"_qs.arg(i);
    }
    int read = 0;
    const auto reader = [&](int row) -> std::optional<settings::namelist::WorkbookPupil> {
        ++read;
        return settings::namelist::WorkbookPupil{u"N%1"_qs.arg(row), u"1"_qs, u"新"_qs, u"入"_qs, {}, {}, u"男"_qs};
    };
    const settings::namelist::IdImport result = settings::namelist::MergeIdImport(listed, reader, kRows);
    ASSERT_EQ(result.entries.size(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(read, 5);
    EXPECT_EQ(result.entries[5].pupilId, 100);
    EXPECT_EQ(result.entries[44].entryOrder, 45);
}

// A new pupil's 番号 a teacher typed into the workbook with the input method on, or with a counter after it, is
// read for its digits; one that names no number is set to 0 and counted as a correction only when it is empty or
// below 0, as the import always did.
TEST(NameListWorkbook, ANumberTypedInFullWidthDigitsIsRead) {
    const std::pair<QString, int> typed[] = {{u"０７"_qs, 7}, {u"12番"_qs, 12}, {u"１２３"_qs, 99}, {u"-3"_qs, 0}};
    const auto reader = [&](int row) -> std::optional<settings::namelist::WorkbookPupil> {
        const size_t at = static_cast<size_t>(row - 2);
        if (at >= std::size(typed)) {
            return std::nullopt;
        }
        return settings::namelist::WorkbookPupil{
            u"N%1"_qs.arg(row), typed[at].first, u"新"_qs, u"入"_qs, {}, {}, u"男"_qs};
    };
    const settings::namelist::IdImport result = settings::namelist::MergeIdImport({}, reader, kRows);
    ASSERT_GE(result.entries.size(), std::size(typed));
    for (size_t i = 0; i < std::size(typed); ++i) {
        EXPECT_EQ(result.entries[i].attendanceNo, typed[i].second) << typed[i].first.toStdString();
    }
    EXPECT_EQ(result.corrected, 2) << "the number above 99 and the one below 0";
}

}  // namespace tests
