// The version dialogs: the login screen's version dialog with its labels, support link and the hand-over to the
// updater; the settings page's version popup; and the master-data update with its confirmation.

#include "accounts/LoginScreenIds.h"
#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/RunMode.h"
#include "controls/CExStatic.h"
#include "platform/ipc/CloseChannel.h"
#include "platform/shell/OpenUrl.h"
#include "program/FrameServicesMaker.h"
#include "program/ProgramScreens.h"
#include "store/ArchiveBounds.h"
#include "store/ConfigXml.h"
#include "store/GetDocument.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"
#include "tests/accounts/FrameFixture.h"
#include "tests/support/CraftedZips.h"
#include "tests/support/ScriptedDialogs.h"
#include "version/CUpdateDB.h"
#include "version/CUpdateDBCert.h"
#include "version/CVersionPopup.h"
#include "version/CVersionUpdate.h"
#include "version/MasterArchiveUpdate.h"
#include "version/MasterVersionInfo.h"
#include "version/VersionDialogIds.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTest>

using namespace version;
using platform::ui::IDCANCEL;
using platform::ui::IDOK;

namespace {

// Puts the version dialogs to work on real archives in the test's program folder and judges them
// by their labels, their messages and the files they leave behind. Archives to be offered are
// copies of the installed masters, changed through a store cursor and then dropped from the store,
// so that later reads come from the file. Modal dialogs are answered by callbacks registered
// before they open; the confirmation opens inside the update dialog's own callback. A successful
// update shows in two places: the bytes of the installed archive and the stamp in the
// configuration archive.
const QString kMasterXml = u"BaseXML.xml"_qs;

// A file that cannot be opened gives an empty array and no failure of its own.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Adds to the frame fixture a recorder for opened web addresses and the helpers that prepare
// master archives and run an update through both of its dialogs.
class VersionDialogsTest : public tests::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Addresses are only noted and reported as opened, so no browser starts during a test.
        platform::shell::setUrlOpener([this](const QUrl& url) {
            m_opened << url.toString();
            return true;
        });
    }
    void TearDown() override {
        // The opener holds a pointer to this fixture and must be taken out before the fixture is
        // gone.
        platform::shell::setUrlOpener({});
        FrameTest::TearDown();
    }

    // A copy of the installed masters under another name, its distribution date changed.
    QString mastersDated(const QString& date) {
        // The path is the same at every call: a second call replaces the archive made by the
        // first, and the path returned earlier then names the new content.
        const QString path = m_program.file(u"new/BaseXML.zip"_qs);
        QDir().mkpath(m_program.file(u"new"_qs));
        QFile::remove(path);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(QFile::copy(common::GetBaseArchivePath(), path));
        {
            // The inner scope closes the cursor before the archive is dropped from the store
            // below.
            store::XmlTableCursor cursor;
            EXPECT_TRUE(classdata::OpenDocument(cursor, path, kMasterXml));
            EXPECT_TRUE(cursor.Update(u"最終更新日"_qs, date, u"バージョン情報"_qs));
            EXPECT_TRUE(cursor.Save());
        }
        store::ForgetArchive(path);
        return path;
    }

    // The masters of the archive updated in place: a later version row after the first.
    void addVersionRow(const QString& archive, const QString& version, const QString& date) {
        {
            store::XmlTableCursor cursor;
            ASSERT_TRUE(classdata::OpenDocument(cursor, archive, kMasterXml));
            // The fields are collected first; Insert then writes them together as one new row of
            // the version table.
            cursor.AddField(u"バージョン番号"_qs, version);
            cursor.AddField(u"最終更新日"_qs, date);
            ASSERT_TRUE(cursor.Insert({}, {}, u"バージョン情報"_qs));
            ASSERT_TRUE(cursor.Save());
        }
        store::ForgetArchive(archive);
    }

    QString text(platform::ui::Dialog& dialog, int id) { return dialog.itemText(id); }

    void click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // The update dialog names the file and presses its button; the confirmation is handled by `confirm`.
    void updateFrom(const QString& path, std::function<int(CUpdateDBCert&)> confirm) {
        // Both answers must be in place before doModal. That call runs the first callback, whose
        // OnUpdate opens the confirmation and so runs the second before it returns.
        tests::ScriptedDialogs dialogs;
        dialogs.answer(update::kDialog, [path](platform::ui::Dialog& d) {
            d.setItemText(update::kPathEdit, path);
            static_cast<CUpdateDB&>(d).OnUpdate();
            return d.result();
        });
        // What confirm returns becomes the result of the confirmation, so a test can refuse as
        // well as accept.
        dialogs.answer(update::kCertDialog,
                       [confirm](platform::ui::Dialog& d) { return confirm(static_cast<CUpdateDBCert&>(d)); });
        CUpdateDB dialog;
        // The update dialog ends with IDOK in either case; kCancelled from the confirmation does
        // not make it IDCANCEL.
        EXPECT_EQ(dialog.doModal(), IDOK);
    }

    QStringList m_opened;
};

