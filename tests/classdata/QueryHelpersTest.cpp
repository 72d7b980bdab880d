/*
 * Tests the small queries on class archives, the stamping of the data version into the
 * configuration, and the tables and text helpers used for display. The archive tests run on a
 * fixture class and look at results through the return value, a cursor or the saved entry. They
 * also pin down how failure is reported: some queries return a plain value such as 0 or -1, while
 * others show a message or raise a failure for the screen to handle. The display tests need no
 * class, but one of them redirects the program folder for its duration.
 */
#include "classdata/ClassArchiveQueries.h"
#include "classdata/DisplayTables.h"
#include "classdata/DocumentAccess.h"
#include "common/ConfigPaths.h"
#include "platform/fs/ProgramFolder.h"
#include "store/CExceptionAppDb.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "store/XmlTableCursor.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/UnreadableClass.h"

#include <QFile>

using namespace store;
using namespace classdata;

namespace {

class QueryHelpersTest : public tests::ClassFixtureTest {};

// Reduces the subjects to their codes in the order given, so one comparison covers both which
// subjects were found and how they are sorted.
std::vector<int> codes(const std::vector<classcontext::SubjectInfo>& subjects) {
    std::vector<int> out;
    for (const auto& s : subjects) {
        out.push_back(s.subjectCode);
    }
    return out;
}

}  // namespace

TEST_F(QueryHelpersTest, DbCodesOfArchives) {
    EXPECT_EQ(ReadDbCode(classArchive), 11);
    EXPECT_FALSE(storeState().table.find(classArchive, u"CommonXML.xml"_qs)) << "released after reading";
    // 0 stands for no code, here because the archive is missing and further down because its table
    // has no row.
    EXPECT_EQ(ReadDbCode(archive(u"none.zip"_qs)), 0);
    EXPECT_TRUE(CheckArchiveDbCode(classArchive, 11));
    EXPECT_FALSE(CheckArchiveDbCode(classArchive, 1));

    ASSERT_TRUE(WriteDbCode(classArchive, 1));
    EXPECT_EQ(ReadDbCode(classArchive), 1) << "saved into the archive";
    // All three files have the same content, so only the spelling of the extension differs: .zip
    // and .ZIP are accepted, .Zip is not.
    const QString upper = archive(u"CLASS.ZIP"_qs);
    QFile::copy(classArchive, upper);
    EXPECT_TRUE(CheckArchiveDbCode(upper, 1));
    const QString mixed = archive(u"class.Zip"_qs);
    QFile::copy(classArchive, mixed);
    EXPECT_FALSE(CheckArchiveDbCode(mixed, 1));

    const QString noRow = archive(u"norow.zip"_qs);
    // The table element is there but holds no row. WriteDbCode changes an existing row and does
    // not add one, so it reports false and the code still reads as 0.
    writeArchive(noRow, {{u"CommonXML.xml"_qs, u"<共通><T_DBコード/></共通>"_qs}});
    EXPECT_FALSE(WriteDbCode(noRow, 11)) << "no row to write";
    EXPECT_EQ(ReadDbCode(noRow), 0);
}

