// The administrator's and the special-subject teachers' accounts, the subjects they are given and released, and the
// teachers' own files in the class archives.

#include "accounts/AccountData.h"
#include "accounts/AccountLogin.h"
#include "accounts/CDbClassList.h"
#include "accounts/ClassArchiveCheck.h"
#include "accounts/SubjectTeachers.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SecretChecks.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "platform/archive/ArchiveCommands.h"
#include "platform/crypto/SecretHash.h"
#include "platform/xml/XPathText.h"
#include "store/ClassXml.h"
#include "store/MiniClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/SaveXmlChecked.h"
#include "store/StoreFaults.h"
#include "store/StoreMessages.h"
#include "store/StoreState.h"
#include "store/XmlTableCursor.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/support/OtherProgramCopy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

using namespace accounts;

namespace {

// Several tests hand subject 60 to this teacher. The name is the key by which the teacher's row in
// a class list and their account are found, so a test that renames the teacher has to look under
// the new name afterwards.
const QString kMusicTeacher = u"音楽 花子"_qs;

// Sets up two classes in the data folder, lets the tests change teachers and subjects through the
// account functions, and then checks what the class archives hold. The store keeps loaded
// documents between calls, so a test that must see the saved state first calls resetStoreState;
// without that, a read may only show what is still in memory.
class AccountDataTest : public tests::AccountsTest {
protected:
    // The order matters: the base class prepares the data folder that makeClass writes into, and
    // both archives must exist before the list is loaded. The size is asserted because the tests
    // index m_classes without checking; a fatal failure here keeps the test body from running.
    void SetUp() override {
        AccountsTest::SetUp();
        tests::ClassOptions second;
        second.className = u"2"_qs;
        m_first = makeClass();
        m_second = makeClass(second);
        m_list.LoadClassList(m_classes);
        ASSERT_EQ(m_classes.size(), 2u);
    }

    // "ID:codes" of every row of the class list, in document order.
    QStringList classRows(const QString& archive) {
        // The second argument of ReadSubjectCodesOfRow keeps the companion codes, so a row with 国語
        // reads "1:10,15" and not "1:10". Codes stay in stored order, which lets a test see that a
        // returned subject is appended to the row and not sorted in.
        store::XmlTableCursor rows;
        EXPECT_TRUE(classdata::OpenDocument(rows, archive, u"mini_class.xml"_qs));
        EXPECT_TRUE(rows.Select(u"クラス情報"_qs, {}, true));
        QStringList out;
        for (; rows.HasRow(); rows.MoveNext()) {
            QStringList codes;
            for (const int code : ReadSubjectCodesOfRow(rows, true)) {
                codes << QString::number(code);
            }
            out << rows.GetStringAt(store::miniclass::kIdAt) + u':' + codes.join(u',');
        }
        return out;
    }
    // A field of the teacher's row in the class list.
    QString teacherField(const QString& archive, const QString& teacher, const QString& field) {
        // A missing row gives "(none)" and not an empty string, so a test can tell a teacher who
        // is not in the class from one whose field is empty.
        store::XmlTableCursor rows;
        EXPECT_TRUE(classdata::OpenDocument(rows, archive, u"mini_class.xml"_qs));
        EXPECT_TRUE(rows.Select(u"クラス情報"_qs, SpecialTeacherRows(teacher)));
        return rows.HasRow() ? rows.GetString(field) : u"(none)"_qs;
    }
    // The 教科コード of a table's rows in a document of the archive.
    std::multiset<int> subjectsIn(const QString& archive, const QString& xml, const QString& table) {
        // A multiset keeps duplicates, so rows copied twice show up as extra entries. A document
        // that cannot be opened gives an empty set without failing the test.
        store::XmlTableCursor rows;
        std::multiset<int> codes;
        if (classdata::OpenDocument(rows, archive, xml) && rows.Select(table)) {
            for (; rows.HasRow(); rows.MoveNext()) {
                codes.insert(rows.GetInt(u"教科コード"_qs));
            }
        }
        return codes;
    }
    int rowCount(const QString& archive, const QString& xml, const QString& table) {
        // Zero covers a document that cannot be opened, a failed selection and an empty table
        // alike, so a test that needs to know whether the file still exists has to check that
        // separately.
        store::XmlTableCursor rows;
        return classdata::OpenDocument(rows, archive, xml) && rows.Select(table, {}, true) && rows.HasRow()
                   ? rows.GetRowCount()
                   : 0;
    }
    _stClassInfo account(const QString& name, const QString& password) {
        _stClassInfo a;
        a.teacherName = name;
        a.password = password;
        a.secretQuestionCode = 3;
        a.secretAnswer = u"ぽち"_qs;
        a.archivePath = common::GetConfigArchivePath();
        return a;
    }
    // The store is emptied before the mode and name change, so that no document loaded for the
    // class teacher is reused. Both settings must be in place before Reload, because what
    // "class.xml" shows and where its saves go depends on them. ASSERT_TRUE leaves only this
    // helper: after a failed reload the calling test still runs on.
    void loginAsSpecialTeacher(const QString& teacher, const QString& archive) {
        store::resetStoreState();
        common::CConfig& config = common::GetConfig();
        config.setSpecialTeacherMode(true);
        config.SetSpecialTeacherName(teacher);
        m_context = std::make_unique<classcontext::CClassContext>();
        m_context->SetArchivePath(archive);
        ASSERT_TRUE(m_context->Reload(false));
    }
    // Undoes loginAsSpecialTeacher and also ends a class teacher's session. The mode and name live
    // in the shared configuration, so without this step later reads of "class.xml" in the same
    // test would still be the special-subject teacher's view.
    void backToTheLoginScreen() {
        m_context.reset();
        store::resetStoreState();
        common::GetConfig().setSpecialTeacherMode(false);
        common::GetConfig().SetSpecialTeacherName({});
    }
    // Needs an open m_context, that is, a login earlier in the test; the pointer is used
    // unchecked.
    QStringList unitCodes() const {
        QStringList codes;
        for (const auto& unit : m_context->units().AllUnits()) {
            codes << unit->unitCode;
        }
        return codes;
    }