TEST_F(VersionDialogsTest, TheVersionDialogShowsTheVersionTheDistributionDateAndTheSupportLink) {
    // The last part of the label is VersionNo, the installed number: 7 gives 1.0.7 although 8 is
    // known as newest. Without the key, or without the file, it is 0.
    struct Case {
        const char* versionIni;
        const char* label;
    } cases[] = {{"[Version]\r\nVersionNo=7\r\nnewVersionNo=8\r\n", "Version : 1.0.7"},
                 {"[Version]\r\nnewVersionNo=8\r\n", "Version : 1.0.0"},
                 {nullptr, "Version : 1.0.0"}};
    for (const Case& c : cases) {
        QFile::remove(m_program.file(u"version.ini"_qs));
        if (c.versionIni) {
            m_program.write(u"version.ini"_qs, c.versionIni);
        }
        CVersionUpdate dialog;
        ASSERT_TRUE(dialog.create());
        EXPECT_EQ(text(dialog, dialog::kVersion), QString::fromLatin1(c.label));
        EXPECT_EQ(text(dialog, dialog::kDistribution), u"データベース配布日 : 2019/03/15 09:00:00"_qs);
        EXPECT_EQ(text(dialog, dialog::kSupportLink), u"https://www.example.jp/talliard2019/support/"_qs);
        EXPECT_FALSE(dialog.item(dialog::kUpdaterButton)->isHidden());
    }
    CVersionUpdate dialog;
    ASSERT_TRUE(dialog.create());
    // The link is pressed with a real mouse event, for which the dialog has to be on screen.
    dialog.show();
    click(dialog.item(dialog::kSupportLink));
    EXPECT_EQ(m_opened, QStringList{u"https://www.example.jp/talliard2019/support/"_qs});

    // Changed before another dialog is created; the dialogs above were built under the earlier
    // variant and had the button showing.
    common::runMode().variant = common::Variant::SharedSystemFolder;
    CVersionUpdate shared;
    ASSERT_TRUE(shared.create());
    EXPECT_TRUE(shared.item(dialog::kUpdaterButton)->isHidden());
}

TEST_F(VersionDialogsTest, TheLoginScreensVersionButtonOpensTheVersionDialog) {
    accounts::CLoginBase& screen = openLoginScreen();
    ASSERT_TRUE(screen.item(accounts::login::kVersionButton)->isEnabled());
    tests::ScriptedDialogs dialogs;
    dialogs.answer(dialog::kDialog, [](platform::ui::Dialog& d) {
        // Only the beginning is compared, because the number after it depends on version.ini,
        // which this test does not set.
        EXPECT_TRUE(d.itemText(dialog::kVersion).startsWith(u"Version : 1.0."_qs));
        return IDOK;
    });
    click(screen.item(accounts::login::kVersionButton));
    EXPECT_EQ(dialogs.shown(), std::vector<int>{dialog::kDialog});
}