TEST_F(QueryHelpersTest, ClassNameGradeUnitsAndTables) {
    const auto grade = ReadClassGradeAndName(classArchive);
    ASSERT_TRUE(grade);
    EXPECT_EQ(grade->grade, 3);
    EXPECT_EQ(grade->className, u"1"_qs);
    EXPECT_EQ(GetUnitSubjectCode(classArchive, u"U30-2"_qs), 30);
    EXPECT_EQ(GetUnitSubjectCode(classArchive, u"none"_qs), -1) << "a missing unit is no crash";
    // Pasted as it stands into a quoted predicate, this code would close the quotes and select
    // other nodes. The -1 shows that it is compared as plain text.
    EXPECT_EQ(GetUnitSubjectCode(classArchive, u"\"]|//*|[\""_qs), -1);

    EXPECT_TRUE(ClearClassTable(classArchive, u"評価項目"_qs));
    XmlTableCursor c;
    c.Open(classArchive, u"class.xml"_qs);
    c.Select(u"評価項目"_qs);
    EXPECT_FALSE(c.HasRow());

    // An unreadable class is the screen's to tell and log out of.
    tests::ScriptedPrompter prompts;
    // This reader shows nothing itself: it raises a failure that carries the logout message, and
    // neither a prompt nor a logout has happened by the time it is caught.
    const auto failure = tests::ClassUnreadableFrom([&] { (void)ReadClassGradeAndName(archive(u"none.zip"_qs)); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(tests::LogoutMessageOf(*failure), QString::fromUtf16(store::kXmlMissingLogoutMessage));
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(menu->logouts, 0);
}

TEST_F(QueryHelpersTest, SubjectsOfAGrade) {
    const auto subjects = ReadSubjectsForGrade(u"class.xml"_qs, 3, classArchive);
    ASSERT_TRUE(subjects);
    // Grade 3 leaves out 48, which the list for grade 1 below contains.
    EXPECT_EQ(codes(*subjects), (std::vector<int>{10, 20, 30, 40, 60})) << "in rank order, 生活 not in grade 3";
    EXPECT_EQ((*subjects)[0].subjectName, u"国語"_qs);
    EXPECT_TRUE((*subjects)[0].hasUsedTest);
    EXPECT_EQ((*subjects)[0].largestTestKind, 1);
    EXPECT_FALSE((*subjects)[3].hasUsedTest) << "an unused test";
    // Subject 40 has only an unused test, and its largest kind stays at -1 as if it had none.
    EXPECT_EQ((*subjects)[3].largestTestKind, -1);
    EXPECT_EQ(codes(*ReadSubjectsForGrade(u"class.xml"_qs, 1, classArchive)),
              (std::vector<int>{10, 20, 30, 40, 48, 60}));
    // A readable class with no subjects for the grade gives an empty list; an archive that cannot
    // be read gives no list at all, as checked next.
    EXPECT_TRUE(ReadSubjectsForGrade(u"class.xml"_qs, 7, classArchive)->empty());

    tests::ScriptedPrompter prompts;
    // Two answers are queued because each of the two calls below shows one message.
    prompts.answerMessage().answerMessage();
    EXPECT_FALSE(ReadSubjectsForGrade(u"class.xml"_qs, 3, archive(u"none.zip"_qs)));
    EXPECT_EQ(prompts.messageTexts(), QStringList{QString::fromUtf16(store::kXmlMissingLogoutMessage)});
    // The loader's caller cannot go on: the reader has told, the screen's guard logs out.
    const auto failure =
        tests::ClassUnreadableFrom([&] { (void)LoadSubjectsForGrade(u"class.xml"_qs, 3, archive(u"none.zip"_qs)); });
    ASSERT_TRUE(failure);
    // The flag tells whoever catches the failure that the user has already seen the message, so it
    // need not be shown again.
    EXPECT_TRUE(failure->logoutTold);
    EXPECT_EQ(prompts.messageTexts().size(), 2);
    EXPECT_EQ(menu->logouts, 0);
}

TEST_F(QueryHelpersTest, StampsTheMasterDataVersionIntoTheConfiguration) {
    writeArchive(common::GetBaseArchivePath(),
                 {{u"BaseXML.xml"_qs,
                   u"<基本><T_バージョン情報><R_バージョン情報><バージョン番号>2.05</バージョン番号>"
                   u"<最終更新日>2019/04/01</最終更新日></R_バージョン情報></T_バージョン情報></基本>"_qs}});
    writeArchive(common::GetConfigArchivePath(),
                 {{u"ConfigXML.xml"_qs,
                   u"<設定><T_更新><R_更新><バージョン番号>1.00</バージョン番号><配布日/><更新日/>"
                   u"</R_更新></T_更新></設定>"_qs}});
    // The version 2.05 replaces the configuration's 1.00, the distribution date gains a midnight
    // time, and the update date becomes today's.
    ASSERT_TRUE(StampDataVersion());
    const QString config = readEntry(common::GetConfigArchivePath(), u"ConfigXML.xml"_qs);
    EXPECT_TRUE(config.contains(u"<バージョン番号>2.05</バージョン番号>"_qs)) << config.toStdString();
    EXPECT_TRUE(config.contains(u"<配布日>2019/04/01 00:00:00</配布日>"_qs));
    EXPECT_TRUE(config.contains(QDate::currentDate().toString(u"yyyy/MM/dd"_qs)));
}

TEST(DisplayTables, NamesColoursAndTexts) {
    EXPECT_EQ(TermSystemName(3), u"３学期制"_qs);
    EXPECT_EQ(TermSystemName(2), u"２学期制"_qs);
    // An unknown code gives a null string and, in the other direction, an unknown text gives -1.
    EXPECT_EQ(TermSystemName(4), QString());
    EXPECT_EQ(EvaluationStepsName(5), u"５段階"_qs);
    EXPECT_EQ(EvaluationStepsCode(u"５段階"_qs), 5);
    EXPECT_EQ(EvaluationStepsCode(u"4段階"_qs), -1);
    EXPECT_EQ(TermSystemCode(u"２学期制"_qs), 2);
    EXPECT_EQ(EvaluationMarkColour(u"A"_qs), platform::paint::rgb(255, 0, 0));
    EXPECT_EQ(EvaluationMarkColour(u"E"_qs), platform::paint::rgb(189, 74, 42));
    // Marks are matched by case: a small "a" is not "A" and gets black.
    EXPECT_EQ(EvaluationMarkColour(u"a"_qs), platform::paint::rgb(0, 0, 0));
    EXPECT_EQ(GradeDigitColour(u"2"_qs), platform::paint::rgb(0, 0, 139));
    EXPECT_EQ(GradeDigitColour(u"5"_qs), platform::paint::rgb(0, 0, 0));

    // Half-width characters take one column and full-width ones two, up to a limit of three. "国語"
    // needs 4 and is cut to "国", "A国語" fits 1 + 2 and keeps "A国", and a full-width character after
    // "AB" would make 4 and is dropped whole.
    const struct {
        const char16_t* text;
        const char16_t* clipped;
    } clips[] = {{u"ABCD", u"ABC"},
                 {u"国語", u"国"},
                 {u"A", u"A"},
                 {u"A国語", u"A国"},
                 {u"ｱｲｳｴ", u"ｱｲｳ"},
                 {u"", u""},
                 // A character outside the basic plane is one full-width character, never cut in half.
                 {u"A\U00020BB7", u"A\U00020BB7"},
                 {u"\U00020BB7田", u"\U00020BB7"},
                 {u"AB\U00020BB7", u"AB"}};
    for (const auto& c : clips) {
        EXPECT_EQ(ClipToThreeColumns(QString::fromUtf16(c.text)), QString::fromUtf16(c.clipped))
            << QString::fromUtf16(c.text).toStdString();
    }
    // The first character takes two UTF-16 units, so the string has length 5; counting columns by
    // characters gives 4 x 2 = 8.
    EXPECT_EQ(DisplayColumns(u"\U00020BB7田太郎"_qs), 8) << "four full-width characters";
}

TEST(DisplayTables, PicturePathsAndSameFiles) {
    tests::TempFolder program;
    // The override is global, so it is undone on the last line of the test. The checks in between
    // are EXPECTs, which do not return early and so cannot skip that line.
    platform::fs::overrideProgramFolder(program.path());
    const QString folder = program.path() + u'/';
    EXPECT_EQ(StuffImagePath(u"pic.png"_qs), folder + u"Image/Stuff/pic.png"_qs);
    EXPECT_EQ(MoralImagePath(u"m.png"_qs), folder + u"Image/Moral/m.png"_qs);
    EXPECT_EQ(StuffImagePath(QString()), folder + u"Image/Stuff/"_qs);
    EXPECT_EQ(StuffImagePath(u"/x/pic.png"_qs), u"/x/pic.png"_qs) << "a path stays";
    // Slashes around the folder name are not doubled in the result.
    EXPECT_EQ(ImageFolderPath(u"/Stuff/"_qs), folder + u"Image/Stuff/"_qs);

    // Both files hold the same text, so telling them apart shows that IsSameFile does not go by
    // content; the "/./" path shows that it does not go by spelling either.
    const QString a = program.write("a.txt", "x");
    const QString b = program.write("b.txt", "x");
    EXPECT_TRUE(IsSameFile(a, program.path() + u"/./a.txt"_qs));
    EXPECT_FALSE(IsSameFile(a, b));
    EXPECT_FALSE(IsSameFile(a, program.file("none")));
    platform::fs::overrideProgramFolder({});
}
