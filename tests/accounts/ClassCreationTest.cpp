// Making a class archive: from the template with the chosen tests, as a copy of a class settings file, and the
// refusals that keep a class from being made twice or half; a settings file read as a whole into a class.
#include "accounts/AccountData.h"
#include "accounts/CDbClassCreate.h"
#include "accounts/CDbClassList.h"
#include "accounts/ClassCreationTexts.h"
#include "accounts/ClassRegistration.h"
#include "accounts/ClassSettingAccess.h"
#include "accounts/classpages/ClassSettingsFileImport.h"
#include "classdata/ClassArchiveQueries.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/RunMode.h"
#include "platform/archive/ArchiveCommands.h"
#include "platform/crypto/SecretHash.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/StoredPath.h"
#include "settings/CTestSettings.h"
#include "settings/ClassSettingsFile.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "store/StoreState.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/accounts/ClassDocuments.h"
#include "tests/support/FailingWrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sys/resource.h>

#include <csignal>

#include <set>

using namespace accounts;
using platform::crypto::SecretMatch;
using platform::crypto::verifySecret;

namespace tests {

namespace {

const QString kClassXml = u"class.xml"_qs;
const QString kMiniClassXml = u"mini_class.xml"_qs;

// A file that cannot be opened gives the same empty result as an empty file, so a comparison means
// something only when one side is known to hold bytes.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whatever the file held is dropped, and the bytes reach the disk when the QFile is closed at the
// end of the function.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The tests share one settings model and one service. Each record made by thirdGradeRecord points
// to the same m_model, so making a second record also changes what an earlier one refers to;
// create the class before asking for the next record.
class ClassCreationTest : public AccountsTest {
protected:
    // A third-grade class of three terms and three levels with a yearly test of 国語 and of 算数.
    _stClassCreateInfo thirdGradeRecord(const QString& className) {
        // The model is loaded for the grade before the tests are chosen in it. Term division and
        // levels are then set twice, in the model and in the record, and the two must agree.
        m_model.LoadForNewClass(3);
        EXPECT_TRUE(chooseYearlyTest(m_model, 10, u"1310101"_qs));
        EXPECT_TRUE(chooseYearlyTest(m_model, 30, u"1330103"_qs));
        m_model.SetTermDivision(3);
        m_model.SetEvaluationLevels(3);
        _stClassCreateInfo record;
        record.input.grade = 3;
        record.input.className = className;
        record.input.teacherName = u"山田 花子"_qs;
        record.input.password = u"abc123"_qs;
        record.input.passwordConfirmation = u"abc123"_qs;
        record.input.secretQuestionCode = 2;
        record.input.secretAnswer = u"さくら小"_qs;
        record.termDivision = 3;
        record.evaluationLevels = 3;
        // The record does not own the model. The pointer holds because the fixture outlives the
        // records made in its tests.
        record.testSettings = &m_model;
        return record;
    }

    // Class 3-2 made, backed up, and then damaged (its archive says it is no class archive): the archive and its
    // backup.
    std::pair<QString, QString> damagedClassWithBackup() {
        // The order matters: the class is made, copied, and only then damaged. The backup keeps
        // the code 11 of a class archive, while the archive itself now says 12.
        _stClassCreateInfo record = thirdGradeRecord(u"2"_qs);
        EXPECT_TRUE(m_service.CreateClass(record));
        const QString archive = archiveOf(3, u"2"_qs);
        const QString backup = m_program.file(u"backup.zip"_qs);
        EXPECT_TRUE(QFile::copy(archive, backup));
        EXPECT_TRUE(classdata::WriteDbCode(archive, 12));
        return {archive, backup};
    }
    // Uses the same naming function as the program, so grade 3 and the name 2 give class3_2.zip in
    // the data folder.
    QString archiveOf(int grade, const QString& className) const {
        return QDir(dataFolder()).filePath(classFileName(grade, className));
    }

    // Nothing of a class being made stays in the data folder.
    void expectNoBuildLeftOver() const {
        for (const QString& name : folderEntries(dataFolder())) {
            EXPECT_FALSE(name.contains(u"creating"_qs)) << name.toStdString();
        }
    }

    // Without a condition every row of the table in class.xml is counted. A condition is an XPath
    // predicate on the row, such as [@教科コード="10"].
    int count(const QString& archive, const QString& table, const QString& condition = {}) const {
        return static_cast<int>(archiveRows(archive, kClassXml, table, condition).size());
    }

    // Class 3-<name> of two terms and five levels; its archive.
    QString twoTermFiveLevelClass(const QString& className) {
        // The record starts with three terms and three levels, so both the model and the record
        // are changed. Changing just one would leave the chosen tests and the class setting with
        // different divisions. The model stays at two and five until the next thirdGradeRecord
        // call.
        _stClassCreateInfo record = thirdGradeRecord(className);
        m_model.SetTermDivision(2);
        m_model.SetEvaluationLevels(5);
        record.termDivision = 2;
        record.evaluationLevels = 5;
        EXPECT_TRUE(m_service.CreateClass(record));
        return archiveOf(3, className);
    }
    // A pupil with a score of the first unit of 国語, saved.
    static void addPupilWithScore(const QString& archive) {
        store::XmlTableCursor cursor;
        ASSERT_TRUE(classdata::OpenDocument(cursor, archive, kClassXml));
        AddRow(cursor, u"名簿"_qs, {{u"児童管理番号"_qs, u"0"_qs}},
               {{u"児童管理番号"_qs, u"0"_qs}, {u"出席番号"_qs, u"1"_qs}, {u"氏名"_qs, u"青木 一郎"_qs}});
        // The unit code begins with 1310101, the 国語 test chosen in thirdGradeRecord. The score
        // therefore belongs to a unit that the class really has.
        AddRow(cursor, u"単元別得点"_qs,
               {{u"児童管理番号"_qs, u"0"_qs}, {u"単元コード"_qs, u"131010100100"_qs}, {u"得点"_qs, u"45"_qs}},
               {{u"得点"_qs, u"45"_qs}});
        // Saved here because the callers go on to write a settings file from the archive or to
        // empty the store, and neither may lose the pupil.
        ASSERT_TRUE(cursor.Save());
    }