// The dialog opens with the keyboard on OK, its default button: Enter closes it, and starts neither the updater nor the
// master update.
TEST_F(VersionDialogsTest, TheVersionDialogOpensOnOkAndEnterClosesIt) {
    accounts::CLoginBase& screen = openLoginScreen();
    tests::ScriptedDialogs dialogs;
    // Filled in by the callback and judged after the click, when the dialog has closed. The
    // pointers are then only compared, not followed.
    QWidget* focused = nullptr;
    QWidget* ok = nullptr;
    int result = -1;
    dialogs.answer(dialog::kDialog, [&](platform::ui::Dialog& d) {
        d.show();
        // Qt reports a focus widget only within the active window, so the dialog is made active
        // before the question.
        QApplication::setActiveWindow(&d);
        QCoreApplication::processEvents();
        focused = QApplication::focusWidget();
        ok = d.item(dialog::kOkButton);
        // Without a focused widget the key goes to the dialog itself; the missing focus is then
        // reported by the comparison below instead of ending in a null pointer here.
        QTest::keyClick(focused ? focused : &d, Qt::Key_Return);
        // A dialog still visible after Enter counts as -1, which cannot be mistaken for IDOK.
        result = d.isVisible() ? -1 : d.result();
        return result;
    });
    click(screen.item(accounts::login::kVersionButton));
    EXPECT_EQ(dialogs.shown(), std::vector<int>{dialog::kDialog});
    EXPECT_EQ(focused, ok) << "the keyboard starts on OK";
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(m_prompts.messages().empty()) << "nothing started, nothing asked";
    EXPECT_TRUE(screen.isVisible());
}

TEST_F(VersionDialogsTest, MastersThatCannotBeReadCloseTheVersionDialog) {
    ASSERT_TRUE(QFile::remove(common::GetBaseArchivePath()));
    // Another archive takes the place of the masters, so the file exists but the expected data
    // cannot be read from it. The copy needs the removal above, as QFile::copy does not overwrite.
    ASSERT_TRUE(QFile::copy(common::GetClassTemplateArchivePath(), common::GetBaseArchivePath()));
    m_prompts.answerMessage();
    CVersionUpdate dialog;
    // Nobody answers the dialog here: it ends with IDCANCEL by itself once the message has been
    // shown.
    EXPECT_EQ(dialog.doModal(), IDCANCEL);
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{u"ベースXMLからデータを読み込めませんでした。"_qs});
}

TEST_F(VersionDialogsTest, ThePopupShowsTheOpenClassAndRefusesAClassTheConfigurationDoesNotList) {
    // An open class alone is not enough for the popup. Class 1 of grade 3 is set here but has no
    // row in the configuration yet, so the first popup is refused; the same context succeeds after
    // the row is added.
    classcontext::CClassContext& context = m_frame->ClassContext();
    context.SetArchivePath(u"/school/3年1組.zip"_qs);
    context.screen().header.grade = 3;
    context.screen().header.className = u"1"_qs;

    m_prompts.answerMessage();
    CVersionPopup unlisted;
    EXPECT_EQ(unlisted.doModal(), IDCANCEL);
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{u"設定XMLからデータを読み込めませんでした。"_qs});

    {
        // The scope ends the cursor, with its row saved, before the popup reads the configuration.
        store::XmlTableCursor config;
        ASSERT_TRUE(classdata::OpenDocument(config, common::GetConfigArchivePath(), store::configxml::kDocument));
        tests::AddRow(config, u"クラス情報"_qs, {{u"学年"_qs, u"3"_qs}, {u"組"_qs, u"1"_qs}}, {});
        ASSERT_TRUE(config.Save());
    }
    CVersionPopup popup;
    ASSERT_TRUE(popup.create());
    EXPECT_EQ(popup.itemText(popup::kVersion), u"Version 1.0"_qs);
    EXPECT_EQ(popup.itemText(popup::kLastUpdate), u"データベース最終更新日時：2019/03/15 09:00:00"_qs);
    EXPECT_EQ(popup.itemText(popup::kLocation), u"/school/3年1組.zip"_qs);
    EXPECT_EQ(popup.itemText(popup::kSupportLink), u"https://www.example.jp/talliard2019/support/"_qs);
    popup.show();
    click(popup.item(popup::kSupportLink));
    EXPECT_EQ(m_opened.size(), 1);
}

TEST_F(VersionDialogsTest, OnlyWebAddressesFromTheDataAreOpened) {
    for (const char* address :
         {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "smb://host/share", ""}) {
        EXPECT_FALSE(platform::shell::openUrl(QString::fromLatin1(address))) << address;
    }
    EXPECT_TRUE(platform::shell::openUrl(u"http://www.example.jp/"_qs));
    // The list holds the one accepted address and nothing else, which shows that the refused ones
    // never reached the opener, beyond returning false.
    EXPECT_EQ(m_opened, QStringList{u"http://www.example.jp/"_qs});
}

