// The class list: which archives are classes, their order, the administrator's read folders with their limit and
// duplicates, and the special-subject teacher's own classes.

#include "accounts/AccountData.h"
#include "accounts/CDbClassList.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "store/StoreState.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/accounts/DamagedArchives.h"

#include <QDir>
#include <QFile>

using namespace accounts;
using tests::ClassOptions;

namespace {

const QString kDuplicateMessage =
    u"指定されたフォルダに重複しているクラスがありました。\n最初に読み込んだクラスのみ表示します。"_qs;
const QString kLimitMessage =
    u"フォルダ数が読み込める上限数を超えています。\n読み込み済みのフォルダからクラスを表示します。"_qs;

// The test framework builds a new fixture for each test, so m_list starts without remembered
// archives, messages or folder limit. Within one test it is kept, which is what the tests of
// repeated listings rely on.
class ClassListTest : public tests::AccountsTest {
protected:
    // "grade-class teacher" of each listed record.
    QStringList listed() {
        // Loads the list anew on every call. Some tests call this just for what a refresh brings
        // about, such as a message or newly noticed unreadable archives, and ignore the result.
        ClassRecords records;
        m_list.LoadClassList(records);
        QStringList out;
        for (const _stClassInfo* r : records) {
            out << u"%1-%2 %3"_qs.arg(r->grade).arg(r->className, r->teacherName);
        }
        return out;
    }
    ClassOptions classOf(int grade, const QString& name, const QString& teacher = u"担任 太郎"_qs) {
        ClassOptions s;
        s.grade = grade;
        s.className = name;
        s.teacher = teacher;
        return s;
    }
    // Creates the missing parent folders too, so a path like "b/Data_Talliard2019/old" gives a
    // data folder nested inside another one. The result has no trailing slash.
    QString dataFolderBelow(const QString& path) {
        const QString folder = adminRoot() + u'/' + path + u"/Data_Talliard2019"_qs;
        QDir().mkpath(folder);
        return folder;
    }
    void loginAsAdministrator() { common::GetConfig().setAdminMode(true); }