    // The settings file of class 3-1 (two terms, five levels) and class 3-2 (three terms, three levels) with a
    // pupil and a score: the archive of 3-2 and the file.
    std::pair<QString, QString> classAndSettingsFile() {
        const QString file = m_program.file(u"クラス設定データ(3年1組).zip"_qs);
        // Class 3-1 is made and exported within this one expression, before the record for 3-2 is
        // built. Both use m_model, so the 3-1 class has to be finished by then.
        EXPECT_EQ(settings::WriteClassSettingsFile(twoTermFiveLevelClass(u"1"_qs), file),
                  settings::SettingsFileWrite::Written);
        _stClassCreateInfo target = thirdGradeRecord(u"2"_qs);
        EXPECT_TRUE(m_service.CreateClass(target));
        const QString archive = archiveOf(3, u"2"_qs);
        addPupilWithScore(archive);
        return {archive, file};
    }

    // What a failed import must leave: the class's own curriculum, setting and scores.
    struct ClassState {
        // The three tables are compared row by row and in order through the defaulted operator;
        // scores are compared by their number only.
        std::vector<TableRow> units, settings, classSetting;
        int scores = 0;
        bool operator==(const ClassState&) const = default;
    };
    ClassState stateOf(const QString& archive) const {
        return {archiveRows(archive, kClassXml, u"単元情報"_qs), archiveRows(archive, kClassXml, u"テスト設定"_qs),
                archiveRows(archive, kClassXml, u"クラス設定"_qs), count(archive, u"単元別得点"_qs)};
    }

    settings::CTestSettings m_model;
    CDbClassCreate m_service;
};

TEST_F(ClassCreationTest, ANewClassHoldsItsSettingsMastersTestsAndItsRegistration) {
    _stClassCreateInfo record = thirdGradeRecord(u"2"_qs);
    ASSERT_TRUE(m_service.CreateClass(record));
    const QString archive = archiveOf(3, u"2"_qs);
    // The service fills in this path, so a caller can open the new class without building the name
    // itself.
    EXPECT_EQ(record.newArchivePath, archive);
    ASSERT_TRUE(QFile::exists(archive));
    expectNoBuildLeftOver();

    const std::vector<TableRow> setting = archiveRows(archive, kClassXml, u"クラス設定"_qs);
    // The size is asserted, not expected, because front() on an empty vector is undefined.
    ASSERT_EQ(setting.size(), 1u);
    const TableRow& row = setting.front();
    // In these rows a key with @ is an attribute of the row and a key without it is a child
    // element. Some values are kept in both forms, and a search condition on an attribute sees
    // only the first.
    EXPECT_EQ(row.at(u"@ID"_qs), u"0"_qs);
    EXPECT_EQ(row.at(u"学年"_qs), u"3"_qs);
    EXPECT_EQ(row.at(u"組"_qs), u"2"_qs);
    EXPECT_EQ(row.at(u"担任氏名"_qs), u"山田 花子"_qs);
    // The stored text is a hash, so it can't be compared with the password; verifySecret checks
    // the one against the other. The secret answer is kept the same way.
    EXPECT_EQ(verifySecret(u"abc123"_qs, row.at(u"パスワード"_qs)), SecretMatch::Yes) << "stored as a hash";
    EXPECT_EQ(row.at(u"秘密の質問コード"_qs), u"2"_qs);
    EXPECT_EQ(verifySecret(u"さくら小"_qs, row.at(u"秘密の答え"_qs)), SecretMatch::Yes);
    EXPECT_EQ(row.at(u"期区分"_qs), u"3"_qs);
    EXPECT_EQ(row.at(u"評価段階"_qs), u"3"_qs);
    EXPECT_EQ(row.at(u"デフォルトセーブフラグ"_qs), u"1"_qs);
    EXPECT_EQ(row.at(u"自動バックアップフラグ"_qs), u"1"_qs);
    EXPECT_EQ(row.at(u"自動バックアップフォルダパス"_qs), u".\\AutoBackUp\\"_qs);
    EXPECT_EQ(row.at(u"外部クラスDB保存フォルダパス"_qs), u".\\Outside\\"_qs);

    const std::vector<TableRow> state = archiveRows(archive, kClassXml, u"アプリケーション状態"_qs);
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state.front().at(u"@ID"_qs), u"0"_qs);
    EXPECT_EQ(state.front().at(u"学習の記録タイトル"_qs), u"学習の記録"_qs);
    EXPECT_EQ(state.front().at(u"ソフトキーボード状態"_qs), u"1"_qs);
    for (const QString& table : {u"ハートチェック出力文字数20文字"_qs, u"道徳単元有り"_qs}) {
        const std::vector<TableRow> moral = archiveRows(archive, kClassXml, table);
        ASSERT_EQ(moral.size(), 1u) << table.toStdString();
        EXPECT_EQ(moral.front().at(u"@教科コード"_qs), u"99"_qs);
        // In both tables the value's field has the same name as the table, so one variable serves
        // for the two.
        EXPECT_EQ(moral.front().at(table), u"1"_qs);
    }

    // The masters, without 道徳 among the subjects, and one take-out row per subject.
    const std::vector<TableRow> subjects = archiveRows(archive, kClassXml, u"教科種類"_qs);
    // The code 99 is missing from the subjects although the two tables above have a row for it,
    // and the teacher's list of subject codes further down names it as well.
    EXPECT_EQ(subjects.size(), 12u);
    for (const TableRow& subject : subjects) {
        EXPECT_NE(subject.at(u"教科コード"_qs), u"99"_qs);
        EXPECT_EQ(subject.at(u"入力形式フラグ"_qs), u"0"_qs);
    }
    const std::vector<TableRow> takeOut = archiveRows(archive, kClassXml, u"持出し状態"_qs);
    ASSERT_EQ(takeOut.size(), subjects.size());
    for (size_t i = 0; i < takeOut.size(); ++i) {
        // The rows are compared by position, so this checks the order too: row i of the take-out
        // states belongs to subject i.
        EXPECT_EQ(takeOut[i].at(u"@教科コード"_qs), subjects[i].at(u"教科コード"_qs));
        EXPECT_EQ(takeOut[i].at(u"外部作業状態"_qs), u"0"_qs);
    }
    for (const QString& table : {u"テスト種類"_qs, u"観点種類"_qs, u"期種類"_qs, u"教科書出版社"_qs,
                                 u"指導要録評価段階"_qs, u"道徳教科書会社"_qs}) {
        EXPECT_GT(count(archive, table), 0) << table.toStdString();
    }
    const std::vector<TableRow> viewpointKinds = archiveRows(archive, kClassXml, u"観点種類"_qs);
    // The attribute must repeat the element. If only one of them were filled, conditions on the
    // attribute and reads of the field would disagree about the same row.
    EXPECT_EQ(viewpointKinds.front().at(u"@使用区分6年"_qs), viewpointKinds.front().at(u"使用区分6年"_qs));