TEST_F(VersionDialogsTest, ANewerMasterArchiveReplacesTheInstalledOneAndIsStamped) {
    const QString newer = mastersDated(u"2020/04/01 08:00:00"_qs);
    // The installed masters are open in the store, as after any screen read them.
    ASSERT_TRUE(ReadDistributionDate(common::GetBaseArchivePath()));
    m_prompts.answerMessage();
    // The confirmation must set the offered 2020/04/01 against the installed 2019/03/15; the later
    // date is no older data, so there is no warning.
    updateFrom(newer, [this](CUpdateDBCert& cert) {
        EXPECT_EQ(cert.itemText(update::kNewDate), u"2020/04/01 08:00:00"_qs);
        EXPECT_EQ(cert.itemText(update::kCurrentDate), u"2019/03/15 09:00:00"_qs);
        EXPECT_EQ(cert.itemText(update::kCurrentUpdate), u"2019/03/15 09:00:00"_qs);
        EXPECT_FALSE(cert.warnsOfOlderData());
        return update::kConfirmed;
    });
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{u"データベースを更新しました。"_qs});
    // The installed file equals the offered one byte for byte. The stamp of the update is
    // therefore not written into the masters but into the configuration archive, read below.
    EXPECT_EQ(bytesOf(common::GetBaseArchivePath()), bytesOf(newer));
    EXPECT_EQ(ReadDistributionDate(common::GetBaseArchivePath())->toString(u"yyyy/MM/dd"_qs), u"2020/04/01"_qs)
        << "the store reads the new masters, not the old ones it had open";
    store::XmlTableCursor config;
    ASSERT_TRUE(classdata::OpenDocument(config, common::GetConfigArchivePath(), store::configxml::kDocument));
    ASSERT_TRUE(config.Select(u"更新"_qs));
    EXPECT_EQ(config.GetString(u"配布日"_qs), u"2020/04/01 08:00:00"_qs);
}

// Masters updated in place hold more than one version row, each after the earlier ones: the version dialog, the
// update confirmation with its warning of older data, and the stamp of an update all take the last row. Offered
// masters whose first row is later than the installed first row but whose last row is earlier are older data.
TEST_F(VersionDialogsTest, EveryReaderTakesTheLastVersionRow) {
    // The installed masters now carry 2019/03/15 in the first row and 2019/09/01 in the last.
    addVersionRow(common::GetBaseArchivePath(), u"1.01"_qs, u"2019/09/01 10:00:00"_qs);
    {
        CVersionUpdate dialog;
        ASSERT_TRUE(dialog.create());
        EXPECT_EQ(text(dialog, dialog::kDistribution), u"データベース配布日 : 2019/09/01 10:00:00"_qs);
    }

    // The first offer begins with 2019/06/01, later than the installed first row of 2019/03/15,
    // but ends with 2019/08/01, earlier than 2019/09/01. A reader that took first rows would call
    // it newer and give no warning. The order of the offers counts: the first is declined, so the
    // second still meets 2019/09/01 as the current date.
    struct Offer {
        const char* name;
        QString firstRowsDate;
        QString lastVersion;
        QString lastDate;
        bool older;
    } const offers[] = {
        {"older masters, declined", u"2019/06/01 08:00:00"_qs, u"1.00"_qs, u"2019/08/01 08:00:00"_qs, true},
        {"newer masters, taken", u"2020/04/01 08:00:00"_qs, u"2.05"_qs, u"2020/06/30 12:00:00"_qs, false},
    };
    for (const Offer& offer : offers) {
        SCOPED_TRACE(offer.name);
        const QString offered = mastersDated(offer.firstRowsDate);
        addVersionRow(offered, offer.lastVersion, offer.lastDate);
        // Only an update that is carried out ends with a message, so an answer is prepared for
        // that offer alone.
        if (!offer.older) {
            m_prompts.answerMessage();
        }
        updateFrom(offered, [&offer](CUpdateDBCert& cert) {
            EXPECT_EQ(cert.itemText(update::kNewDate), offer.lastDate);
            EXPECT_EQ(cert.itemText(update::kCurrentDate), u"2019/09/01 10:00:00"_qs);
            EXPECT_EQ(cert.warnsOfOlderData(), offer.older);
            return offer.older ? update::kCancelled : update::kConfirmed;
        });
    }
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{u"データベースを更新しました。"_qs});

    CVersionUpdate dialog;
    ASSERT_TRUE(dialog.create());
    EXPECT_EQ(text(dialog, dialog::kDistribution), u"データベース配布日 : 2020/06/30 12:00:00"_qs);
    store::XmlTableCursor config;
    ASSERT_TRUE(classdata::OpenDocument(config, common::GetConfigArchivePath(), store::configxml::kDocument));
    ASSERT_TRUE(config.Select(u"更新"_qs));
    // Version number and date must come from the same row: 2.05 belongs to 2020/06/30, the last
    // row of the masters taken.
    EXPECT_EQ(config.GetString(u"バージョン番号"_qs), u"2.05"_qs);
    EXPECT_EQ(config.GetString(u"配布日"_qs), u"2020/06/30 12:00:00"_qs);
}