    CDbClassList m_list;
};

// Class names are ordered as text, not as numbers: within grade 3 the expected order is 1, 10, 2.
// The two extra archives, 5-1 and 6-1, must drop out without disturbing the rest.
TEST_F(ClassListTest, ListsByGradeThenClassNameAndSkipsWhatIsNoClass) {
    makeClass(classOf(3, u"2"_qs));
    makeClass(classOf(3, u"10"_qs));
    makeClass(classOf(1, u"1"_qs, u"一年 担任"_qs));
    makeClass(classOf(3, u"1"_qs));
    // An archive whose class list has no row, and a file that is no archive at all.
    QFile::copy(common::GetClassTemplateArchivePath(), dataFolder() + u"class5_1.zip"_qs);
    QFile junk(dataFolder() + u"class6_1.zip"_qs);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an archive");
    junk.close();

    // Compared with the count before the listing, not with zero, so documents the store already
    // holds do not matter.
    const int held = store::storeState().table.size();
    EXPECT_EQ(listed(),
              (QStringList{u"1-1 一年 担任"_qs, u"3-1 担任 太郎"_qs, u"3-10 担任 太郎"_qs, u"3-2 担任 太郎"_qs}));
    EXPECT_EQ(store::storeState().table.size(), held) << "the class lists read are not kept";

    ClassRecords records;
    m_list.LoadClassList(records);
    // The front record is 1-1, the lowest grade. ID 0 is the class teacher's row of the class
    // list.
    EXPECT_EQ(records.front()->archivePath, dataFolder() + u"class1_1.zip"_qs);
    EXPECT_EQ(records.front()->id, 0);
    EXPECT_EQ(records.front()->secretQuestionCode, 2);

    CDbClassList::OwnedRecords third;
    m_list.ScanGradeClasses(third, 3);
    // Of the four readable classes 1-1 falls away, which leaves 3-1, 3-2 and 3-10.
    EXPECT_EQ(third.size(), 3u);
}

TEST_F(ClassListTest, ArchivesThatCannotBeReadAreNamedOnceAndNotListed) {
    makeClass(classOf(3, u"1"_qs));
    const QString good = makeClass(classOf(3, u"2"_qs));
    QStringList damaged;
    // One archive for each kind of damage, named as a grade 4 class, so one that was wrongly
    // accepted could not hide among the grade 3 classes expected below.
    for (const tests::Damage damage : tests::kDamages) {
        const QString path = dataFolder() + u"class4_%1.zip"_qs.arg(tests::damageName(damage));
        ASSERT_TRUE(tests::WriteDamagedArchive(damage, good, path, m_program.file(tests::damageName(damage))))
            << tests::damageName(damage).toStdString();
        damaged << path;
    }
    // The damages come in the order of their table, while the list is expected to give the paths
    // sorted.
    damaged.sort();

    EXPECT_EQ(listed(), (QStringList{u"3-1 担任 太郎"_qs, u"3-2 担任 太郎"_qs}));
    // Asking for the unreadable archives does not use them up: the call after it still hands out
    // the full set. Taking them does.
    EXPECT_EQ(m_list.unreadableArchives(), damaged);
    EXPECT_EQ(m_list.TakeUntoldUnreadableArchives(), damaged);
    listed();
    EXPECT_TRUE(m_list.TakeUntoldUnreadableArchives().isEmpty()) << "each is handed out once";

    // Mended, then damaged again: told anew.
    const QString again = damaged.front();
    // The listing between the removal and the new damage matters: it lets the list see that the
    // archive is gone, so the same path counts as news when it turns up damaged again.
    ASSERT_TRUE(QFile::remove(again));
    listed();
    EXPECT_TRUE(m_list.TakeUntoldUnreadableArchives().isEmpty());
    ASSERT_TRUE(tests::WriteDamagedArchive(tests::Damage::Empty, good, again, m_program.file(u"again"_qs)));
    listed();
    EXPECT_EQ(m_list.TakeUntoldUnreadableArchives(), QStringList{again});
}

TEST_F(ClassListTest, TheTemplateAloneIsAnEmptyList) {
    // Makes sure the template really lies in the data folder; otherwise the empty list would prove
    // nothing.
    ASSERT_TRUE(QFile::exists(dataFolder() + u"ClassXMLTemp.zip"_qs));
    EXPECT_TRUE(listed().isEmpty());
}

// Six archives give four rows. 3-1 lies in the first and second folder and is taken from the
// first, 3-2 lies in the second and the nested one and is taken from the second. 4-2 and 5-1 occur
// once. The teacher's name shows which archive won.
TEST_F(ClassListTest, AdministratorSeesEachClassOnceAcrossReadFolders) {
    const QString first = dataFolderBelow(u"a"_qs);
    const QString second = dataFolderBelow(u"b"_qs);
    const QString nested = dataFolderBelow(u"b/Data_Talliard2019/old"_qs);
    makeClass(classOf(3, u"1"_qs, u"一人目"_qs), first);
    makeClass(classOf(3, u"1"_qs, u"二人目"_qs), second);
    makeClass(classOf(4, u"2"_qs, u"二人目"_qs), second);
    makeClass(classOf(3, u"2"_qs, u"二人目"_qs), second);
    makeClass(classOf(3, u"2"_qs, u"三人目"_qs), nested);
    makeClass(classOf(5, u"1"_qs, u"三人目"_qs), nested);

    loginAsAdministrator();
    // Passed with a trailing slash here and without one further down; the search must take both.
    ASSERT_TRUE(m_list.CollectReadDataFolders(adminRoot() + u'/'));
    // The order of the folders found decides which duplicate is shown, so it is checked as well.
    // The nested folder shows that the search goes on below a data folder.
    EXPECT_EQ(common::GetConfig().readDataFolders(), (QStringList{first, second, nested}));

    // The answer has to be ready before the listing that brings up the message.
    m_prompts.answerMessage();
    EXPECT_EQ(listed(), (QStringList{u"3-1 一人目"_qs, u"3-2 二人目"_qs, u"4-2 二人目"_qs, u"5-1 三人目"_qs}));
    ASSERT_EQ(m_prompts.messageTexts(), QStringList{kDuplicateMessage});
    EXPECT_EQ(m_prompts.messages()[0].icon, platform::ui::MessageIcon::Exclamation);

    // Told once per search, however often the list is refreshed.
    EXPECT_EQ(listed().size(), 4);
    EXPECT_EQ(m_prompts.messages().size(), 1u);
    // A new search makes the duplicates news again, so the next listing brings the second message.
    m_list.CollectReadDataFolders(adminRoot());
    m_prompts.answerMessage();
    listed();
    EXPECT_EQ(m_prompts.messages().size(), 2u);
}

TEST_F(ClassListTest, TheFolderLimitEndsTheSearchWithTheFoldersFoundSoFar) {
    // Visited in name order: the root, a, a's data folder, b; b's data folder would be the fifth.
    configure(4);
    const QString first = dataFolderBelow(u"a"_qs);
    const QString beyond = dataFolderBelow(u"b"_qs);
    makeClass(classOf(2, u"1"_qs), first);
    makeClass(classOf(6, u"1"_qs), beyond);

    loginAsAdministrator();
    // Reaching the limit is no failure as long as a data folder was found before it.
    EXPECT_TRUE(m_list.CollectReadDataFolders(adminRoot()));
    EXPECT_TRUE(m_list.folderLimitReached());
    EXPECT_EQ(common::GetConfig().readDataFolders(), QStringList{first});

    // The class 6-1 lies in the folder beyond the limit and must not appear.
    m_prompts.answerMessage();
    EXPECT_EQ(listed(), QStringList{u"2-1 担任 太郎"_qs});
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{kLimitMessage});
    listed();
    EXPECT_EQ(m_prompts.messages().size(), 1u) << "the limit is told with the next refresh only";