    // The chosen tests with their units, viewpoints, criteria and sentences.
    EXPECT_EQ(count(archive, u"テスト設定"_qs, u"[@使用フラグ=\"1\"][@登録フラグ=\"1\"]"_qs), 2);
    EXPECT_EQ(count(archive, u"テスト設定"_qs, u"[@テストコード=\"1310101\"][@期コード=\"0\"]"_qs), 1);
    EXPECT_GT(count(archive, u"テスト情報"_qs), 2);
    EXPECT_GT(count(archive, u"単元情報"_qs, u"[@教科コード=\"10\"]"_qs), 0);
    EXPECT_GT(count(archive, u"単元情報"_qs, u"[@教科コード=\"30\"]"_qs), 0);
    // No test was chosen for subject 60, so none of its units may be copied: the class gets the
    // units of its chosen tests and not the whole master.
    EXPECT_EQ(count(archive, u"単元情報"_qs, u"[@教科コード=\"60\"]"_qs), 0);
    for (const QString& table : {u"単元観点評価"_qs, u"評価項目"_qs, u"標準単元所見文"_qs, u"標準期末所見文"_qs,
                                 u"期末観点評価"_qs, u"評価の観点"_qs}) {
        EXPECT_GT(count(archive, table), 0) << table.toStdString();
    }
    EXPECT_EQ(classdata::ReadDbCode(archive), 11);

    // The class teacher's row makes the class a listed one.
    const std::vector<TableRow> classInfo = archiveRows(archive, kMiniClassXml, u"クラス情報"_qs);
    ASSERT_EQ(classInfo.size(), 1u);
    EXPECT_EQ(classInfo.front().at(u"@ID"_qs), u"0"_qs);
    EXPECT_EQ(classInfo.front().at(u"@組"_qs), u"2"_qs);
    EXPECT_EQ(classInfo.front().at(u"クラスDBパス"_qs), u".\\Data_Talliard2019\\class3_2.zip"_qs);
    // The two stored texts are compared directly, without verifySecret. That passes when one hash
    // is made and written to both documents, so a change that hashes once for each of them could
    // break it.
    EXPECT_EQ(classInfo.front().at(u"パスワード"_qs), row.at(u"パスワード"_qs)) << "one stored form in both";
    EXPECT_EQ(childTexts(archive, kMiniClassXml, u"クラス情報"_qs, u"担当教科コード"_qs),
              QStringList({u"10"_qs, u"20"_qs, u"30"_qs, u"40"_qs, u"60"_qs, u"70"_qs, u"80"_qs, u"15"_qs, u"35"_qs,
                           u"99"_qs}));

    CDbClassList list;
    ClassRecords classes;
    list.LoadClassList(classes);
    // The data folder also holds ClassXMLTemp.zip, the template. A list of exactly one shows that
    // an archive without a class row is not listed.
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes.front()->grade, 3);
    EXPECT_EQ(classes.front()->className, u"2"_qs);
    EXPECT_EQ(classes.front()->archivePath, archive);
}

// A class keeps a secret question only beside its answer: one chosen with the answer left empty (a settings file of
// another class or a backup may carry such a pair) is no question, in the class and in its list.
TEST_F(ClassCreationTest, AQuestionWithoutItsAnswerIsNotStored) {
    _stClassCreateInfo record = thirdGradeRecord(u"2"_qs);
    // The question code 2 set by thirdGradeRecord stays, so the record holds a question whose
    // answer is empty. Both documents must then store code 0, since a question left in either
    // would be one that nobody can answer.
    record.input.secretAnswer.clear();
    ASSERT_TRUE(m_service.CreateClass(record));
    const QString archive = archiveOf(3, u"2"_qs);
    for (const auto& [xml, table] : {std::pair{kClassXml, u"クラス設定"_qs}, {kMiniClassXml, u"クラス情報"_qs}}) {
        const std::vector<TableRow> rows = archiveRows(archive, xml, table);
        ASSERT_EQ(rows.size(), 1u) << xml.toStdString();
        EXPECT_EQ(rows.front().at(u"秘密の質問コード"_qs), u"0"_qs) << xml.toStdString();
        EXPECT_EQ(rows.front().at(u"秘密の答え"_qs), QString()) << xml.toStdString();
    }
}

TEST_F(ClassCreationTest, TheSharedFolderVariantStoresWholePaths) {
    // Set before the class is made, because the form of the stored paths is decided while
    // CreateClass writes them.
    common::runMode().variant = common::Variant::SharedSystemFolder;
    _stClassCreateInfo record = thirdGradeRecord(u"4"_qs);
    ASSERT_TRUE(m_service.CreateClass(record));
    const QString archive = archiveOf(3, u"4"_qs);
    const TableRow setting = archiveRows(archive, kClassXml, u"クラス設定"_qs).front();
    // Only the end of the path is compared, since its start depends on where the test's data
    // folder lies. The check for a leading dot then rules out the relative form.
    EXPECT_TRUE(setting.at(u"自動バックアップフォルダパス"_qs).endsWith(u"\\Data_Talliard2019\\AutoBackUp\\"_qs));
    EXPECT_FALSE(setting.at(u"自動バックアップフォルダパス"_qs).startsWith(u'.'));
    EXPECT_TRUE(setting.at(u"外部クラスDB保存フォルダパス"_qs).endsWith(u"\\Outside\\"_qs));
    const TableRow classInfo = archiveRows(archive, kMiniClassXml, u"クラス情報"_qs).front();
    EXPECT_TRUE(classInfo.at(u"クラスDBパス"_qs).endsWith(u"\\Data_Talliard2019\\class3_4.zip"_qs));
    EXPECT_FALSE(classInfo.at(u"クラスDBパス"_qs).startsWith(u'.'));
}