// File names differ in letter case here: masters beside the installed ones, named like them in other letters, are
// another file and may take their place.
TEST_F(VersionDialogsTest, MastersNamedLikeTheInstalledOnesInOtherLettersAreAnotherFile) {
    const QString other = QFileInfo(common::GetBaseArchivePath()).absolutePath() + u"/basexml.zip"_qs;
    // The copy is itself a test of the folder: where letter case is ignored, the target would
    // already exist and QFile::copy would fail.
    ASSERT_TRUE(QFile::copy(mastersDated(u"2020/04/01 08:00:00"_qs), other));
    m_prompts.answerMessage();
    updateFrom(other, [](CUpdateDBCert&) { return update::kConfirmed; });
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{u"データベースを更新しました。"_qs});
    EXPECT_EQ(bytesOf(common::GetBaseArchivePath()), bytesOf(other));
}

TEST_F(VersionDialogsTest, AnOlderArchiveIsWarnedOfAndCancellingKeepsTheInstalledOne) {
    const QByteArray installed = bytesOf(common::GetBaseArchivePath());
    const QString older = mastersDated(u"2018/04/01 08:00:00"_qs);
    // 2018/04/01 lies before the installed 2019/03/15. The warning has to show in the flag and in
    // the wording of the question. No message is prepared, since a cancelled update announces
    // nothing.
    updateFrom(older, [](CUpdateDBCert& cert) {
        EXPECT_TRUE(cert.warnsOfOlderData());
        EXPECT_EQ(cert.itemText(update::kQuestion),
                  u"データベースが古い状態に戻る可能性があります！\r\n更新を実行しますか？"_qs);
        return update::kCancelled;
    });
    EXPECT_EQ(bytesOf(common::GetBaseArchivePath()), installed);
}

