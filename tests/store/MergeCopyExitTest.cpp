#include "common/CConfig.h"
#include "common/RunMode.h"
#include "store/GetDocument.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "store/SubjectTables.h"
#include "store/TempFolders.h"
#include "tests/store/StoreFixture.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <map>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace store;

namespace {

const QString kMergeCopyClass = u"class.xml"_qs;

class MergeCopyExitTest : public tests::StoreTest {
protected:
    // The test codes of the class document as this store sees it, in document order.
    QStringList testCodes(const QString& archive) {
        Snapshot s;
        if (!MyXmlRWApp::LoadXML(archive, kMergeCopyClass, u"//クラス/T_テスト設定/R_テスト設定"_qs, true, s)) {
            return {u"<failed>"_qs};
        }
        QStringList codes;
        for (const QString& predicate : s.rowPredicates) {
            codes << predicate.section(u'"', 1, 1);
        }
        return codes;
    }
    QString screenSetting(const QString& archive) {
        platform::xml::NodeList nodes;
        MyXmlRWApp::LoadXML(archive, kMergeCopyClass, u"//クラス/T_画面設定値/R_画面設定値/設定値"_qs, true, nodes);
        QStringList values;
        for (const auto& n : nodes) {
            values << n.text();
        }
        return values.join(u',');
    }
    void loginAsMusicTeacher() {
        common::GetConfig().setSpecialTeacherMode(true);
        common::GetConfig().SetSpecialTeacherName(u"音楽 花子"_qs);
    }
};

TEST_F(MergeCopyExitTest, TheClassTeacherSeesTheClassSubjectsAndEverySpecialTeachersRows) {
    const QString a = writeClassArchive();
    // B1 (music) belongs to the music teacher: it comes from that teacher's file, not from the class's.
    EXPECT_EQ(testCodes(a), (QStringList{u"A1"_qs, u"C1"_qs, u"S1"_qs, u"S2"_qs}));
    EXPECT_EQ(screenSetting(a), u"class"_qs);
}

TEST_F(MergeCopyExitTest, ASpecialSubjectTeacherSeesOnlyTheirOwnRows) {
    const QString a = writeClassArchive();
    loginAsMusicTeacher();
    EXPECT_EQ(testCodes(a), (QStringList{u"S1"_qs, u"S2"_qs}));
    EXPECT_EQ(screenSetting(a), u"music"_qs);
    // In take-out mode too.
    resetStoreState();
    common::runMode().takeOut = true;
    EXPECT_EQ(testCodes(a), (QStringList{u"S1"_qs, u"S2"_qs}));
}

TEST_F(MergeCopyExitTest, CasesWithoutAMerge) {
    const QString a = writeClassArchive();
    common::runMode().takeOut = true;
    EXPECT_EQ(testCodes(a), (QStringList{u"A1"_qs, u"B1"_qs, u"C1"_qs}));
    common::runMode().takeOut = false;

    const QString onlyClassTeacher = archive(u"class3_2.zip"_qs);
    QString mini = tests::kMiniClassXml;
    mini.remove(mini.indexOf(u"<R_クラス情報 ID=\"3\""_qs),
                mini.indexOf(u"</T_クラス情報>"_qs) - mini.indexOf(u"<R_クラス情報 ID=\"3\""_qs));
    writeArchive(onlyClassTeacher, {{kMergeCopyClass, tests::kClassXml}, {u"mini_class.xml"_qs, mini}});
    EXPECT_EQ(testCodes(onlyClassTeacher), (QStringList{u"A1"_qs, u"B1"_qs, u"C1"_qs}));

    const QString classTemplate = writeClassArchive(u"ClassXMLTemp.zip"_qs);
    EXPECT_EQ(testCodes(classTemplate), (QStringList{u"A1"_qs, u"B1"_qs, u"C1"_qs}));
}

TEST_F(MergeCopyExitTest, AFailedMergeLeavesNoHalfMergedDocument) {
    const QString a = archive(u"class3_1.zip"_qs);
    writeArchive(a,
                 {{kMergeCopyClass, tests::kClassXml}, {u"mini_class.xml"_qs, tests::kMiniClassXml}});  // no class_s_3
    EXPECT_EQ(testCodes(a), QStringList{u"<failed>"_qs});
    EXPECT_FALSE(storeState().table.find(a, kMergeCopyClass));
    EXPECT_EQ(testCodes(a), QStringList{u"<failed>"_qs});
    EXPECT_TRUE(EnsureTempFolder());
    EXPECT_FALSE(MyXmlRWApp::LoadXML(a, kMergeCopyClass));
    EXPECT_FALSE(storeState().table.find(a, kMergeCopyClass));
}

TEST_F(MergeCopyExitTest, CopyFileZipToZipWritesAnOpenDocumentIntoAnotherArchive) {
    const QString source = writeClassArchive(u"ClassXMLTemp.zip"_qs);
    const QString target = writeClassArchive(u"class3_1.zip"_qs);
    ASSERT_TRUE(MyXmlRWApp::Update(false, source, kMergeCopyClass, u"//R_画面設定値"_qs, u"設定値"_qs, u"template"_qs));
    EXPECT_TRUE(MyXmlRWApp::CopyFileZipToZip(source, kMergeCopyClass, target, u"class_s_5.xml"_qs));
    EXPECT_TRUE(readEntry(target, u"class_s_5.xml"_qs).contains(u"<設定値>template</設定値>"_qs));
    EXPECT_TRUE(MyXmlRWApp::CopyFileZipToZip(source, kMergeCopyClass, target, {}));
    EXPECT_TRUE(readEntry(target, kMergeCopyClass).contains(u"<設定値>template</設定値>"_qs));
    EXPECT_FALSE(MyXmlRWApp::CopyFileZipToZip(source, kMergeCopyClass, archive(u"none.zip"_qs), {}));
    // Only an open document is copied.
    EXPECT_FALSE(MyXmlRWApp::CopyFileZipToZip(source, u"mini_class.xml"_qs, target, u"x.xml"_qs));
    EXPECT_TRUE(readEntry(target, u"x.xml"_qs).isEmpty());
}

TEST_F(MergeCopyExitTest, ExitRemovesTheTemporaryFolderOnlyAfterTheStoreWasUsed) {
    ASSERT_TRUE(EnsureTempFolder());
    const QString temp = TempFolder();
    EXPECT_FALSE(MyXmlRWApp::ExitXML());
    EXPECT_TRUE(QFileInfo::exists(temp));

    const QString a = writeClassArchive();
    testCodes(a);
    const QString stale = dataFolder() + u"/Temp_stalefolder"_qs;
    QDir().mkpath(stale);
    const qint64 old = QDateTime::currentDateTime().addDays(-40).toSecsSinceEpoch();
    const struct timespec times[2] = {{old, 0}, {old, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(stale).constData(), times, 0), 0);
    EXPECT_TRUE(MyXmlRWApp::ExitXML());
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_EQ(storeState().table.size(), 0);
    EXPECT_TRUE(TempFolder().isEmpty());
}

TEST_F(MergeCopyExitTest, ExitRescuesADocumentWhoseSaveDidNotComplete) {
    configure(true);
    const QString a = writeClassArchive();
    ASSERT_TRUE(MyXmlRWApp::Update(false, a, kMergeCopyClass, u"//R_画面設定値"_qs, u"設定値"_qs, u"unsaved"_qs));
    const pid_t child = ::fork();
    if (child == 0) {
        resetStoreState();
        if (!MyXmlRWApp::Update(false, a, kMergeCopyClass, u"//R_画面設定値"_qs, u"設定値"_qs, u"theirs"_qs)) {
            ::_exit(3);
        }
        ::_exit(-MyXmlRWApp::SaveXML(a, kMergeCopyClass));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(MyXmlRWApp::SaveXML(a, kMergeCopyClass), -2);

    const QString parent = QFileInfo(TempFolder()).absolutePath();
    EXPECT_TRUE(MyXmlRWApp::ExitXML());
    const QDate today = QDate::currentDate();
    const QString backup = parent + u"/backup_"_qs + today.toString(u"yyyy'Y'MM'M'dd'D'"_qs) + u"/class3_1.zip"_qs;
    ASSERT_TRUE(QFileInfo::exists(backup)) << backup.toStdString();
    EXPECT_TRUE(readEntry(backup, kMergeCopyClass).contains(u"<設定値>unsaved</設定値>"_qs));
    EXPECT_TRUE(readEntry(a, kMergeCopyClass).contains(u"<設定値>theirs</設定値>"_qs));
}

// Leaving the class releases its documents: a special-subject teacher's file whose save did not complete stays,
// still holding the edit, and the exit makes its rescue copy.
TEST_F(MergeCopyExitTest, LeavingTheClassKeepsASpecialFileWhoseSaveDidNotCompleteForTheRescue) {
    configure(true);
    const QString a = writeClassArchive();
    const QString special = u"class_s_3.xml"_qs;
    ASSERT_EQ(testCodes(a).size(), 4) << "the class is read with the special file merged in";
    ASSERT_TRUE(MyXmlRWApp::Update(false, a, special, u"//R_画面設定値"_qs, u"設定値"_qs, u"unsaved"_qs));
    const pid_t child = ::fork();
    if (child == 0) {
        resetStoreState();
        if (!MyXmlRWApp::Update(false, a, special, u"//R_画面設定値"_qs, u"設定値"_qs, u"theirs"_qs)) {
            ::_exit(3);
        }
        ::_exit(-MyXmlRWApp::SaveXML(a, special));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(MyXmlRWApp::SaveXML(a, special), -2);

    MyXmlRWApp::ReleaseArchive(a);
    EXPECT_FALSE(storeState().table.find(a, kMergeCopyClass).has_value());
    EXPECT_FALSE(storeState().table.find(a, u"mini_class.xml"_qs).has_value());
    const auto kept = OpenDocument(a, special);
    ASSERT_TRUE(kept) << "the unsaved special file went with the class";
    EXPECT_TRUE(kept->documentElement().xml().contains(u"<設定値>unsaved</設定値>"_qs));

    const QString parent = QFileInfo(TempFolder()).absolutePath();
    EXPECT_TRUE(MyXmlRWApp::ExitXML());
    const QString backup =
        parent + u"/backup_"_qs + QDate::currentDate().toString(u"yyyy'Y'MM'M'dd'D'"_qs) + u"/class3_1.zip"_qs;
    ASSERT_TRUE(QFileInfo::exists(backup)) << backup.toStdString();
    EXPECT_TRUE(readEntry(backup, special).contains(u"<設定値>unsaved</設定値>"_qs));
    EXPECT_TRUE(readEntry(a, special).contains(u"<設定値>theirs</設定値>"_qs));
}

// Another copy took the music teacher's subject back into the class (the class list and the class document both)
// while this copy held the class: reading the class again (as the next login does) follows the class list as the
// archive holds it now, not the one read with the class before.
TEST_F(MergeCopyExitTest, ReadingTheClassAgainFollowsTheClassListAnotherCopyChanged) {
    const QString a = writeClassArchive();
    EXPECT_EQ(testCodes(a), (QStringList{u"A1"_qs, u"C1"_qs, u"S1"_qs, u"S2"_qs}));
    QString mini = tests::kMiniClassXml;
    mini.remove(mini.indexOf(u"<R_クラス情報 ID=\"3\""_qs),
                mini.indexOf(u"</T_クラス情報>"_qs) - mini.indexOf(u"<R_クラス情報 ID=\"3\""_qs));
    mini.replace(u"<担当教科コード>20</担当教科コード>"_qs,
                 u"<担当教科コード>20</担当教科コード><担当教科コード>60</担当教科コード>"_qs);
    writeArchive(a, {{u"mini_class.xml"_qs, mini}});
    ASSERT_TRUE(MyXmlRWApp::ReLoadXML(a, kMergeCopyClass));
    EXPECT_EQ(testCodes(a), (QStringList{u"A1"_qs, u"B1"_qs, u"C1"_qs}))
        << "B1 is the class's own again and nobody else's rows are merged";
}

// Logging in, saving and logging out again, round after round: each login merges the special-subject teachers'
// files afresh, so the rows a save kept from the last merge must not come back a second time.
TEST_F(MergeCopyExitTest, EveryLoginShowsTheClassTeacherEachRowOnce) {
    const QString a = writeClassArchive();
    for (int round = 1; round <= 3; ++round) {
        EXPECT_EQ(testCodes(a), (QStringList{u"A1"_qs, u"C1"_qs, u"S1"_qs, u"S2"_qs})) << "round " << round;
        ASSERT_TRUE(MyXmlRWApp::Update(false, a, kMergeCopyClass, u"//R_画面設定値"_qs, u"設定値"_qs,
                                       u"round %1"_qs.arg(round)));
        ASSERT_EQ(MyXmlRWApp::SaveXML(a, kMergeCopyClass), 0);
        resetStoreState();
    }
}

// A teacher's file made before the teacher began holds a copy of the class's own row C1 that belongs to no single
// subject: the class teacher still sees C1 once, round after round.
TEST_F(MergeCopyExitTest, AClassRowTheSpecialFileHoldsACopyOfIsSeenOnce) {
    const QString a = writeClassArchive();
    QString special = tests::kSpecialClassXml;
    special.replace(u"</T_テスト設定>"_qs,
                    u"<R_テスト設定 テストコード=\"C1\" 教科コード=\"-1\"><テストコード>C1</テストコード>"
                    u"<教科コード>-1</教科コード><満点>10</満点></R_テスト設定></T_テスト設定>"_qs);
    writeArchive(a, {{u"class_s_3.xml"_qs, special}});
    for (int round = 1; round <= 3; ++round) {
        QStringList codes = testCodes(a);
        codes.sort();
        EXPECT_EQ(codes, (QStringList{u"A1"_qs, u"C1"_qs, u"S1"_qs, u"S2"_qs})) << "round " << round;
        ASSERT_TRUE(MyXmlRWApp::Update(false, a, kMergeCopyClass, u"//R_画面設定値"_qs, u"設定値"_qs,
                                       u"round %1"_qs.arg(round)));
        ASSERT_EQ(MyXmlRWApp::SaveXML(a, kMergeCopyClass), 0);
        resetStoreState();
    }
}

// Every table the merge handles, from the store's own lists, over rounds of the class teacher's and the music
// teacher's logins, saves and logouts: each table shows each row once, and the same rows every round.
TEST_F(MergeCopyExitTest, RoundsOfLoginsLeaveEveryMergedTableAsTheFirstLoginShowedIt) {
    const auto row = [](const QString& table, const QString& code, std::optional<int> subject) {
        const QString subjectAttribute = subject ? u" 教科コード=\"%1\""_qs.arg(*subject) : QString();
        const QString subjectField = subject ? u"<教科コード>%1</教科コード>"_qs.arg(*subject) : QString();
        return u"<R_%1 コード=\"%2\"%3><コード>%2</コード>%4<回>0</回></R_%1>"_qs.arg(table, code, subjectAttribute,
                                                                                      subjectField);
    };
    QString classTables;
    QString musicTables;
    for (const QString& table : SubjectTables()) {
        // "music-old" is a row of music the class kept from before the subject went to the music teacher.
        classTables += u"<T_%1>%2%3%4</T_%1>\n"_qs.arg(table, row(table, u"own"_qs, 10), row(table, u"class-1"_qs, -1),
                                                       row(table, u"music-old"_qs, 60));
        musicTables += u"<T_%1>%2%3</T_%1>\n"_qs.arg(table, row(table, u"music"_qs, 60), row(table, u"music-1"_qs, -1));
    }
    for (const QString& table : ClassWideTables()) {
        classTables += u"<T_%1>%2</T_%1>\n"_qs.arg(table, row(table, u"class"_qs, std::nullopt));
        musicTables += u"<T_%1>%2</T_%1>\n"_qs.arg(table, row(table, u"music"_qs, std::nullopt));
    }
    const QString a = archive(u"class3_1.zip"_qs);
    writeArchive(a, {{kMergeCopyClass, u"<クラス>\n"_qs + classTables + u"</クラス>"_qs},
                     {u"mini_class.xml"_qs, tests::kMiniClassXml},
                     {u"class_s_3.xml"_qs, u"<クラス>\n"_qs + musicTables + u"</クラス>"_qs}});
    // The teacher's file receives the class's rows of no single subject, as when the teacher was given music.
    ASSERT_TRUE(MyXmlRWApp::SetSpecialSubjectXml(a, u"class_s_3.xml"_qs, u"[@教科コード=\"-1\"]"_qs));
    ASSERT_EQ(MyXmlRWApp::SaveXML(a, u"class_s_3.xml"_qs), 0);
    resetStoreState();

    // Table by table, the codes of its rows in document order.
    const auto view = [&] {
        std::map<QString, QStringList> tables;
        for (const QStringList* list : {&SubjectTables(), &ClassWideTables()}) {
            for (const QString& table : *list) {
                platform::xml::NodeList codes;
                EXPECT_TRUE(
                    MyXmlRWApp::LoadXML(a, kMergeCopyClass, u"//クラス/T_%1/R_%1/コード"_qs.arg(table), true, codes));
                for (const auto& code : codes) {
                    tables[table] << code.text();
                }
            }
        }
        return tables;
    };
    // One login: what it shows; then a change to every row, a save and a logout.
    const auto login = [&](bool music, int round) {
        common::GetConfig().setSpecialTeacherMode(music);
        common::GetConfig().SetSpecialTeacherName(music ? u"音楽 花子"_qs : QString());
        std::map<QString, QStringList> shown = view();
        for (const QStringList* list : {&SubjectTables(), &ClassWideTables()}) {
            for (const QString& table : *list) {
                EXPECT_TRUE(MyXmlRWApp::Update(false, a, kMergeCopyClass, u"//クラス/T_%1/R_%1"_qs.arg(table), u"回"_qs,
                                               round));
            }
        }
        EXPECT_EQ(MyXmlRWApp::SaveXML(a, kMergeCopyClass), 0);
        resetStoreState();
        return shown;
    };

    std::map<QString, QStringList> classTeacher;
    std::map<QString, QStringList> musicTeacher;
    for (const QString& table : SubjectTables()) {
        classTeacher[table] = QStringList{u"own"_qs, u"class-1"_qs, u"music"_qs, u"music-1"_qs};
        musicTeacher[table] = QStringList{u"music"_qs, u"music-1"_qs, u"class-1"_qs};
    }
    for (const QString& table : ClassWideTables()) {
        classTeacher[table] = QStringList{u"class"_qs};
        musicTeacher[table] = QStringList{u"music"_qs};
    }
    for (int round = 1; round <= 3; ++round) {
        EXPECT_EQ(login(false, round), classTeacher) << "the class teacher, round " << round;
        EXPECT_EQ(login(true, round), musicTeacher) << "the music teacher, round " << round;
    }
}

}  // namespace