TEST_F(ClassCreationTest, ARegisteredClassIsNotMadeAgain) {
    _stClassCreateInfo first = thirdGradeRecord(u"2"_qs);
    ASSERT_TRUE(m_service.CreateClass(first));
    const QString archive = archiveOf(3, u"2"_qs);
    const QByteArray before = fileBytes(archive);

    // The answer has to be queued before the call that shows the message. The same holds for every
    // refusal in these tests.
    m_prompts.answerMessage();
    _stClassCreateInfo again = thirdGradeRecord(u"2"_qs);
    EXPECT_FALSE(m_service.CreateClass(again));
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{QString::fromUtf16(kClassRegisteredMessage)});
    EXPECT_EQ(m_prompts.messages().back().caption, u"エラー"_qs);
    EXPECT_EQ(fileBytes(archive), before);

    // Another archive listing 3-2 refuses it although class3_2.zip is gone.
    ASSERT_TRUE(QFile::rename(archive, QDir(dataFolder()).filePath(u"class_moved.zip"_qs)));
    m_prompts.answerMessage();
    _stClassCreateInfo third = thirdGradeRecord(u"2"_qs);
    EXPECT_FALSE(m_service.CreateClass(third));
    EXPECT_EQ(m_prompts.messageTexts().back(), QString::fromUtf16(kClassRegisteredMessage));
    // The refusal must not leave a new class3_2.zip behind. Registration is looked up in the rows
    // of the archives in the data folder and not by file name: class_moved.zip still lists 3-2, so
    // the name being free is not enough.
    EXPECT_FALSE(QFile::exists(archive));
    EXPECT_TRUE(IsClassRegistered(3, u"2"_qs));
    EXPECT_FALSE(IsClassRegistered(3, u"1"_qs));
    EXPECT_FALSE(IsClassRegistered(2, u"2"_qs));
}

TEST_F(ClassCreationTest, AnArchiveOfTheNameIsReplacedOnlyWhenItHoldsNoClass) {
    // A leftover with no class row gives way.
    const QString archive = archiveOf(3, u"2"_qs);
    // The bare template under the class's file name has no クラス情報 row. The file is there but no
    // class is registered in it, which is the one case where it may be overwritten.
    ASSERT_TRUE(platform::fs::copyFileReplacing(common::GetClassTemplateArchivePath(), archive));
    _stClassCreateInfo record = thirdGradeRecord(u"2"_qs);
    ASSERT_TRUE(m_service.CreateClass(record));
    EXPECT_EQ(archiveRows(archive, kMiniClassXml, u"クラス情報"_qs).size(), 1u);

    // A file of the name that cannot be read is kept.
    const QString damaged = archiveOf(3, u"5"_qs);
    // These bytes can't be opened as an archive, so nobody can tell whether a class is in them.
    // CreateClass must then refuse, with another message than for a registered class, and keep
    // every byte.
    writeBytes(damaged, "not an archive");
    m_prompts.answerMessage();
    _stClassCreateInfo other = thirdGradeRecord(u"5"_qs);
    EXPECT_FALSE(m_service.CreateClass(other));
    EXPECT_EQ(m_prompts.messageTexts().back(), QString::fromUtf16(kClassArchiveExistsMessage));
    EXPECT_EQ(fileBytes(damaged), "not an archive");
    expectNoBuildLeftOver();
}

TEST_F(ClassCreationTest, AGradeOrNameThatCannotNameAnArchiveMakesNothing) {
    const struct {
        int grade;
        QString name;
    } cases[] = {{3, u"a/b"_qs}, {3, u".."_qs + u'/'}, {3, u"1%"_qs},      {0, u"1"_qs},
                 {7, u"1"_qs},   {3, QString()},       {3, u"1234567"_qs}, {3, u"a\nb"_qs}};
    // Each case breaks one rule. Grades 0 and 7 lie just outside the range, of which 6 is still
    // accepted below; a name may not be empty, hold a slash, a percent sign or a line break, or
    // have the seven characters of 1234567.
    for (const auto& c : cases) {
        m_prompts.answerMessage();
        _stClassCreateInfo record = thirdGradeRecord(c.name);
        // The record is always built for grade 3, so that the model can load its tests, and only
        // then gets the grade of the case.
        record.input.grade = c.grade;
        EXPECT_FALSE(m_service.CreateClass(record)) << c.grade << ' ' << c.name.toStdString();
        EXPECT_EQ(m_prompts.messageTexts().back(), QString::fromUtf16(kInvalidClassMessage));
    }
    EXPECT_TRUE(IsValidClassIdentity(6, u"ひまわり"_qs));
    // Name filters of QDir ignore case by default, so class*.zip also finds the template. That it
    // is the only match shows that none of the refused cases made an archive.
    EXPECT_EQ(QDir(dataFolder()).entryList({u"class*.zip"_qs}), QStringList{u"ClassXMLTemp.zip"_qs});
}

TEST_F(ClassCreationTest, ACreationThatFailsHalfWayLeavesNoArchive) {
    _stClassCreateInfo record = thirdGradeRecord(u"2"_qs);
    // The master archive breaks after the test settings were read from it: the units cannot be copied.
    store::MyXmlRWApp::ReleaseXML(common::GetBaseArchivePath(), u"BaseXML_tangen_3.xml"_qs);
    // The record had to be built before this, while the tests could still be read. The document
    // released above is no longer held by the store, so the copying of the units must go back to
    // the file and fails on it.
    writeBytes(common::GetBaseArchivePath(), "broken");
    m_prompts.answerMessage();
    EXPECT_FALSE(m_service.CreateClass(record));
    EXPECT_EQ(m_prompts.messageTexts().back(), QString::fromUtf16(kCreationInterruptedMessage));
    // The path is filled in even though the creation failed. A caller must go by the result of
    // CreateClass and not by whether this field is set.
    EXPECT_EQ(record.newArchivePath, archiveOf(3, u"2"_qs)) << "the template was copied before the failure";
    EXPECT_FALSE(QFile::exists(archiveOf(3, u"2"_qs)));
    expectNoBuildLeftOver();
    EXPECT_FALSE(IsClassRegistered(3, u"2"_qs));
}

