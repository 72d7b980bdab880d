// The login's checks that show no window: what they find and what they tell and ask through the notices.

#include "accounts/AccountLogin.h"
#include "accounts/DataFolderCheck.h"
#include "accounts/DataFolderIds.h"
#include "accounts/LoginScreenIds.h"
#include "common/CConfig.h"
#include "common/MessageCaptions.h"
#include "platform/ini/PrivateProfile.h"
#include "store/StoreState.h"
#include "store/TempFolders.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/support/NoticeRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace tests {

namespace {

using platform::fs::FolderAccess;
using platform::notices::IDNO;
using platform::notices::IDYES;
using platform::notices::MessageButtons;

// Each test starts from the accounts' program folder and reads back what the checks showed through
// a recorder, so a test queues the user's answers before the call that asks.
class LoginChecksTest : public AccountsTest {
protected:
    void TearDown() override {
        // The folder access override outlives the test that installs it, so it is replaced by an
        // empty one here, before the base fixture takes its own setup down.
        platform::fs::overrideFolderAccess({});
        AccountsTest::TearDown();
    }
    NoticeRecorder m_notices;
};

TEST_F(LoginChecksTest, ADataFolderWithoutItsConfigurationArchiveIsMissingAndTheUserIsAsked) {
    EXPECT_EQ(accounts::CheckDataFolder(), FolderAccess::Usable);
    // Only the archive goes and the folder itself stays, yet the result must change from Usable to
    // Missing. The name is appended directly because dataFolder() ends with a separator.
    ASSERT_TRUE(QFile::remove(dataFolder() + u"ConfigXML.zip"_qs));
    EXPECT_EQ(accounts::CheckDataFolder(), FolderAccess::Missing);

    // Answers are used in the order queued: Yes makes the first call return true, No makes the
    // second return false.
    m_notices.answer(IDYES).answer(IDNO);
    EXPECT_TRUE(accounts::AskForAnotherDataFolder(FolderAccess::Missing));
    EXPECT_FALSE(accounts::AskForAnotherDataFolder(FolderAccess::Missing));
    ASSERT_EQ(m_notices.notices().size(), 2u);
    EXPECT_EQ(m_notices.texts()[0], QString::fromUtf16(accounts::datafolder::kDataFolderMissingQuestion));
    EXPECT_EQ(m_notices.notices()[0].caption, u"Talliard2019"_qs);
    EXPECT_EQ(m_notices.notices()[0].buttons, MessageButtons::YesNo);
}

// Local copies on, on a new account whose data location (~/.local/share) does not exist yet: the store makes its
// temporary folder there all the same, and the login finds the data folder that is there.
TEST_F(LoginChecksTest, WithLocalCopiesOnANewAccountTheDataFolderIsFound) {
    const QString appData = m_program.file(u"appdata"_qs);
    // The test means something only while this folder is absent, so a leftover one stops it here.
    ASSERT_FALSE(QFileInfo::exists(appData));
    ASSERT_TRUE(
        platform::ini::writeProfileString(common::CConfig::iniPath(), u"FILE_PATH"_qs, u"NORMAL_FLG"_qs, u"1"_qs));
    // The flag must be in the ini file before Load reads it, and the store state is reset
    // afterwards so that nothing set up under the earlier configuration carries over.
    common::GetConfig().Load();
    store::resetStoreState();
    ASSERT_TRUE(common::GetConfig().localCopy());

    EXPECT_EQ(accounts::CheckDataFolder(), FolderAccess::Usable);
    EXPECT_TRUE(m_notices.notices().empty());
    // Only the start of the path is compared; what follows Temp_ is left open.
    EXPECT_TRUE(store::TempFolder().startsWith(appData + u"/Velmora/Talliard/Temp_"_qs))
        << store::TempFolder().toStdString();
}

TEST_F(LoginChecksTest, AFolderThatCannotBeWrittenIsNamedInTheQuestion) {
    // cleanPath drops the trailing separator, so "/a/data/" becomes "/a/data", the form the
    // question shows.
    const QString folder = QDir::cleanPath(dataFolder());
    // Every path is reported as unwritable, so no permissions on disk have to change.
    platform::fs::overrideFolderAccess([](const QString&) { return FolderAccess::Unwritable; });
    EXPECT_EQ(accounts::CheckDataFolder(), FolderAccess::Unwritable);
    m_notices.answer(IDNO);
    EXPECT_FALSE(accounts::AskForAnotherDataFolder(FolderAccess::Unwritable));
    EXPECT_EQ(m_notices.texts(),
              QStringList{QString::fromUtf16(accounts::datafolder::kDataFolderUnwritableQuestion).arg(folder)});
}

// A wrong password: said without a secret question, offered with one, nothing when the question cannot be read.
TEST_F(LoginChecksTest, AWrongPasswordIsToldOrOffersTheSecretQuestion) {
    const struct {
        const char* name;
        int questionCode;
        // Empty where no Yes or No is expected; no answer is queued then.
        std::optional<int> answer;
        QString told;
        bool taken;
    } cases[] = {
        {"no question", 0, std::nullopt, QString::fromUtf16(accounts::login::kWrongPasswordMessage), false},
        {"question offered, taken", 2, IDYES, QString::fromUtf16(accounts::login::kOfferSecretQuestionMessage), true},
        {"question offered, declined", 2, IDNO, QString::fromUtf16(accounts::login::kOfferSecretQuestionMessage),
         false},
        {"question unreadable", -1, std::nullopt, QString(), false},
    };
    for (const auto& c : cases) {
        // A fresh recorder per case keeps one row's notices out of the next row's comparison.
        NoticeRecorder notices;
        if (c.answer) {
            notices.answer(*c.answer);
        }
        EXPECT_EQ(accounts::OfferSecretQuestion(c.questionCode), c.taken) << c.name;
        // An empty text stands for no notice at all, so it must become an empty list and not a
        // list holding one empty string.
        EXPECT_EQ(notices.texts(), c.told.isEmpty() ? QStringList() : QStringList{c.told}) << c.name;
        if (!c.told.isEmpty()) {
            EXPECT_EQ(notices.notices()[0].caption, QString::fromUtf16(common::kPasswordErrorCaption)) << c.name;
        }
    }
}

}  // namespace

}  // namespace tests
