#include "app/ClassBackup.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "tests/app/menu/MenuFixture.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace app;
using namespace classcontext;
using namespace common;

namespace tests {

TEST_F(MenuTest, TheLogoutBacksUpOnlyAClassWithWorkInIt) {
    struct Case {
        const char* name;
        QString archive;
        qint64 size;
        bool autoBackup;
        bool externalWork;
        bool admin;
        QString backup;  // the pattern of the backup made; empty: none
    };
    const std::vector<Case> cases = {
        {"one byte below the size of a class with work", u"class3_1.zip"_qs, 28708, true, false, false, {}},
        {"a class with work", u"class3_1.zip"_qs, 28709, true, false, false, uR"(^_class3_1_\d{14}\.zip$)"_qs},
        {"a class name ending in letters of the extension", u"class3_zip.zip"_qs, 40000, true, false, false,
         uR"(^_class3_zip_\d{14}\.zip$)"_qs},
        {"automatic backup off", u"class3_1.zip"_qs, 40000, false, false, false, {}},
        {"an external-work copy", u"class3_1.zip"_qs, 40000, true, true, false, {}},
        {"the administrator", u"class3_1.zip"_qs, 40000, true, false, true, {}},
    };
    CClassContext& ctx = m_frame->ClassContext();
    for (const Case& c : cases) {
        const QString folder = m_program.file(u"backups/"_qs);
        QDir(folder).removeRecursively();
        ctx.SetArchivePath(m_program.write(u"school/"_qs + c.archive, QByteArray(c.size, 'x')));
        ctx.screen().classSetting.autoBackup = c.autoBackup;
        ctx.screen().classSetting.autoBackupFolder = folder;
        ctx.SetExternalWork(c.externalWork);
        GetConfig().setAdminMode(c.admin);
        EXPECT_TRUE(BackUpClassAtLogout(ctx)) << c.name;
        const QStringList made = QDir(folder).entryList(QDir::Files);
        if (c.backup.isEmpty()) {
            EXPECT_TRUE(made.isEmpty()) << c.name;
        } else {
            ASSERT_EQ(made.size(), 1) << c.name;
            EXPECT_TRUE(QRegularExpression(c.backup).match(made[0]).hasMatch()) << c.name;
            EXPECT_EQ(QFileInfo(folder + made[0]).size(), c.size) << c.name;
        }
    }
    GetConfig().setAdminMode(false);
}

TEST_F(MenuTest, AFailedBackupIsToldAndKeepsTheLogoutGoing) {
    CClassContext& ctx = m_frame->ClassContext();
    ctx.SetArchivePath(m_program.write(u"school/class3_1.zip"_qs, QByteArray(30000, 'x')));
    ctx.screen().classSetting.autoBackup = true;
    // A file where the backup folder should be.
    ctx.screen().classSetting.autoBackupFolder = m_program.write(u"occupied"_qs, "x");
    m_prompts.answerMessage();
    EXPECT_FALSE(BackUpClassAtLogout(ctx));
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{u"自動バックアップに失敗しました。"_qs});
}

}  // namespace tests