TEST_F(ClassCreationTest, AClassFromASettingsFileKeepsTheTestsAndNothingOfThePupils) {
    // The class the file comes from: two terms, five levels, a pupil with a score.
    const QString sourceArchive = twoTermFiveLevelClass(u"1"_qs);
    addPupilWithScore(sourceArchive);
    const QString settingsFile = m_program.file(u"クラス設定データ(3年1組).zip"_qs);
    ASSERT_EQ(settings::WriteClassSettingsFile(sourceArchive, settingsFile), settings::SettingsFileWrite::Written);
    // A settings file has a code of its own, which sets it apart from a class archive with 11. A
    // restore turns such a file away as no class database, as a later test shows.
    EXPECT_EQ(classdata::ReadDbCode(settingsFile), settings::kSettingsFileDbCode);
    EXPECT_EQ(count(settingsFile, u"名簿"_qs), 0);
    EXPECT_EQ(archiveRows(settingsFile, kClassXml, u"クラス設定"_qs).front().at(u"パスワード"_qs), QString())
        << "a file for other classes carries no password";
    EXPECT_TRUE(archiveRows(settingsFile, kMiniClassXml, u"クラス情報"_qs).empty());

    _stClassCreateInfo record;
    record.input.grade = 3;
    record.input.className = u"2"_qs;
    record.input.teacherName = u"佐藤 次郎"_qs;
    record.input.password = u"pw"_qs;
    record.input.settingsFilePath = settingsFile;
    // The record names no tests, term division or levels. The service takes them from the file and
    // writes two and five back into the record, which the next lines check.
    ASSERT_TRUE(m_service.CreateClassFromSettingsFile(record));
    EXPECT_TRUE(m_service.settingsFileMode());
    EXPECT_EQ(record.termDivision, 2);
    EXPECT_EQ(record.evaluationLevels, 5);
    const QString archive = archiveOf(3, u"2"_qs);
    expectNoBuildLeftOver();

    for (const QString& table :
         {u"テスト設定"_qs, u"テスト情報"_qs, u"単元情報"_qs, u"単元観点評価"_qs, u"評価項目"_qs}) {
        // Compared with the class the file was written from, not with the file, so this covers the
        // way out and the way in together.
        EXPECT_EQ(archiveRows(archive, kClassXml, table), archiveRows(sourceArchive, kClassXml, table))
            << table.toStdString();
    }
    EXPECT_EQ(count(archive, u"名簿"_qs), 0);
    EXPECT_EQ(count(archive, u"単元別得点"_qs), 0);

    const TableRow setting = archiveRows(archive, kClassXml, u"クラス設定"_qs).front();
    EXPECT_EQ(setting.at(u"@ID"_qs), u"0"_qs);
    EXPECT_EQ(setting.at(u"組"_qs), u"2"_qs);
    EXPECT_EQ(setting.at(u"担任氏名"_qs), u"佐藤 次郎"_qs);
    EXPECT_EQ(verifySecret(u"pw"_qs, setting.at(u"パスワード"_qs)), SecretMatch::Yes);
    EXPECT_EQ(setting.at(u"期区分"_qs), u"2"_qs);
    EXPECT_EQ(setting.at(u"評価段階"_qs), u"5"_qs);
    EXPECT_EQ(count(archive, u"アプリケーション状態"_qs), 1);
    EXPECT_EQ(count(archive, u"ハートチェック出力文字数20文字"_qs), 1) << "the file's row is replaced";
    EXPECT_EQ(count(archive, u"道徳単元有り"_qs), 1);
    // The take-out states are counted against the subjects that came with the file: one row for
    // each, as in a class made from the template.
    EXPECT_EQ(count(archive, u"持出し状態"_qs), count(archive, u"教科種類"_qs));
    // The sentences of its tests and units, in five levels.
    EXPECT_GT(count(archive, u"標準期末所見文"_qs, u"[@評価区分=\"E\"][@期コード=\"4\"]"_qs), 0);
    EXPECT_GT(count(archive, u"標準単元所見文"_qs, u"[@評価区分=\"E\"]"_qs), 0);
    // The condition picks sentences whose unit code equals none of the class's unit codes:
    // comparing with a set of nodes is true when any of them matches, and not() turns that round.
    // Zero means no sentence is left without its unit.
    EXPECT_EQ(count(archive, u"標準単元所見文"_qs, u"[not(@単元コード=//T_単元情報/R_単元情報/@単元コード)]"_qs), 0);
    EXPECT_EQ(classdata::ReadDbCode(archive), 11);
    const std::vector<TableRow> classInfo = archiveRows(archive, kMiniClassXml, u"クラス情報"_qs);
    ASSERT_EQ(classInfo.size(), 1u);
    EXPECT_EQ(classInfo.front().at(u"担任氏名"_qs), u"佐藤 次郎"_qs);
}