    QString m_first;
    QString m_second;
    CDbClassList m_list;
    // The tests rely on the order: index 0 is the class in m_first and index 1 the one in
    // m_second.
    ClassRecords m_classes;
    std::unique_ptr<classcontext::CClassContext> m_context;
};

// Registration stores the whole account at once; afterwards name, password and secret question
// with its answer are each written by a call of their own.
TEST_F(AccountDataTest, TheAdministratorsAccountIsWrittenItemByItem) {
    const QString config = common::GetConfigArchivePath();
    _stClassInfo admin = account(u"管理者"_qs, u"secret12"_qs);
    ASSERT_TRUE(WriteAdminAccountItem(admin, kAccountRegister));
    EXPECT_TRUE(classdata::CheckAdminPassword(config, u"secret12"_qs));
    EXPECT_TRUE(classdata::CheckAdminSecretAnswer(config, u"ぽち"_qs));
    // CheckAdminPassword alone would not tell how the password is kept, so the stored text itself
    // is checked to be a hash.
    EXPECT_TRUE(platform::crypto::isSecretHash(
        *classdata::ReadXmlValue(u"管理者情報"_qs, u"パスワード"_qs, {}, config, u"ConfigXML.xml"_qs)));

    // One record carries all the new values, and the item code passed in the loop picks the part
    // to write.
    admin.teacherName = u"教頭"_qs;
    admin.password = u"other#1"_qs;
    admin.secretQuestionCode = 5;
    admin.secretAnswer = u"二年"_qs;
    for (const int item : {kAccountName, kAccountPassword, kAccountSecret}) {
        ASSERT_TRUE(WriteAdminAccountItem(admin, item)) << item;
    }
    // Drops the loaded configuration document, so the checks below read what was really saved.
    store::resetStoreState();
    EXPECT_EQ(*classdata::ReadXmlValue(u"管理者情報"_qs, u"氏名"_qs, {}, config, u"ConfigXML.xml"_qs), u"教頭"_qs);
    EXPECT_TRUE(classdata::CheckAdminPassword(config, u"other#1"_qs));
    EXPECT_FALSE(classdata::CheckAdminPassword(config, u"secret12"_qs));
    EXPECT_EQ(classdata::ReadAdminSecretQuestion(config), 5);
    EXPECT_TRUE(classdata::CheckAdminSecretAnswer(config, u"二年"_qs));
}

// Giving away 10 also moves 15. The class starts with 10, 20, 30, 40, 60, 70 and 80 plus the
// companions 15 and 35, so row 0 keeps 20,30,35,40,60,70,80 and the new row 1 holds 10,15.
TEST_F(AccountDataTest, AssigningASubjectMovesItWithItsCompanionAndMakesTheTeachersFile) {
    tests::RegisterAndAssign(u"国語 先生"_qs, u"kokugo1"_qs, 10, m_classes);
    for (const QString& archive : {m_first, m_second}) {
        EXPECT_EQ(classRows(archive), (QStringList{u"0:20,30,35,40,60,70,80"_qs, u"1:10,15"_qs}));
    }
    EXPECT_TRUE(platform::crypto::isSecretHash(teacherField(m_first, u"国語 先生"_qs, u"パスワード"_qs)));
    // The class list stores the archive's path relative to the program folder, not the absolute
    // path that m_first holds.
    EXPECT_EQ(teacherField(m_first, u"国語 先生"_qs, u"クラスDBパス"_qs), u".\\Data_Talliard2019\\class3_1.zip"_qs);

    // The teacher's own file: a new class's state, the record levels and the rows of their subjects.
    const QString file = u"class_s_1.xml"_qs;
    EXPECT_EQ(rowCount(m_first, file, u"アプリケーション状態"_qs), 1);
    EXPECT_GT(rowCount(m_first, file, u"指導要録評価段階"_qs), 0);
    // The template class has two tests of 国語, one for each of terms 1 and 2, so exactly two rows
    // with code 10 are expected and none of the other subjects.
    EXPECT_EQ(subjectsIn(m_first, file, u"テスト設定"_qs), (std::multiset<int>{10, 10}));
    EXPECT_EQ(subjectsIn(m_first, file, u"単元情報"_qs), (std::multiset<int>{10, 10}));

    // A second subject goes into the same row; the first is not copied again.
    ASSERT_TRUE(AssignSubjectToTeacher(u"国語 先生"_qs, {m_classes[0]}, 30));
    // The assignment alone does not fill the teacher's file; this call brings the rows of the
    // newly given subject into it. It has to cope with a file that already exists: copying 10
    // again would give four entries of 10 below.
    ASSERT_TRUE(PrepareSpecialSubjectFiles({m_classes[0]}, u"国語 先生"_qs));
    EXPECT_EQ(classRows(m_first), (QStringList{u"0:20,40,60,70,80"_qs, u"1:10,15,30,35"_qs}));
    EXPECT_EQ(subjectsIn(m_first, file, u"テスト設定"_qs), (std::multiset<int>{10, 10, 30}));
    EXPECT_EQ(subjectsIn(m_first, file, u"単元情報"_qs), (std::multiset<int>{10, 10, 30, 30}));

    // The lists shown leave the companions out.
    TeacherAssignments assignments;
    // The result maps teacher to subject to classes. Subject 10 was given in both classes and 30
    // only in the first, so the two class lists differ in length.
    LoadTeacherAssignments(assignments, m_classes);
    ASSERT_EQ(assignments.size(), 1u);
    const auto& subjects = assignments[u"国語 先生"_qs];
    ASSERT_EQ(subjects.size(), 2u);
    EXPECT_EQ(subjects.at(10), m_classes);
    EXPECT_EQ(subjects.at(30), ClassRecords{m_classes[0]});
    // With false as the last argument the companions are left out, so the stored 10,15,30,35 of
    // row 1 is returned as 10 and 30.
    EXPECT_EQ(GetAssignedSubjectCodes(m_first, 1, false), (std::vector<int>{10, 30}));

    std::map<int, QString> names;
    ASSERT_TRUE(LoadSubjectNames(names));
    EXPECT_EQ(names.at(10), u"国語"_qs);
    // Companion codes have no entry of their own among the subject names, so code that looks up
    // names must not expect one for every stored code.
    EXPECT_FALSE(names.contains(15));
    EXPECT_FALSE(names.contains(35));
}

// The class teacher saves 国語's tests on another computer while the administrator hands 国語 on: the hand-over,
// which builds the teacher's file from the class as it read it, is refused, the tests stay the class's as saved, and
// the next hand-over takes them into the teacher's file.
TEST_F(AccountDataTest, AHandOverFromAClassAnotherCopySavedMeanwhileIsRefused) {
    const QString teacher = u"国語 先生"_qs;
    const QString japaneseTests = u"//R_テスト設定[@教科コード=\"10\"]"_qs;
    // No classes are passed, so only the account is registered, and the class list recorded on the
    // next line is still the one from before any hand-over.
    ASSERT_TRUE(WriteSpecialTeacherItem(account(teacher, u"kokugo1"_qs), {}, kAccountRegister, {}));
    const QStringList classListBefore = classRows(m_first);
    ASSERT_TRUE(AssignSubjectToTeacher(teacher, {m_classes[0]}, 10));
    // The other copy's save falls between the assignment and the preparation, when this program
    // has already read the class. Resetting the store inside the lambda makes that copy start from
    // the archive and not from documents loaded here. SaveXML returns 0 on success, and the lambda
    // returns 0 only if both the update and the save worked.
    ASSERT_EQ(tests::inOtherProgramCopy([&] {
                  store::resetStoreState();
                  return store::MyXmlRWApp::Update(false, m_first, u"class.xml"_qs, japaneseTests, u"教科名"_qs,
                                                   u"先生の国語"_qs) &&
                                 store::MyXmlRWApp::SaveXML(m_first, u"class.xml"_qs) == 0
                             ? 0
                             : 1;
              }),
              0);
    EXPECT_FALSE(PrepareSpecialSubjectFiles({m_classes[0]}, teacher));
    EXPECT_TRUE(readEntry(m_first, u"class.xml"_qs).contains(u"<教科名>先生の国語</教科名>"_qs));
    // Without the reset, the class list would be judged by what is loaded. Read from the archive,
    // it shows that the refused hand-over left no subject moved to a teacher without a file.
    store::resetStoreState();
    EXPECT_EQ(classRows(m_first), classListBefore);

    // The refused attempt left nothing in the archive, so both steps are repeated from the start,
    // now on a fresh read that includes the other copy's tests.
    ASSERT_TRUE(AssignSubjectToTeacher(teacher, {m_classes[0]}, 10));
    ASSERT_TRUE(PrepareSpecialSubjectFiles({m_classes[0]}, teacher));
    EXPECT_EQ(subjectsIn(m_first, u"class_s_1.xml"_qs, u"テスト設定"_qs), (std::multiset<int>{10, 10}));
    // The other copy's update matched both tests of 国語, so the new name must appear twice in the
    // teacher's file; once would mean that a row came from an older read.
    EXPECT_EQ(readEntry(m_first, u"class_s_1.xml"_qs).count(u"<教科名>先生の国語</教科名>"_qs), 2);
}

// The teachers get IDs 1 and 2. Releasing 70, the first one's only subject, removes row 1, while
// the second teacher keeps ID 2 and so their own file name.
TEST_F(AccountDataTest, ReleasingTheLastSubjectDeletesTheRowAndEmptiesTheFile) {
    tests::RegisterAndAssign(u"一人目"_qs, u"one1"_qs, 70, {m_classes[0]});
    tests::RegisterAndAssign(u"二人目"_qs, u"two2"_qs, 80, {m_classes[0]});
    ASSERT_TRUE(ReleaseSubjectFromTeacher(70, u"一人目"_qs, *m_classes[0]));
    EXPECT_EQ(classRows(m_first), (QStringList{u"0:10,15,20,30,35,40,60,70"_qs, u"2:80"_qs}));
    for (const QString& table : {u"テスト設定"_qs, u"単元情報"_qs, u"アプリケーション状態"_qs}) {
        EXPECT_EQ(rowCount(m_first, u"class_s_1.xml"_qs, table), 0) << table.toStdString();
    }
    // The table element is still there although its rows are gone, which separates an emptied file
    // from a deleted one; the row counts above would be 0 in both cases.
    EXPECT_TRUE(readEntry(m_first, u"class_s_1.xml"_qs).contains(u"<T_テスト設定"_qs)) << "the file stays";

    // The next teacher of a class with rows 0 and 2 gets 3.
    tests::RegisterAndAssign(u"三人目"_qs, u"three3"_qs, 20, {m_classes[0]});
    // The freed ID 1 is not reused while a higher one is in use: the new ID follows the highest
    // row, here 2, and so becomes 3.
    EXPECT_EQ(classRows(m_first), (QStringList{u"0:10,15,30,35,40,60,70"_qs, u"2:80"_qs, u"3:20"_qs}));

    // Deleting a teacher releases everything they have, then the account.
    TeacherAssignments assignments;
    // The assignments have to be read before the release, since the release is told through them
    // which subjects in which classes to take back.
    LoadTeacherAssignments(assignments, m_classes);
    ASSERT_TRUE(ReleaseAllSubjectsOfTeacher(u"二人目"_qs, assignments[u"二人目"_qs]));
    ASSERT_TRUE(DeleteSpecialTeacherAccount(u"二人目"_qs));
    EXPECT_EQ(classRows(m_first), (QStringList{u"0:10,15,30,35,40,60,70,80"_qs, u"3:20"_qs}));
    std::set<QString> names;
    ASSERT_TRUE(ReadSpecialTeacherNames(names));
    // The first teacher has no subject left but keeps the account: releasing subjects does not
    // remove it, only the explicit deletion does.
    EXPECT_EQ(names, (std::set<QString>{u"一人目"_qs, u"三人目"_qs}));
}

// Follows one unit name through the whole cycle: the teacher changes it under their own login, the
// class teacher sees it, and the release moves it from the teacher's file to the class document.
TEST_F(AccountDataTest, TheTeachersWorkLivesInTheirFileAndComesBackOnRelease) {
    tests::RegisterAndAssign(kMusicTeacher, u"music1"_qs, 60, {m_classes[0]});

    // The teacher works on their own subject only; their saves go into their file.
    loginAsSpecialTeacher(kMusicTeacher, m_first);
    EXPECT_EQ(m_context->assignedSubjects(), std::set<int>{60});
    EXPECT_EQ(unitCodes(), QStringList{u"U60-1"_qs});
    // The lock depends on who is logged in: the unit is open to its special-subject teacher and,
    // further down, locked for the class teacher while the subject is given away.
    EXPECT_FALSE(m_context->units().FindUnit(u"U60-1"_qs)->scoreLocked);
    store::XmlTableCursor units;
    // The teacher's session opens and saves under the name "class.xml", yet the changes land in
    // "class_s_1.xml". The two checks on the archive's own text prove this redirection; a read
    // through the store could not, as it would show the teacher's view.
    ASSERT_TRUE(classdata::OpenDocument(units, m_first, u"class.xml"_qs));
    ASSERT_TRUE(units.Update(u"単元名"_qs, u"合奏しよう"_qs, u"単元情報"_qs, u"[@単元コード=\"U60-1\"]"_qs));
    ASSERT_TRUE(store::SaveXmlChecked(m_first, u"class.xml"_qs));
    EXPECT_TRUE(readEntry(m_first, u"class_s_1.xml"_qs).contains(u"合奏しよう"_qs));
    EXPECT_FALSE(readEntry(m_first, u"class.xml"_qs).contains(u"合奏しよう"_qs));
    backToTheLoginScreen();

    // The class teacher sees the teacher's work; on release it moves into the class's own document.
    m_context = std::make_unique<classcontext::CClassContext>();
    m_context->SetArchivePath(m_first);
    ASSERT_TRUE(m_context->Reload(false));
    EXPECT_EQ(m_context->units().FindUnit(u"U60-1"_qs)->unitName, u"合奏しよう"_qs);
    EXPECT_TRUE(m_context->units().FindUnit(u"U60-1"_qs)->scoreLocked);
    backToTheLoginScreen();
    ASSERT_TRUE(ReleaseSubjectsFromTeacher({60}, kMusicTeacher, *m_classes[0]));
    EXPECT_TRUE(readEntry(m_first, u"class.xml"_qs).contains(u"合奏しよう"_qs));
    EXPECT_FALSE(readEntry(m_first, u"class_s_1.xml"_qs).contains(u"合奏しよう"_qs));
    // After the release the teacher's document must not stay loaded in the store either, or a
    // later access could use rows that have since moved to the class.
    EXPECT_FALSE(store::storeState().table.find(m_first, u"class_s_1.xml"_qs));
}

// The 評定 thresholds are the class's: a teacher given a subject grades by those the class keeps, not by the master's
// defaults the class has changed since it was made.
TEST_F(AccountDataTest, ATeachersFileTakesTheClasssGradeThresholds) {
    const QString table = u"指導要録評価段階"_qs;
    // Joins the fields of each row in document order, so one comparison covers the values, the
    // number of rows and their order.
    const auto levels = [&](const QString& xml) {
        store::XmlTableCursor rows;
        QStringList out;
        EXPECT_TRUE(classdata::OpenDocument(rows, m_first, xml));
        EXPECT_TRUE(rows.Select(table));
        for (; rows.HasRow(); rows.MoveNext()) {
            QStringList fields;
            for (const QString& field : {u"評価段階"_qs, u"評定5最小値"_qs, u"評定4最小値"_qs, u"評定3最小値"_qs,
                                         u"評定2最小値"_qs, u"選択フラグ"_qs}) {
                fields << rows.GetString(field);
            }
            out << fields.join(u',');
        }
        return out;
    };
    {
        store::XmlTableCursor classXml;
        ASSERT_TRUE(classdata::OpenDocument(classXml, m_first, u"class.xml"_qs));
        // One value is changed in each of the two rows, 2.7 for five levels and 1.5 for three, so
        // a teacher's file built from the defaults would differ from the class in both.
        ASSERT_TRUE(classXml.Update(u"評定3最小値"_qs, u"2.7"_qs, table, u"[@評価段階=\"5\"]"_qs));
        ASSERT_TRUE(classXml.Update(u"評定2最小値"_qs, u"1.5"_qs, table, u"[@評価段階=\"3\"]"_qs));
        ASSERT_TRUE(store::SaveXmlChecked(m_first, u"class.xml"_qs));
    }
    const QStringList classLevels = levels(u"class.xml"_qs);
    ASSERT_EQ(classLevels.size(), 2);
    // Makes sure that the changed value is really in the list being compared against; otherwise
    // two tables of defaults could match and prove nothing.
    ASSERT_TRUE(classLevels.join(u' ').contains(u"2.7"_qs));

    tests::RegisterAndAssign(kMusicTeacher, u"music1"_qs, 60, {m_classes[0]});
    EXPECT_EQ(levels(u"class_s_1.xml"_qs), classLevels);
    loginAsSpecialTeacher(kMusicTeacher, m_first);
    EXPECT_EQ(levels(u"class.xml"_qs), classLevels) << "the teacher's view of the class";
    backToTheLoginScreen();
}

// Rows that belong to no single subject: the class's own, of which a teacher given a subject gets a copy, and the
// teacher's own. The class teacher sees each once, the class's with the class's changes, login after login, and
// the teacher's stay with the class when the teacher leaves, also when the next teacher is given the same ID.
TEST_F(AccountDataTest, RowsOfNoSingleSubjectStayOnceThroughATeachersComingAndGoing) {
    // Subject code -1 marks a row of no single subject. Test code and subject are passed twice
    // because the queries match them as attributes, while the full marks are read from child
    // elements. The save and reset put the row in the archive and make the next step read it from
    // there.
    const auto insertTest = [&](const QString& xml, const QString& code, const QString& marks) {
        ASSERT_TRUE(
            store::MyXmlRWApp::Insert(false, m_first, xml, u"//クラス/T_テスト設定"_qs, u"R_テスト設定"_qs,
                                      {{u"テストコード"_qs, code}, {u"教科コード"_qs, u"-1"_qs}, {u"満点"_qs, marks}},
                                      {{u"テストコード"_qs, code}, {u"教科コード"_qs, u"-1"_qs}}));
        ASSERT_EQ(store::MyXmlRWApp::SaveXML(m_first, xml), 0);
        store::resetStoreState();
    };
    // The full marks of the class teacher's rows of no single subject, by test code; then a logout.
    const auto classTeachersTests = [&] {
        // More than a read: loading "class.xml" brings in the teachers' rows, and the save below
        // writes the combined document back. Each call is thus a complete session, and a row
        // adopted by mistake in one session would show up twice in the next.
        platform::xml::NodeList rows;
        EXPECT_TRUE(store::MyXmlRWApp::LoadXML(
            m_first, u"class.xml"_qs, u"//クラス/T_テスト設定/R_テスト設定[@教科コード=\"-1\"]"_qs, true, rows));
        QStringList tests;
        for (const auto& row : rows) {
            QString code;
            QString marks;
            for (auto child = row.firstChild(); child; child = child.nextSibling()) {
                if (child.nameIs(u"テストコード"_qs)) {
                    code = child.text();
                } else if (child.nameIs(u"満点"_qs)) {
                    marks = child.text();
                }
            }
            tests << code + u'=' + marks;
        }
        // Sorted because only the set of rows and their marks matters here, not the order in which
        // the two documents are combined.
        tests.sort();
        EXPECT_EQ(store::MyXmlRWApp::SaveXML(m_first, u"class.xml"_qs), 0);
        store::resetStoreState();
        return tests;
    };

    insertTest(u"class.xml"_qs, u"T-1"_qs, u"10"_qs);
    tests::RegisterAndAssign(kMusicTeacher, u"music1"_qs, 60, {m_classes[0]});
    EXPECT_EQ(subjectsIn(m_first, u"class_s_1.xml"_qs, u"テスト設定"_qs).count(-1), 1u) << "the class's copy";
    store::resetStoreState();
    insertTest(u"class_s_1.xml"_qs, u"M-1"_qs, u"5"_qs);
    // The teacher's copy of T-1 still says 10 when the class's row becomes 12, so the two now
    // disagree and the class's value must win. This update is not saved here; it stays in the
    // loaded document until the first round below saves it.
    ASSERT_TRUE(store::MyXmlRWApp::Update(false, m_first, u"class.xml"_qs, u"//R_テスト設定[@テストコード=\"T-1\"]"_qs,
                                          u"満点"_qs, u"12"_qs));
    // The first round combines and saves; the later ones start from that result, which is where
    // doubled rows or the old value 10 would appear.
    for (int round = 1; round <= 3; ++round) {
        EXPECT_EQ(classTeachersTests(), (QStringList{u"M-1=5"_qs, u"T-1=12"_qs})) << "round " << round;
    }

    ASSERT_TRUE(ReleaseSubjectsFromTeacher({60}, kMusicTeacher, *m_classes[0]));
    store::resetStoreState();
    EXPECT_EQ(classTeachersTests(), (QStringList{u"M-1=5"_qs, u"T-1=12"_qs}));
    tests::RegisterAndAssign(u"図工 先生"_qs, u"zukou1"_qs, 70, {m_classes[0]});
    // With the only teacher gone, the next one gets ID 1 again and with it the same file name. M-1
    // came from the former holder of that ID, so it must be neither dropped nor doubled on their
    // account.
    ASSERT_EQ(store::MyXmlRWApp::getSpecialID(m_first, u"図工 先生"_qs), 1);
    store::resetStoreState();
    for (int round = 1; round <= 2; ++round) {
        EXPECT_EQ(classTeachersTests(), (QStringList{u"M-1=5"_qs, u"T-1=12"_qs})) << "round " << round;
    }
}

// A release whose save fails leaves the class's documents loaded as its archive holds them: the teacher's rows that
// the class document holds as copies stay copies, so that no later save of the class adopts them while the teacher
// still has the subject.
TEST_F(AccountDataTest, AReleaseThatCannotBeSavedLeavesTheClassAsItsArchiveHoldsIt) {
    tests::RegisterAndAssign(kMusicTeacher, u"music1"_qs, 60, {m_classes[0]});
    // A test of the teacher's own of no single subject; the class teacher's login and save keep a copy of it.
    ASSERT_TRUE(store::MyXmlRWApp::Insert(false, m_first, u"class_s_1.xml"_qs, u"//クラス/T_テスト設定"_qs,
                                          u"R_テスト設定"_qs,
                                          {{u"テストコード"_qs, u"M-1"_qs}, {u"教科コード"_qs, u"-1"_qs}},
                                          {{u"テストコード"_qs, u"M-1"_qs}, {u"教科コード"_qs, u"-1"_qs}}));
    ASSERT_EQ(store::MyXmlRWApp::SaveXML(m_first, u"class_s_1.xml"_qs), 0);
    store::resetStoreState();
    // Loading and saving as the class teacher puts a copy of M-1 into "class.xml", marked with the
    // attribute kCopiedFromField. That mark is what separates a copy from a row the class owns.
    ASSERT_TRUE(store::MyXmlRWApp::LoadXML(m_first, u"class.xml"_qs));
    ASSERT_EQ(store::MyXmlRWApp::SaveXML(m_first, u"class.xml"_qs), 0);
    store::resetStoreState();
    const auto copies = [&] {
        platform::xml::NodeList rows;
        EXPECT_TRUE(store::MyXmlRWApp::LoadXML(
            m_first, u"class.xml"_qs,
            u"//クラス/T_テスト設定/R_テスト設定[@"_qs + store::classxml::kCopiedFromField + u"]"_qs, true, rows));
        return rows.length();
    };
    // The starting point has to be exactly one marked copy, or the comparison after the failed
    // release would say nothing.
    ASSERT_EQ(copies(), 1);

    {
        // Makes each save to the first class's archive fail while the object lives. The block ends
        // the fault straight after the release, so the reads that follow work normally.
        const store::ScopedStoreFault fault([&](const store::StoreWriteCall& call) {
            return call.write == store::StoreWrite::Save && call.archive == m_first;
        });
        EXPECT_FALSE(ReleaseSubjectsFromTeacher({60}, kMusicTeacher, *m_classes[0]));
    }
    // Counted before the reset, while the documents the failed release worked on are still loaded.
    // Resetting first would compare the archive with itself.
    const auto loaded = copies();
    store::resetStoreState();
    EXPECT_EQ(loaded, copies()) << "the loaded class document and the archive tell the same story";
    // Equal counts are not enough, since 0 and 0 would also match; the copy and its mark must
    // still be there.
    EXPECT_EQ(loaded, 1);
}

TEST_F(AccountDataTest, ATeachersNewNameAndSecretsGoIntoEveryClass) {
    tests::RegisterAndAssign(kMusicTeacher, u"music1"_qs, 60, m_classes);
    common::CConfig& config = common::GetConfig();
    // The teacher makes the changes while logged in, so the rename also has to update the name in
    // the running configuration.
    config.setSpecialTeacherMode(true);
    config.SetSpecialTeacherName(kMusicTeacher);

    _stClassInfo changed = account(u"合唱 花子"_qs, u"sing#2"_qs);
    changed.secretQuestionCode = 6;
    changed.secretAnswer = u"音楽室"_qs;
    // The last argument is the name the account has at the moment of the call: the old one for the
    // rename, the new one for the two calls after it.
    ASSERT_TRUE(WriteSpecialTeacherItem(changed, m_classes, kAccountName, kMusicTeacher));
    EXPECT_EQ(config.specialTeacherName(), u"合唱 花子"_qs) << "the teacher goes on under the new name";
    ASSERT_TRUE(WriteSpecialTeacherItem(changed, m_classes, kAccountPassword, u"合唱 花子"_qs));
    ASSERT_TRUE(WriteSpecialTeacherItem(changed, m_classes, kAccountSecret, u"合唱 花子"_qs));
    store::resetStoreState();

    const QString configArchive = common::GetConfigArchivePath();
    EXPECT_TRUE(classdata::CheckSpecialTeacherPassword(u"合唱 花子"_qs, configArchive, u"sing#2"_qs));
    EXPECT_TRUE(classdata::CheckSpecialTeacherSecretAnswer(u"合唱 花子"_qs, configArchive, u"音楽室"_qs));
    EXPECT_EQ(classdata::ReadSpecialTeacherSecretQuestion(u"合唱 花子"_qs, configArchive), 6);
    for (const QString& archive : {m_first, m_second}) {
        EXPECT_EQ(teacherField(archive, kMusicTeacher, u"ID"_qs), u"(none)"_qs);
        // Hashes cannot be compared with the plain text, so the stored value is checked with
        // verifySecret, in each class as well as in the account above.
        EXPECT_EQ(
            platform::crypto::verifySecret(u"sing#2"_qs, teacherField(archive, u"合唱 花子"_qs, u"パスワード"_qs)),
            platform::crypto::SecretMatch::Yes);
        EXPECT_EQ(teacherField(archive, u"合唱 花子"_qs, u"秘密の質問コード"_qs), u"6"_qs);
    }
    // A fresh list, built while the special-subject mode is on, must find both classes under the
    // new name; a class whose row kept the old one would be missing.
    CDbClassList theirs;
    ClassRecords listed;
    ASSERT_TRUE(theirs.CollectReadDataFolders(config.baseFolder()));
    theirs.LoadClassList(listed);
    EXPECT_EQ(listed.size(), 2u);
}

TEST_F(AccountDataTest, ARenameThatCannotBeSavedEverywhereIsTakenBack) {
    tests::RegisterAndAssign(kMusicTeacher, u"music1"_qs, 60, m_classes);
    // Somebody else changes the second class's list after this program read it.
    ASSERT_TRUE(store::MyXmlRWApp::LoadXML(m_second, u"mini_class.xml"_qs));
    const QString folder = m_program.file(u"other"_qs);
    QDir().mkpath(folder);
    const QString password = common::GetConfig().archivePassword();
    ASSERT_TRUE(platform::archive::RunArchiver(u"mini_class.xml"_qs, false, m_second, folder, std::nullopt, password));
    QFile extracted(folder + u"/mini_class.xml"_qs);
    ASSERT_TRUE(extracted.open(QIODevice::ReadWrite));
    // The content stays the same; only the entry's modification time moves. Sixty seconds is well
    // beyond the two-second steps of classic ZIP times, so the difference survives packing. Qt can
    // set the time only on an open file, hence the close afterwards and before archiving.
    ASSERT_TRUE(extracted.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    extracted.close();
    ASSERT_TRUE(platform::archive::RunArchiver(u"mini_class.xml"_qs, true, m_second, folder, std::nullopt, password));

    // The answer has to be queued before the call, because the conflict message is raised during
    // it.
    m_prompts.answerMessage();
    EXPECT_FALSE(WriteSpecialTeacherItem(account(u"合唱 花子"_qs, {}), m_classes, kAccountName, kMusicTeacher));
    EXPECT_EQ(m_prompts.messages().size(), 1u);
    store::resetStoreState();
    // Both classes must show the old name under ID 1, including the first one, whose list nobody
    // else had touched: the rename holds everywhere or nowhere, and the account itself counts too.
    for (const QString& archive : {m_first, m_second}) {
        EXPECT_EQ(teacherField(archive, kMusicTeacher, u"ID"_qs), u"1"_qs);
    }
    std::set<QString> names;
    ASSERT_TRUE(ReadSpecialTeacherNames(names));
    EXPECT_EQ(names, std::set<QString>{kMusicTeacher});
}

// A teacher's password change refused because another copy saved a class list meanwhile goes through after the
// logout and login the message asks for: the special-subject teacher's own login, or a login to the class.
TEST_F(AccountDataTest, AnAccountChangeRefusedAfterAnotherCopysSaveGoesThroughAfterTheNextLogin) {
    // Each entry is a way of logging in again. Either must make the program read the class lists
    // anew, since otherwise the next change would run into the same conflict.
    const struct {
        const char* name;
        std::function<bool()> login;
    } logins[] = {
        {"the special-subject login", [] { return ReloadConfiguration(); }},
        {"a login to the class", [&] { return CheckClassArchive(m_second) == ClassArchiveCheck::Readable; }},
    };
    tests::RegisterAndAssign(kMusicTeacher, u"music1"_qs, 60, m_classes);
    common::CConfig& config = common::GetConfig();
    config.setSpecialTeacherMode(true);
    config.SetSpecialTeacherName(kMusicTeacher);
    // Grows with each round, so the second outside change is stamped 120 seconds ahead and not 60.
    // The same offset could come too close to the time left by the first round to count as a
    // change.
    int minute = 1;
    for (const auto& login : logins) {
        SCOPED_TRACE(login.name);
        ASSERT_TRUE(
            WriteSpecialTeacherItem(account(kMusicTeacher, u"first#1"_qs), m_classes, kAccountPassword, kMusicTeacher));
        // Another copy saves the second class's list after this program read it.
        const QString folder = m_program.file(u"other"_qs);
        QDir().mkpath(folder);
        const QString password = config.archivePassword();
        ASSERT_TRUE(
            platform::archive::RunArchiver(u"mini_class.xml"_qs, false, m_second, folder, std::nullopt, password));
        QFile extracted(folder + u"/mini_class.xml"_qs);
        ASSERT_TRUE(extracted.open(QIODevice::ReadWrite));
        ASSERT_TRUE(extracted.setFileTime(QDateTime::currentDateTime().addSecs(60 * minute++),
                                          QFileDevice::FileModificationTime));
        extracted.close();
        ASSERT_TRUE(
            platform::archive::RunArchiver(u"mini_class.xml"_qs, true, m_second, folder, std::nullopt, password));

        // Messages add up over both rounds, so the count taken here lets mid() pick out just those
        // of this attempt.
        const qsizetype told = m_prompts.messageTexts().size();
        m_prompts.answerMessage();
        EXPECT_FALSE(WriteSpecialTeacherItem(account(kMusicTeacher, u"second#2"_qs), m_classes, kAccountPassword,
                                             kMusicTeacher));
        EXPECT_EQ(m_prompts.messageTexts().mid(told), QStringList{QString::fromUtf16(store::kSaveConflictMessage)});

        ASSERT_TRUE(login.login());
        EXPECT_TRUE(
            WriteSpecialTeacherItem(account(kMusicTeacher, u"third#3"_qs), m_classes, kAccountPassword, kMusicTeacher));
        // Still a single new message: the change after the login went through without another
        // conflict.
        EXPECT_EQ(m_prompts.messageTexts().size(), told + 1);
        for (const QString& archive : {m_first, m_second}) {
            EXPECT_EQ(
                platform::crypto::verifySecret(u"third#3"_qs, teacherField(archive, kMusicTeacher, u"パスワード"_qs)),
                platform::crypto::SecretMatch::Yes);
        }
    }
}

// Deleting the account leaves the teacher's row in the class. As long as the account is missing,
// the teacher is left out of the assignments; synchronizing rebuilds the account from the class's
// row, so the old password and secret answer work again.
TEST_F(AccountDataTest, AClassBringsBackTheAccountOfItsTeacher) {
    tests::RegisterAndAssign(kMusicTeacher, u"music1"_qs, 60, {m_classes[1]});
    ASSERT_TRUE(DeleteSpecialTeacherAccount(kMusicTeacher));
    TeacherAssignments assignments;
    LoadTeacherAssignments(assignments, m_classes);
    EXPECT_TRUE(assignments.empty());

    ASSERT_TRUE(SyncTeachersThenLoadAssignments(m_classes, assignments));
    ASSERT_TRUE(assignments.contains(kMusicTeacher));
    EXPECT_EQ(assignments[kMusicTeacher].at(60), ClassRecords{m_classes[1]});
    EXPECT_TRUE(classdata::CheckSpecialTeacherPassword(kMusicTeacher, common::GetConfigArchivePath(), u"music1"_qs));
    EXPECT_TRUE(classdata::CheckSpecialTeacherSecretAnswer(kMusicTeacher, common::GetConfigArchivePath(), u"ぽち"_qs));

    // Nothing missing: nothing written.
    std::set<QString> added;
    // A second run returns true with an empty set, so success alone does not mean that an account
    // was added.
    ASSERT_TRUE(RestoreSpecialTeacherAccounts(m_classes, added));
    EXPECT_TRUE(added.empty());
}

// The name has both kinds of quotes because an XPath 1.0 string literal cannot escape its own
// delimiter: a name with only one kind could simply be wrapped in the other. Every query by
// teacher name has to cope with this, from registering to deleting.
TEST_F(AccountDataTest, ATeacherNameWithQuotesWorksThroughout) {
    const QString teacher = u"O'Neil \"先生\""_qs;
    tests::RegisterAndAssign(teacher, u"q'\"1"_qs, 60, {m_classes[1]});
    EXPECT_EQ(classRows(m_second), (QStringList{u"0:10,15,20,30,35,40,70,80"_qs, u"1:60"_qs}));
    EXPECT_TRUE(classdata::CheckSpecialTeacherPassword(teacher, common::GetConfigArchivePath(), u"q'\"1"_qs));

    // Their class list and their login.
    common::CConfig& config = common::GetConfig();
    config.setSpecialTeacherMode(true);
    config.SetSpecialTeacherName(teacher);
    CDbClassList theirs;
    ASSERT_TRUE(theirs.CollectReadDataFolders(config.baseFolder()));
    ClassRecords listed;
    theirs.LoadClassList(listed);
    // Only the second class gives this teacher a subject, so the first must not be listed. The
    // record's teacherName is the special-subject teacher's own name, not the class teacher's.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]->teacherName, teacher);
    loginAsSpecialTeacher(teacher, m_second);
    EXPECT_EQ(m_context->assignedSubjects(), std::set<int>{60});
    EXPECT_EQ(unitCodes(), QStringList{u"U60-1"_qs});
    backToTheLoginScreen();

    // Renamed, released and deleted by the administrator.
    const QString renamed = u"Mc\"Coy' 先生"_qs;
    ASSERT_TRUE(WriteSpecialTeacherItem(account(renamed, {}), {m_classes[1]}, kAccountName, teacher));
    TeacherAssignments assignments;
    // Loaded after the rename, so the entry is found under the new name. Asking the map for the
    // old name would quietly create an empty entry and release nothing.
    LoadTeacherAssignments(assignments, m_classes);
    ASSERT_EQ(assignments.size(), 1u);
    ASSERT_TRUE(ReleaseAllSubjectsOfTeacher(renamed, assignments[renamed]));
    ASSERT_TRUE(DeleteSpecialTeacherAccount(renamed));
    // The returned 60 stands at the end, after 80: a released subject is appended to row 0 and not
    // put back in its former place.
    EXPECT_EQ(classRows(m_second), (QStringList{u"0:10,15,20,30,35,40,70,80,60"_qs}));
    std::set<QString> names;
    ASSERT_TRUE(ReadSpecialTeacherNames(names));
    EXPECT_TRUE(names.empty());
}

}  // namespace