TEST_F(VersionDialogsTest, AFileThatIsNoMasterArchiveOrNoFileAtAllLeavesTheInstalledOneAsItWas) {
    const QByteArray installed = bytesOf(common::GetBaseArchivePath());
    const QString notMasters = m_program.file(u"other.zip"_qs);
    // A genuine archive, but without the masters' data, so it passes the update dialog's own
    // checks and fails only when the confirmation reads it.
    ASSERT_TRUE(QFile::copy(common::GetConfigArchivePath(), notMasters));

    // The confirmation cannot read it: it says so and ends with 3; the update dialog closes.
    m_prompts.answerMessage();
    {
        tests::ScriptedDialogs dialogs;
        // Only the update dialog gets an answer; the confirmation ends by itself before there is
        // anything to confirm, which is why updateFrom is not used.
        dialogs.answer(update::kDialog, [&](platform::ui::Dialog& d) {
            d.setItemText(update::kPathEdit, notMasters);
            static_cast<CUpdateDB&>(d).OnUpdate();
            return d.result();
        });
        CUpdateDB dialog;
        EXPECT_EQ(dialog.doModal(), IDOK);
    }
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{u"データベースの問い合わせに失敗しました。"_qs});

    // Masters of a few MB whose document inflates to a GB: named before anything of them is read.
    const QString inflating = m_program.write(
        u"new/inflating.zip"_qs, tests::craftZip({tests::inflatingEntry(kMasterXml, 1024U * 1024 * 1024)}));
    // The installed masters themselves, under another path: through a link, and with a step that leads back.
    const QString link = m_program.file(u"link.zip"_qs);
    // Neither this link nor the path with the step back equals the installed path as text, so both
    // are recognised only if the dialog compares the files they lead to.
    ASSERT_TRUE(QFile::link(common::GetBaseArchivePath(), link));
    const QString sameFile =
        u"更新元のデータベースと，更新先のデータベースのパスが同一です。\nこのパスは指定できません。"_qs;
    // An empty path and a path to nothing give the same message, while config.ini, which exists
    // but is no archive, gives another.
    struct Case {
        QString path;
        QString message;
    } cases[] = {
        {link, sameFile},
        {QFileInfo(common::GetBaseArchivePath()).absolutePath() + u"/../Data_Talliard2019/BaseXML.zip"_qs, sameFile},
        {m_program.file(u"missing.zip"_qs), u"ファイルがありません。"_qs},
        {QString(), u"ファイルがありません。"_qs},
        {m_program.file(u"config.ini"_qs), u"データベースファイルが指定されていません"_qs},
        {inflating, store::ArchiveTooLargeMessage(inflating)},
    };
    for (const Case& c : cases) {
        tests::ScriptedPrompter prompts;
        prompts.answerMessage();
        // Created but not run modally, so OnUpdate can be called directly and returns after its
        // one message.
        CUpdateDB dialog;
        ASSERT_TRUE(dialog.create());
        dialog.setItemText(update::kPathEdit, c.path);
        dialog.OnUpdate();
        EXPECT_EQ(prompts.messageTexts(), QStringList{c.message}) << c.path.toStdString();
    }
    // One comparison after the loop covers all the refusals, as any of them that wrote to the
    // installed archive would show here.
    EXPECT_EQ(bytesOf(common::GetBaseArchivePath()), installed);
}

TEST_F(VersionDialogsTest, BrowsingProposesTheMasterArchiveFirstAndThenTheChosenFile) {
    const QString chosen = m_program.file(u"new/Masters2020.zip"_qs);
    // The answers are used in order: first a file, then a cancelled choice. The chosen file is
    // never created, so the dialog has to take the path as it was given.
    m_prompts.answerFile(chosen).answerFile(std::nullopt);
    CUpdateDB dialog;
    ASSERT_TRUE(dialog.create());
    dialog.OnBrowse();
    EXPECT_EQ(dialog.itemText(update::kPathEdit), chosen);
    dialog.OnBrowse();
    EXPECT_EQ(dialog.itemText(update::kPathEdit), chosen) << "a cancelled choice keeps the path";

    const auto& questions = m_prompts.fileQuestions();
    ASSERT_EQ(questions.size(), 2u);
    // With nothing chosen yet the question proposes the masters' usual name. The second question
    // divides the path already in the field into its folder, new, and its name, Masters2020.zip.
    EXPECT_EQ(questions[0].fileName, u"BaseXML.zip"_qs);
    EXPECT_EQ(questions[0].title, u"開く"_qs);
    EXPECT_FALSE(questions[0].save);
    EXPECT_EQ(questions[1].fileName, u"Masters2020.zip"_qs);
    EXPECT_EQ(questions[1].initialFolder, m_program.file(u"new"_qs));
}

TEST_F(VersionDialogsTest, TheVersionDialogAsksBeforeTheMasterUpdate) {
    m_prompts.answerMessage(IDCANCEL);
    CVersionUpdate dialog;
    ASSERT_TRUE(dialog.create());
    // No answer for the update dialog is registered yet, and a result of 0 means that the version
    // dialog has not been ended.
    dialog.OnUpdateDatabase();
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_EQ(m_prompts.messages()[0].caption, u"更新確認"_qs);
    EXPECT_EQ(m_prompts.messages()[0].buttons, platform::ui::MessageButtons::OkCancel);
    EXPECT_EQ(dialog.result(), 0) << "cancel changes nothing";

    m_prompts.answerMessage(IDOK);
    tests::ScriptedDialogs dialogs;
    // The master update is cancelled here, and the version dialog still ends with IDOK: it closes
    // once the update dialog has been shown, whatever came of it.
    dialogs.answer(update::kDialog, update::kCancelled);
    dialog.OnUpdateDatabase();
    EXPECT_EQ(dialogs.shown(), std::vector<int>{update::kDialog});
    EXPECT_EQ(dialog.result(), IDOK);
}

}  // namespace