// A colleague's class saves and backs up where the colleague's computer keeps its folders. Its settings file names
// none of them, and a class made here from a file that does (one written before files left them out) saves and
// backs up as a class made here does, its folders in this computer's data folder; the colleague's are never made.
TEST_F(ClassCreationTest, ASettingsFileCarriesNoFolderOrBackupSettingAndANewClassTakesNone) {
    const QString colleague = twoTermFiveLevelClass(u"1"_qs);
    const QString colleagueBackups = m_program.file(u"colleague/backups/"_qs);
    const QString colleagueOutside = m_program.file(u"colleague/outside/"_qs);
    const std::vector<std::pair<QString, QString>> colleagueSetting = {
        {u"デフォルトセーブフラグ"_qs, u"0"_qs},
        {u"自動バックアップフラグ"_qs, u"0"_qs},
        {u"自動バックアップフォルダパス"_qs, platform::fs::toStoredPath(colleagueBackups)},
        {u"外部クラスDB保存フォルダパス"_qs, platform::fs::toStoredPath(colleagueOutside)}};
    // Used twice, on the colleague's class and later on the settings file. The Update has no
    // condition, which is enough as the table has a single row. After the save the document is
    // released, so the next reader takes it from the file.
    const auto writeSetting = [&](const QString& archive) {
        store::XmlTableCursor cursor;
        ASSERT_TRUE(classdata::OpenDocument(cursor, archive, kClassXml));
        for (const auto& [field, value] : colleagueSetting) {
            ASSERT_TRUE(cursor.Update(field, value, u"クラス設定"_qs));
        }
        ASSERT_TRUE(cursor.Save());
        store::MyXmlRWApp::ReleaseXML(archive, kClassXml);
    };
    writeSetting(colleague);

    const QString settingsFile = m_program.file(u"クラス設定データ(3年1組).zip"_qs);
    ASSERT_EQ(settings::WriteClassSettingsFile(colleague, settingsFile), settings::SettingsFileWrite::Written);
    const TableRow carried = archiveRows(settingsFile, kClassXml, u"クラス設定"_qs).front();
    for (const auto& [field, value] : colleagueSetting) {
        // The export empties the four fields. Compared as std::string, so a failure prints the
        // path that was carried along in readable form.
        EXPECT_EQ(carried.at(field).toStdString(), "") << field.toStdString();
    }

    // A class made here from the template: what a class of this computer holds.
    _stClassCreateInfo own = thirdGradeRecord(u"3"_qs);
    ASSERT_TRUE(m_service.CreateClass(own));
    const TableRow here = archiveRows(archiveOf(3, u"3"_qs), kClassXml, u"クラス設定"_qs).front();

    // This must come after the check that the written file is empty in these fields, because it
    // puts the colleague's values back into that same file.
    writeSetting(settingsFile);  // a file of an older release
    _stClassCreateInfo record;
    record.input.grade = 3;
    record.input.className = u"2"_qs;
    record.input.teacherName = u"佐藤 次郎"_qs;
    record.input.password = u"pw"_qs;
    record.input.settingsFilePath = settingsFile;
    ASSERT_TRUE(m_service.CreateClassFromSettingsFile(record));
    const TableRow made = archiveRows(archiveOf(3, u"2"_qs), kClassXml, u"クラス設定"_qs).front();
    for (const auto& [field, value] : colleagueSetting) {
        // Measured against class 3-3, made on the same computer, instead of fixed texts, so the
        // test still holds when the defaults for a new class change.
        EXPECT_EQ(made.at(field).toStdString(), here.at(field).toStdString()) << field.toStdString();
    }
    classcontext::_stClassSetting setting;
    ASSERT_EQ(accounts::ReadClassSetting(archiveOf(3, u"2"_qs), setting), accounts::RowRead::Read);
    EXPECT_TRUE(setting.autoBackup);
    EXPECT_EQ(setting.autoBackupFolder, dataFolder() + u"AutoBackUp/"_qs);
    EXPECT_EQ(setting.externalClassFolder, common::GetConfig().dataPaths().outsideFolder);
    EXPECT_FALSE(QFileInfo::exists(m_program.file(u"colleague"_qs)));
}

TEST_F(ClassCreationTest, AWholeSettingsFileReplacesTheTestsKeepsThePupilsAndDropsTheirScores) {
    // The class that takes the file has three terms and three levels, the file two and five. The
    // checks on 期区分 and 評価段階 can therefore pass only when the import has really changed them.
    const auto [archive, file] = classAndSettingsFile();
    const QString source = archiveOf(3, u"1"_qs);
    const settings::WholeImportResult result = accounts::ImportClassSettingsFile(archive, file);
    ASSERT_EQ(result.outcome, settings::WholeImportOutcome::Imported);
    EXPECT_FALSE(result.externalWork);
    store::resetStoreState();  // what follows is read from the saved archive

    for (const QString& table : {u"テスト設定"_qs, u"テスト情報"_qs, u"単元情報"_qs, u"単元観点評価"_qs, u"評価項目"_qs,
                                 u"期末観点評価"_qs, u"教科種類"_qs}) {
        EXPECT_EQ(archiveRows(archive, kClassXml, table), archiveRows(source, kClassXml, table)) << table.toStdString();
    }
    EXPECT_EQ(count(archive, u"名簿"_qs), 1) << "the pupils stay";
    EXPECT_EQ(count(archive, u"単元別得点"_qs), 0) << "their scores of the old tests go";
    const TableRow setting = archiveRows(archive, kClassXml, u"クラス設定"_qs).front();
    // The class keeps its own name, 2, although the file was written from class 3-1. Term division
    // and levels do come from the file.
    EXPECT_EQ(setting.at(u"組"_qs), u"2"_qs);
    EXPECT_EQ(setting.at(u"期区分"_qs), u"2"_qs);
    EXPECT_EQ(setting.at(u"評価段階"_qs), u"5"_qs);
    EXPECT_EQ(count(archive, u"持出し状態"_qs), count(archive, u"教科種類"_qs));
    EXPECT_GT(count(archive, u"標準期末所見文"_qs, u"[@評価区分=\"E\"][@期コード=\"4\"]"_qs), 0);
    EXPECT_GT(count(archive, u"標準単元所見文"_qs, u"[@評価区分=\"E\"]"_qs), 0);
}

