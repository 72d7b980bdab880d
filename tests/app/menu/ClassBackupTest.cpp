/*
 * Makes real classes through the creation service and runs the logout backup on them, judging the
 * outcome by the files left in a backup folder and by the messages shown. newClass and addPupil
 * prepare the archives on disk. The first test then sets the archive, the setting and the modes
 * row by row before each call, since the backup takes them from the class context and the global
 * configuration. The second test points the folder at a plain file so that the backup has to fail.
 */
#include "accounts/CDbClassCreate.h"
#include "app/ClassBackup.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "settings/CTestSettings.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"
#include "tests/accounts/ClassDocuments.h"
#include "tests/app/menu/MenuFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace app;
using namespace classcontext;
using namespace common;

namespace tests {

namespace {

// A third-grade class as a teacher makes it with the new-class wizard (国語 and 算数 with the maker's yearly tests)
// by the program's class-creation service; its archive, no document of it left loaded.
QString newClass(const QString& className) {
    // The term division and the number of evaluation levels go both into the model and into the
    // record below, and the two are given the same values. The yearly tests are chosen for
    // subjects 10 and 30 alone. These expectations don't stop the helper, so a refused choice
    // shows up as a failure and the archive path is returned all the same.
    settings::CTestSettings model;
    model.LoadForNewClass(3);
    EXPECT_TRUE(chooseYearlyTest(model, 10, u"1310101"_qs));
    EXPECT_TRUE(chooseYearlyTest(model, 30, u"1330103"_qs));
    model.SetTermDivision(3);
    model.SetEvaluationLevels(3);
    accounts::_stClassCreateInfo record;
    record.input.grade = 3;
    record.input.className = className;
    record.input.teacherName = u"山田 花子"_qs;
    record.input.password = u"abc123"_qs;
    record.input.passwordConfirmation = record.input.password;
    record.input.secretQuestionCode = 2;
    record.input.secretAnswer = u"さくら小"_qs;
    record.termDivision = 3;
    record.evaluationLevels = 3;
    record.testSettings = &model;
    accounts::CDbClassCreate service;
    EXPECT_TRUE(service.CreateClass(record));
    store::MyXmlRWApp::ReleaseXML(record.newArchivePath, u"class.xml"_qs);
    return record.newArchivePath;
}

// The class's first pupil, saved into its archive and forgotten by the store.
void addPupil(const QString& archive) {
    store::XmlTableCursor cursor;
    // A fatal assertion in a helper leaves just the helper, so the calling test still goes on
    // after a failure here.
    ASSERT_TRUE(classdata::OpenDocument(cursor, archive, u"class.xml"_qs));
    // The pupil number 0 is given twice, once to pick the row and once among the values written to
    // it.
    AddRow(cursor, u"名簿"_qs, {{u"児童管理番号"_qs, u"0"_qs}},
           {{u"児童管理番号"_qs, u"0"_qs}, {u"出席番号"_qs, u"1"_qs}, {u"氏名"_qs, u"青木 一郎"_qs}});
    ASSERT_TRUE(cursor.Save());
    store::MyXmlRWApp::ReleaseXML(archive, u"class.xml"_qs);
}

}  // namespace

TEST_F(MenuTest, TheLogoutBacksUpAClassOnceItHoldsWork) {
    const QString empty = newClass(u"1"_qs);
    const QString withPupil = newClass(u"2"_qs);
    addPupil(withPupil);
    // The base name drops every trailing letter of the extension.
    const QString zipNamed = QFileInfo(withPupil).absolutePath() + u"/class3_zip.zip"_qs;
    // The copy has the same content as the class with a pupil, so its name alone is under test.
    // From class3_zip.zip the backup must keep the whole of class3_zip in its own name.
    ASSERT_TRUE(QFile::copy(withPupil, zipNamed));
    struct Case {
        const char* name;
        QString archive;
        bool autoBackup;
        bool externalWork;
        bool admin;
        QString backup;  // the pattern of the backup made; empty: none
    };
    // Rows two and three must give a backup named with an underscore, the class file's base name,
    // another underscore and 14 digits. The last three rows use the class of row two again and
    // change one flag each, so a backup missing there is due to that flag.
    const std::vector<Case> cases = {
        {"a new class", empty, true, false, false, {}},
        {"a class with its first pupil", withPupil, true, false, false, uR"(^_class3_2_\d{14}\.zip$)"_qs},
        {"a class name ending in letters of the extension", zipNamed, true, false, false,
         uR"(^_class3_zip_\d{14}\.zip$)"_qs},
        {"automatic backup off", withPupil, false, false, false, {}},
        {"an external-work copy", withPupil, true, true, false, {}},
        {"the administrator", withPupil, true, false, true, {}},
    };
    CClassContext& ctx = m_frame->ClassContext();
    for (const Case& c : cases) {
        const QString folder = m_program.file(u"backups/"_qs);
        // With the folder gone before each row, a file found afterwards was made by that row.
        // Listing a folder that doesn't exist gives an empty list, which suits the rows that
        // expect no backup.
        QDir(folder).removeRecursively();
        ctx.SetArchivePath(c.archive);
        ctx.screen().classSetting.autoBackup = c.autoBackup;
        ctx.screen().classSetting.autoBackupFolder = folder;
        ctx.SetExternalWork(c.externalWork);
        GetConfig().setAdminMode(c.admin);
        // True is expected also where no backup is made, so the folder has to tell the two
        // outcomes apart.
        EXPECT_TRUE(BackUpClassAtLogout(ctx)) << c.name;
        const QStringList made = QDir(folder).entryList(QDir::Files);
        if (c.backup.isEmpty()) {
            EXPECT_TRUE(made.isEmpty()) << c.name;
        } else {
            // Fatal because the next lines index the first entry.
            ASSERT_EQ(made.size(), 1) << c.name;
            EXPECT_TRUE(QRegularExpression(c.backup).match(made[0]).hasMatch()) << c.name;
            EXPECT_EQ(QFileInfo(folder + made[0]).size(), QFileInfo(c.archive).size()) << c.name;
        }
    }
    // The last row leaves the administrator mode on.
    GetConfig().setAdminMode(false);
}

TEST_F(MenuTest, AFailedBackupIsToldAndKeepsTheLogoutGoing) {
    CClassContext& ctx = m_frame->ClassContext();
    const QString archive = newClass(u"1"_qs);
    addPupil(archive);
    ctx.SetArchivePath(archive);
    ctx.screen().classSetting.autoBackup = true;
    // A file where the backup folder should be.
    ctx.screen().classSetting.autoBackupFolder = m_program.write(u"occupied"_qs, "x");
    // The answer is queued before the call because the message comes up inside it.
    m_prompts.answerMessage();
    EXPECT_FALSE(BackUpClassAtLogout(ctx));
    // Comparing the whole list also proves that the failure is told once and nothing else is
    // shown.
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{u"自動バックアップに失敗しました。"_qs});
}

}  // namespace tests