    // A search that finds nothing keeps the folders of the last one.
    configure(1);
    loginAsAdministrator();
    // With a limit of 1 the root alone is visited, so no data folder is found. The folder added by
    // hand here stands for the result of an earlier search and must survive.
    common::GetConfig().AddReadDataFolder(first);
    EXPECT_FALSE(m_list.CollectReadDataFolders(adminRoot()));
    EXPECT_EQ(common::GetConfig().readDataFolders(), QStringList{first});
    // An answer is kept ready for a message from this last listing, whose result is not checked.
    m_prompts.answerMessage();
    listed();
}

TEST_F(ClassListTest, SpecialSubjectTeacherSeesOnlyTheirClassesUnderTheirName) {
    const QString own = makeClass(classOf(3, u"1"_qs));
    makeClass(classOf(3, u"2"_qs));
    ClassRecords records;
    m_list.LoadClassList(records);
    ASSERT_EQ(records.size(), 2u);
    // The list is sorted, so the first record is 3-1. The teacher is assigned to that class and
    // not to 3-2.
    tests::RegisterAndAssign(u"音楽 花子"_qs, u"music1"_qs, 60, {records[0]});

    common::CConfig& config = common::GetConfig();
    config.setSpecialTeacherMode(true);
    config.SetSpecialTeacherName(u"音楽 花子"_qs);
    // The folders are collected in this mode too, before the list is loaded again.
    ASSERT_TRUE(m_list.CollectReadDataFolders(config.baseFolder()));
    m_list.LoadClassList(records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->archivePath, own);
    EXPECT_EQ(records[0]->teacherName, u"音楽 花子"_qs);
    // The class teacher's row of such a class has question code 2, as the first test shows. A 3
    // means that the record was filled from the special-subject teacher's row.
    EXPECT_EQ(records[0]->secretQuestionCode, 3);
}

TEST_F(ClassListTest, TheFirstClassOfAFolderIsReadFromTheArchiveFound) {
    // A taken-out copy: its stored path names the class of the data folder, which is not what is read.
    const QString takeOut = m_program.file(u"stick/Data_Talliard2019"_qs);
    const QString copy = makeClass(classOf(4, u"3"_qs, u"持出 先生"_qs), takeOut);
    // The same grade and class in the data folder, but with the default teacher, so the name read
    // back tells the two archives apart.
    makeClass(classOf(4, u"3"_qs));
    // class1_0 comes before class4_3 by name, so the search meets the damaged archive first.
    QFile junk(takeOut + u"/class1_0.zip"_qs);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("damaged");
    junk.close();

    // With no main menu, the damaged archive is reported and the search goes on to the next one.
    closeMainMenu();
    m_prompts.answerMessage();
    _stClassInfo found;
    ASSERT_TRUE(ReadFirstClassInFolder(takeOut, found));
    EXPECT_EQ(m_prompts.messageTexts(),
              QStringList{u"クラスXMLが読み取れません。\nデータが破損しているか，ファイルが見つかりません。"_qs});
    EXPECT_EQ(m_prompts.messages()[0].icon, platform::ui::MessageIcon::Stop);
    EXPECT_EQ(found.archivePath, copy);
    EXPECT_EQ(found.teacherName, u"持出 先生"_qs);

    // While a class is open a damaged archive ends the search.
    m_menu = std::make_unique<TestMenu>();
    m_prompts.answerMessage();
    // The same folder with the same archives now gives false and another message, because a main
    // menu exists.
    EXPECT_FALSE(ReadFirstClassInFolder(takeOut, found));
    EXPECT_EQ(m_prompts.messageTexts().last(), u"XMLが存在しませんでした。"_qs);
    EXPECT_FALSE(ReadFirstClassInFolder(m_program.file(u"nowhere"_qs), found));
}

TEST_F(ClassListTest, AnAdministratorIsRegisteredOnceTheAccountIsWritten) {
    EXPECT_FALSE(HasAdminAccount(common::GetConfigArchivePath()));
    _stClassInfo admin;
    admin.teacherName = u"admin"_qs;
    admin.password = u"secret12"_qs;
    // The account is written into the configuration archive named by the record, the same one that
    // is asked before and after.
    admin.archivePath = common::GetConfigArchivePath();
    ASSERT_TRUE(WriteAdminAccountItem(admin, kAccountRegister));
    EXPECT_TRUE(HasAdminAccount(common::GetConfigArchivePath()));
}

}  // namespace