TEST_F(ClassCreationTest, AWholeSettingsFileThatCannotBeReadLeavesTheClassAsItWas) {
    const auto [archive, file] = classAndSettingsFile();
    // Taken once before all cases. Every case must come back to this state, so one that leaves a
    // trace fails here and would also upset the cases after it.
    const ClassState before = stateOf(archive);
    // A file of the fourth grade.
    const QString otherGrade = m_program.file(u"4年.zip"_qs);
    // A copy is changed to grade 4, because the cases below still need the third-grade file as it
    // is.
    ASSERT_TRUE(QFile::copy(file, otherGrade));
    {
        store::XmlTableCursor cursor;
        ASSERT_TRUE(classdata::OpenDocument(cursor, otherGrade, kClassXml));
        ASSERT_TRUE(cursor.Update(u"学年"_qs, u"4"_qs, u"クラス設定"_qs));
        ASSERT_TRUE(cursor.Save());
    }
    struct Case {
        const char* name;
        QString file;
        // Names the one write that is made to fail: the kind of write, the archive, the document
        // and, where needed, the field. Without a value the import runs undisturbed and has to
        // refuse the file by itself.
        std::optional<tests::WriteToFail> fault;
        settings::WholeImportOutcome outcome;
        int storeMessages = 0;  // what the store tells about the failed write
    };
    const Case cases[] = {
        {"another grade", otherGrade, std::nullopt, settings::WholeImportOutcome::OtherGrade},
        {"no file", m_program.file(u"none.zip"_qs), std::nullopt, settings::WholeImportOutcome::Failed},
        // After the class's tables are gone: the copy, the term division, the save.
        {"copy fails", file, tests::WriteToFail{store::StoreWrite::Insert, archive, kClassXml},
         settings::WholeImportOutcome::Failed, 1},
        {"term division not written", file,
         tests::WriteToFail{store::StoreWrite::Update, archive, kClassXml, u"期区分"_qs},
         settings::WholeImportOutcome::Failed},
        {"not saved", file, tests::WriteToFail{store::StoreWrite::Save, archive, kClassXml},
         settings::WholeImportOutcome::NotSaved, 1},
    };
    // The three cases with a failing write stop the import at later and later steps, when the
    // class's own tables have already been removed from the document. Returning an error is not
    // enough there; the import has to put the old content back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<store::ScopedStoreFault> fault;
        if (c.fault) {
            fault.emplace(Failing(*c.fault));
        }
        // The recorded messages pile up over the cases, so only the growth during this one is
        // compared. The term division case expects none: its failure is told by the outcome alone.
        const size_t told = m_prompts.messages().size();
        for (int i = 0; i < c.storeMessages; ++i) {
            m_prompts.answerMessage(platform::ui::IDOK);
        }
        EXPECT_EQ(accounts::ImportClassSettingsFile(archive, c.file).outcome, c.outcome);
        EXPECT_EQ(m_prompts.messages().size() - told, static_cast<size_t>(c.storeMessages));
        // The failing write is lifted before the state is compared. The class is then looked at
        // twice: once as the store holds it, and after the store is emptied once more from the
        // archive on disk. A wrong document in memory would reach the disk with the next save.
        fault.reset();
        // The document as the store holds it now, which a later save would write.
        EXPECT_TRUE(stateOf(archive) == before);
        store::resetStoreState();
        EXPECT_TRUE(stateOf(archive) == before);
    }
}

// A file of another term division would leave the moral evaluations and the opinions the pupils have per term on
// terms the class no longer has: such a class is refused and stays as it was; once they are gone it takes the file.
TEST_F(ClassCreationTest, AWholeSettingsFileOfAnotherTermDivisionLeavesPupilsTermEntriesAlone) {
    const auto [archive, file] = classAndSettingsFile();
    // Either table alone must be enough for a refusal. Each round puts in one row, expects the
    // class to be refused and unchanged, and removes the row again so that the next round tests
    // its own table only.
    for (const auto& [table, code] : {std::pair{u"道徳総評価"_qs, 1}, std::pair{u"児童所見"_qs, 3}}) {
        SCOPED_TRACE(table.toStdString());
        {
            store::XmlTableCursor cursor;
            ASSERT_TRUE(classdata::OpenDocument(cursor, archive, kClassXml));
            // AddAttribute and AddField gather the parts of one row on the cursor, and Insert then
            // writes them. Both codes are given as attribute and as field, as the class's rows
            // hold them in both forms.
            cursor.AddAttribute(u"期コード"_qs, QString::number(code));
            cursor.AddAttribute(u"児童管理番号"_qs, u"1"_qs);
            cursor.AddField(u"期コード"_qs, QString::number(code));
            cursor.AddField(u"児童管理番号"_qs, u"1"_qs);
            ASSERT_TRUE(cursor.Insert({}, {}, table));
            ASSERT_TRUE(cursor.Save());
        }
        const ClassState before = stateOf(archive);
        EXPECT_EQ(accounts::ImportClassSettingsFile(archive, file).outcome,
                  settings::WholeImportOutcome::OtherTermDivision);
        store::resetStoreState();
        EXPECT_TRUE(stateOf(archive) == before);
        // Counted separately because ClassState does not cover these two tables.
        EXPECT_EQ(count(archive, table), 1);
        store::XmlTableCursor cursor;
        ASSERT_TRUE(classdata::OpenDocument(cursor, archive, kClassXml));
        ASSERT_TRUE(cursor.Delete(table, {}));
        ASSERT_TRUE(cursor.Save());
    }
    // The same archive and the same file as in the refused rounds: only the pupils' term entries
    // stood in the way.
    EXPECT_EQ(accounts::ImportClassSettingsFile(archive, file).outcome, settings::WholeImportOutcome::Imported);
}

TEST_F(ClassCreationTest, ABackupBringsTheClassBackWithItsTeachers) {
    _stClassCreateInfo record = thirdGradeRecord(u"2"_qs);
    ASSERT_TRUE(m_service.CreateClass(record));
    const QString archive = archiveOf(3, u"2"_qs);
    {
        store::XmlTableCursor cursor;
        ASSERT_TRUE(classdata::OpenDocument(cursor, archive, kClassXml));
        ASSERT_TRUE(cursor.UpdateInt(u"ID"_qs, 5, u"クラス設定"_qs, {}, true));
    }
    _stClassInfo listed = record.classInfo;
    // The music teacher gets an account and is named in the class before the backup is copied. The
    // backup therefore carries the name, and the account can be deleted below and made again from
    // it.
    RegisterAndAssign(u"音楽 先生"_qs, u"music"_qs, 60, {&listed});
    const QString backup = m_program.file(u"Talliard2019_3年2組20190601_120000.zip"_qs);
    ASSERT_TRUE(QFile::copy(archive, backup));
    // The store is emptied before the archive is removed, so that no document of it stays in
    // memory to stand in for the missing file.
    store::resetStoreState();
    ASSERT_TRUE(QFile::remove(archive));
    // With the account gone, its return after the restore can only come from the class archive.
    ASSERT_TRUE(DeleteSpecialTeacherAccount(u"音楽 先生"_qs));

    ASSERT_TRUE(RestoreClassArchive(backup));
    ASSERT_TRUE(QFile::exists(archive));
    EXPECT_EQ(archiveRows(archive, kClassXml, u"クラス設定"_qs).front().at(u"@ID"_qs), u"0"_qs);
    std::set<QString> teachers;
    ASSERT_TRUE(ReadSpecialTeacherNames(teachers));
    EXPECT_TRUE(teachers.contains(u"音楽 先生"_qs)) << "the teacher the class names has an account again";
    CDbClassList list;
    ClassRecords classes;
    list.LoadClassList(classes);
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes.front()->archivePath, archive);

    // The class is there again: the same backup is refused.
    m_prompts.answerMessage();
    EXPECT_FALSE(RestoreClassArchive(backup));
    EXPECT_EQ(m_prompts.messageTexts().back(), QString::fromUtf16(kClassRegisteredMessage));
}

TEST_F(ClassCreationTest, ADamagedClassArchiveGivesWayToItsBackup) {
    const auto [archive, backup] = damagedClassWithBackup();
    // The damaged archive occupies the target name but is no class archive by its code, so it
    // doesn't count as the class being there and no refusal is expected. The 11 read below shows
    // that the backup took its place.
    ASSERT_TRUE(RestoreClassArchive(backup));
    EXPECT_EQ(classdata::ReadDbCode(archive), 11);
}

TEST_F(ClassCreationTest, ADamagedClassArchiveStaysUntilItsBackupIsCopiedWhole) {
    const auto [archive, backup] = damagedClassWithBackup();
    // A backup holding a picture of two megabytes of random bytes, far more than any of its documents.
    const QString pictures = m_program.file(u"pictures"_qs);
    QDir().mkpath(pictures);
    QByteArray noise(2 << 20, Qt::Uninitialized);
    // 2 << 20 is 2,097,152 bytes, filled as 524,288 words of four bytes. Random bytes hardly
    // compress, so the backup stays well above the limit set below, and the fixed seed gives the
    // same bytes in each run.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    m_program.write(u"pictures/picture.bin"_qs, noise);
    ASSERT_TRUE(platform::archive::RunArchiver(u"picture.bin"_qs, true, backup, pictures, std::nullopt,
                                               common::GetConfig().archivePassword()));
    const QByteArray damaged = fileBytes(archive);
    // The disk takes no file past a megabyte: the documents the restore reads fit, the copy of the backup is cut.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // The soft limit is 1,048,576 bytes for one file. The hard limit keeps its old value, because
    // a process without privileges could not raise it again afterwards.
    const rlimit full{1 << 20, before.rlim_max};
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit returns an error that the copy can handle; by
    // default the signal would end the whole test program.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    // Two messages are expected, first that the copy failed and then that the restore did, so two
    // answers are queued.
    m_prompts.answerMessage().answerMessage();
    // The result is kept and checked later. The limit holds for the whole process, so it has to be
    // lifted before the expectations run and read or report anything.
    const bool restored = RestoreClassArchive(backup);
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(restored);
    EXPECT_EQ(m_prompts.messageTexts(),
              (QStringList{QString::fromUtf16(kFileCopyFailedMessage), QString::fromUtf16(kRestoreFailedMessage)}));
    // The old archive must be the same byte for byte. This holds when the copy goes to another
    // name first and replaces the archive only once it is whole; writing straight into it would
    // leave neither the old file nor the backup.
    EXPECT_EQ(fileBytes(archive), damaged);
    for (const QString& name : folderEntries(dataFolder())) {
        EXPECT_FALSE(name.contains(u".tmp"_qs)) << "no part of the copy stays: " << name.toStdString();
    }
}

TEST_F(ClassCreationTest, ARestoreRefusesWhatIsNoBackupOfAClassOfItsOwn) {
    _stClassCreateInfo record = thirdGradeRecord(u"2"_qs);
    ASSERT_TRUE(m_service.CreateClass(record));
    const QString archive = archiveOf(3, u"2"_qs);
    const QString settingsFile = m_program.file(u"settings.zip"_qs);
    ASSERT_EQ(settings::WriteClassSettingsFile(archive, settingsFile), settings::SettingsFileWrite::Written);
    const QString notAnArchive = m_program.file(u"notes.zip"_qs);
    writeBytes(notAnArchive, "not an archive");
    // A backup of 3-2 while another archive lists 3-2 and class3_2.zip is gone: no wait for a file that is not
    // there.
    const QString backup = m_program.file(u"backup.zip"_qs);
    ASSERT_TRUE(QFile::copy(archive, backup));
    // The store lets go of the archive before it is renamed, so later reads go by the files as
    // they now lie in the folder.
    store::resetStoreState();
    ASSERT_TRUE(QFile::rename(archive, QDir(dataFolder()).filePath(u"class_other.zip"_qs)));

    // Four different reasons and three messages: a missing file, a settings file, bytes that are
    // no archive, and a real backup whose class another archive already lists. The settings file
    // and the plain bytes are answered alike.
    const struct {
        QString backup;
        const char16_t* message;
    } cases[] = {
        {m_program.file(u"missing.zip"_qs), kNoFileMessage},
        {settingsFile, kNotClassDatabaseMessage},
        {notAnArchive, kNotClassDatabaseMessage},
        {backup, kClassRegisteredMessage},
    };
    for (const auto& c : cases) {
        m_prompts.answerMessage();
        EXPECT_FALSE(RestoreClassArchive(c.backup)) << c.backup.toStdString();
        EXPECT_EQ(m_prompts.messageTexts().back(), QString::fromUtf16(c.message)) << c.backup.toStdString();
        // Checked after every case, since a restore that copied first and refused afterwards would
        // leave a class3_2.zip that the next case would run into.
        EXPECT_FALSE(QFile::exists(archive));
    }
}

}  // namespace

}  // namespace tests
