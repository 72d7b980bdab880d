// The download list the version file makes: the sections of the versions above the installed one, newest first,
// each target once; the "[Data]" token; entries that end a section, break the list or are left out; targets and
// names the list may not hold; the update's folders and the room it needs.

#include "renovo/CCommonLogic.h"
#include "renovo/DownloadList.h"
#include "renovo/Installation.h"
#include "renovo/RenovoTexts.h"
#include "renovo/UpdateErrors.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace renovo;

namespace {

// Sixty-four hex digits, the length of a SHA-256 digest. No file's content is compared with it
// here, so the right form is enough.
const QByteArray kDigest(64, 'a');

// One entry's keys.
QByteArray entry(int i, const QByteArray& path, const QByteArray& size = "10", const QByteArray& address = {}) {
    const QByteArray n = QByteArray::number(i);
    QByteArray keys;
    // Null and empty differ here: the default {} is null and gets an address made from the number,
    // while a caller's "" is not null and writes DLFileURL1= with nothing after it.
    keys += "DLFileURL" + n + "=" + (address.isNull() ? "https://example.jp/" + n : address) + "\n";
    keys += "DLFilePath" + n + "=" + path + "\n";
    // A null size leaves the key out, while "0" is written: a missing size fails the list, a size
    // of zero does not.
    if (!size.isNull()) {
        keys += "size" + n + "=" + size + "\n";
    }
    return keys + "sha256" + n + "=" + kDigest + "\n";
}

// listOf() writes the installed version, the settings and the published version file into the
// test's own folder and hands them to BuildDownloadList. It can be called repeatedly, since the
// files and the plan are made anew. m_errors keeps collecting, though, so tests that compare error
// texts case by case make their own UpdateErrors.
class DownloadListTest : public testing::Test {
protected:
    // The list of an installation with this config.ini and version file; nullopt when it failed.
    std::optional<std::vector<_stDownloadFile>> listOf(int installed, const QByteArray& config,
                                                       const QByteArray& published) {
        m_folder.write(u"version.ini"_qs, "[Version]\nVersionNo=" + QByteArray::number(installed) + "\n");
        m_folder.write(u"config.ini"_qs, config);
        const QString versionFile = m_folder.write(u"new_version.test.ini"_qs, published);
        // BuildDownloadList takes the folder names from the plan; PrepareUpdate picks them itself.
        // A new plan also drops the files of an earlier call.
        m_plan = UpdatePlan{u"tmpDL"_qs, u"BackUp"_qs, {}};
        if (!BuildDownloadList(m_plan, installation(), versionFile, m_logic)) {
            return std::nullopt;
        }
        return m_plan.files;
    }
    Installation installation() const { return Installation::at(m_folder.path(), m_folder.path()); }
    QString in(const QString& name) const { return QDir::cleanPath(m_folder.file(name)); }

    tests::TempFolder m_folder;
    UpdateErrors m_errors;
    // Members are constructed in the order declared, and this one needs m_errors and the folder's
    // path, so both must stay above it.
    CCommonLogic m_logic{m_errors, m_folder.path()};
    UpdatePlan m_plan;
};

// Version 12 gives talliard and help.html; its entry 4 is not reached because there is no entry 3.
// Version 11 names talliard again, which is passed over, and adds empty.txt. Version 10 is the
// installed one and is not read. That leaves three files.
TEST_F(DownloadListTest, TheNewestVersionOfEachTargetComesFirstAndASectionEndsAtItsFirstGap) {
    const auto list =
        listOf(10, "",
               "[Version]\nVersionNo=12\n[VersionNo12]\n" + entry(1, "./talliard", "120", "https://example.jp/12") +
                   entry(2, "./help.html") + entry(4, "./never.txt") + "[VersionNo11]\n" +
                   entry(1, "./talliard", "110", "https://example.jp/11") + entry(2, "./empty.txt", "0") +
                   "[VersionNo10]\n" + entry(1, "./old.txt"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0].targetPath, in(u"talliard"_qs));
    EXPECT_EQ((*list)[0].address, u"https://example.jp/12"_qs);
    EXPECT_EQ((*list)[0].size, 120);
    EXPECT_EQ((*list)[1].targetPath, in(u"help.html"_qs));
    EXPECT_EQ((*list)[2].targetPath, in(u"empty.txt"_qs));
    EXPECT_EQ((*list)[2].size, 0) << "a size of 0 is a size";
    EXPECT_EQ((*list)[0].temporaryPath, in(u"tmpDL/talliard"_qs));
    EXPECT_EQ((*list)[0].backupPath, in(u"BackUp/talliard"_qs));
    EXPECT_EQ((*list)[0].sha256, kDigest);
    // Installed and published numbers are equal, so no section counts: an empty list is a success,
    // not a failure.
    EXPECT_EQ(listOf(10, "", "[Version]\nVersionNo=10\n[VersionNo10]\n" + entry(1, "./old.txt"))->size(), 0u);
}

// The sections between the installed number and the published one are those the file names: a published number far
// above the installed one (the largest there is) lists its files at once, without a look for every number between.
// Sections of other numbers, above the published one or not above the installed one, are not read; a name is a name
// in any case of letters, but not with a leading zero.
TEST_F(DownloadListTest, TheSectionsBetweenTheInstalledAndThePublishedNumberAreThoseTheFileNames) {
    // 2147483647 is 2^31 - 1. The sections stand out of order in the file, so the order of the
    // result must come from their numbers: 2147483647, 1000, 6.
    const auto list =
        listOf(5, "",
               "[Version]\nVersionNo=2147483647\n[versionno6]\n" + entry(1, "./six.txt") + "[VersionNo2147483647]\n" +
                   entry(1, "./newest.txt") + "[VersionNo5]\n" + entry(1, "./installed.txt") + "[VersionNo07]\n" +
                   entry(1, "./padded.txt") + "[VersionNo1000]\n" + entry(1, "./thousand.txt") + "[VersionNo6]\n" +
                   entry(1, "./second-six.txt"));
    ASSERT_TRUE(list);
    QStringList targets;
    for (const _stDownloadFile& file : *list) {
        targets << QFileInfo(file.targetPath).fileName();
    }
    // six.txt is from [versionno6], the first of the two sections numbered 6; the later one's
    // second-six.txt does not join it.
    EXPECT_EQ(targets, (QStringList{u"newest.txt"_qs, u"thousand.txt"_qs, u"six.txt"_qs}));
    EXPECT_EQ(
        listOf(2147483646, "", "[Version]\nVersionNo=2147483647\n[VersionNo2147483647]\n" + entry(1, "./newest.txt"))
            ->size(),
        1u);
}

// The target has three parts: the folder from DATA_FILE_PATH, the folder name from the version
// file's [Data] section, and what follows the token in the entry. Without the setting, Path in
// [Data] stands for the first two. An empty setting is not a missing one: it means the
// installation folder.
TEST_F(DownloadListTest, TheDataTokenStandsForTheDataFolder) {
    const QString base = m_folder.file(u"Work"_qs);
    // Used by the first two cases. The last two name a data folder this test does not create, and
    // still expect a list.
    QDir().mkpath(base + u"/Data_Talliard2019"_qs);
    struct Case {
        const char* name;
        QByteArray config;
        QByteArray dataSection;
        QString target;  // below the installation
    } cases[] = {
        {"a setting", "[FILE_PATH]\nDATA_FILE_PATH=" + base.toUtf8() + "\n", "folder=Data_Talliard2019\n",
         u"Work/Data_Talliard2019/BaseXML.zip"_qs},
        {"a setting with a separator at its end", "[FILE_PATH]\nDATA_FILE_PATH=" + base.toUtf8() + "\\\n",
         "folder=Data_Talliard2019\n", u"Work/Data_Talliard2019/BaseXML.zip"_qs},
        {"an empty setting: the installation folder", "[FILE_PATH]\nDATA_FILE_PATH=\n", "folder=Data_Talliard2019\n",
         u"Data_Talliard2019/BaseXML.zip"_qs},
        {"no setting: the version file's path", "", "Path=" + m_folder.path().toUtf8() + "/Data_Talliard2019\n",
         u"Data_Talliard2019/BaseXML.zip"_qs},
    };
    for (const Case& c : cases) {
        const auto list = listOf(
            1, c.config,
            "[Version]\nVersionNo=2\n[VersionNo2]\n" + entry(1, "[Data]/BaseXML.zip") + "[Data]\n" + c.dataSection);
        ASSERT_TRUE(list) << c.name << ' ' << m_errors.report().toStdString();
        ASSERT_EQ(list->size(), 1u) << c.name;
        EXPECT_EQ((*list)[0].targetPath, in(c.target)) << c.name;
        // The name keeps its leading separator, and the temporary path is the folder plus that
        // name: tmpDL + /BaseXML.zip. The data folder's own path does not appear below tmpDL.
        EXPECT_EQ((*list)[0].fileName, u"/BaseXML.zip"_qs) << c.name;
        EXPECT_EQ((*list)[0].temporaryPath, in(u"tmpDL/BaseXML.zip"_qs)) << c.name;
    }
}

// An entry that has begun but lacks a size, an address or a full digest fails the whole list, even
// after a good entry; a missing number just ends the section. The mode key may be absent, but a
// given one must be a mode. With TESSALY_INSTALL=1 the entry for ./tessaly is dropped and the one
// after it still counts.
TEST_F(DownloadListTest, BrokenEntriesFailTheListAndTheSiblingProgramIsLeftOutWhenInstalledApart) {
    const QByteArray sibling = "[FILE_PATH]\nTESSALY_INSTALL=1\n";
    struct Case {
        const char* name;
        QByteArray config;
        QByteArray section;
        std::optional<QStringList> targets;  // nullopt: the list fails
    } cases[] = {
        {"no size", "", entry(1, "./a.txt") + entry(2, "./b.txt", QByteArray()), std::nullopt},
        {"no address", "", entry(1, "./a.txt", "10", ""), std::nullopt},
        {"no digest", "", "DLFileURL1=https://example.jp/1\nDLFilePath1=./a.txt\nsize1=3\n", std::nullopt},
        {"a short digest", "", "DLFileURL1=https://example.jp/1\nDLFilePath1=./a.txt\nsize1=3\nsha2561=ab\n",
         std::nullopt},
        {"a mode that is none", "", entry(1, "./a.txt") + "mode1=9x\n", std::nullopt},
        {"the sibling installed apart", sibling, entry(1, "./tessaly") + entry(2, "./b.txt"), QStringList{u"b.txt"_qs}},
        {"the sibling installed with it", "", entry(1, "./tessaly") + entry(2, "./b.txt"),
         QStringList{u"tessaly"_qs, u"b.txt"_qs}},
    };
    for (const Case& c : cases) {
        const auto list = listOf(1, c.config, "[Version]\nVersionNo=2\n[VersionNo2]\n" + c.section);
        ASSERT_EQ(list.has_value(), c.targets.has_value()) << c.name;
        if (list) {
            QStringList targets;
            for (const _stDownloadFile& file : *list) {
                targets << QDir(m_folder.path()).relativeFilePath(file.targetPath);
            }
            EXPECT_EQ(targets, *c.targets) << c.name;
        }
    }
}

TEST_F(DownloadListTest, TheListHoldsOnlyPlainNamesBelowTheInstallationOrTheDataFolder) {
    QDir().mkpath(m_folder.file(u"Data_Talliard2019"_qs));
    // The path ./elsewhere/x.txt has no ".." in it and looks as if it were below the installation,
    // but the link leads to the system's temporary folder. Comparing the letters of the path would
    // not show that.
    QFile::link(QDir::tempPath(), m_folder.file(u"elsewhere"_qs));
    // Each section must be refused with exactly one error. ./Data_Talliard2019/../x.txt would end
    // up inside the installation and is refused all the same. Backslashes are turned before the
    // report: .\..\x.txt is named as ./../x.txt. The two readme.txt files have different targets
    // but one name, and since temporary paths are built from the name, both would be
    // tmpDL/readme.txt.
    const struct {
        const char* name;
        QByteArray section;
        QString error;
    } cases[] = {
        {"up and out", entry(1, "./../x.txt"), QString::fromUtf16(texts::kTargetRefusedFormat).arg(u"./../x.txt"_qs)},
        {"up and back in", entry(1, "./Data_Talliard2019/../x.txt"),
         QString::fromUtf16(texts::kTargetRefusedFormat).arg(u"./Data_Talliard2019/../x.txt"_qs)},
        {"elsewhere", entry(1, "/etc/x.conf"), QString::fromUtf16(texts::kTargetRefusedFormat).arg(u"/etc/x.conf"_qs)},
        {"through a link", entry(1, "./elsewhere/x.txt"),
         QString::fromUtf16(texts::kTargetRefusedFormat).arg(u"./elsewhere/x.txt"_qs)},
        {"the folder itself", entry(1, "./"), QString::fromUtf16(texts::kTargetRefusedFormat).arg(u"./"_qs)},
        {"backslashes", entry(1, ".\\..\\x.txt"),
         QString::fromUtf16(texts::kTargetRefusedFormat).arg(u"./../x.txt"_qs)},
        // The names the updater works with itself: its clean-up would take such a file away after the update.
        {"its temporary folder", entry(1, "./tmpDL/x.txt"),
         QString::fromUtf16(texts::kTargetRefusedFormat).arg(u"./tmpDL/x.txt"_qs)},
        {"a backup folder of another run", entry(1, "./BackUp_2/x.txt"),
         QString::fromUtf16(texts::kTargetRefusedFormat).arg(u"./BackUp_2/x.txt"_qs)},
        {"its backup folder in other letters", entry(1, "./backup/x.txt"),
         QString::fromUtf16(texts::kTargetRefusedFormat).arg(u"./backup/x.txt"_qs)},
        {"its journal", entry(1, "./RenovoJournal.json"),
         QString::fromUtf16(texts::kTargetRefusedFormat).arg(u"./RenovoJournal.json"_qs)},
        {"a journal it kept aside", entry(1, "./RenovoJournal20240101120000_2.json"),
         QString::fromUtf16(texts::kTargetRefusedFormat).arg(u"./RenovoJournal20240101120000_2.json"_qs)},
        {"the installed version", entry(1, "./version.ini"),
         QString::fromUtf16(texts::kTargetRefusedFormat).arg(u"./version.ini"_qs)},
        {"the fetched version file", entry(1, "./new_version.ini"),
         QString::fromUtf16(texts::kTargetRefusedFormat).arg(u"./new_version.ini"_qs)},
        {"a fetched version file of a run", entry(1, "./new_version.Ab12Cd.ini"),
         QString::fromUtf16(texts::kTargetRefusedFormat).arg(u"./new_version.Ab12Cd.ini"_qs)},
        {"one name twice", entry(1, "./a/readme.txt") + entry(2, "./b/readme.txt"),
         QString::fromUtf16(texts::kDuplicateNameFormat).arg(u"/readme.txt"_qs)},
        {"plain http", entry(1, "./a.txt", "10", "http://example.jp/a.txt"),
         QString::fromUtf16(texts::kAddressRefusedFormat).arg(u"http://example.jp/a.txt"_qs)},
        // Of the data folder only the archives the program ships: everything else there is the teacher's.
        {"a class of the data folder", entry(1, "./Data_Talliard2019/class3_1.zip"),
         QString::fromUtf16(texts::kTargetRefusedFormat).arg(u"./Data_Talliard2019/class3_1.zip"_qs)},
        {"the accounts of the data folder", entry(1, "./Data_Talliard2019/ConfigXML.zip"),
         QString::fromUtf16(texts::kTargetRefusedFormat).arg(u"./Data_Talliard2019/ConfigXML.zip"_qs)},
        {"a backup of the data folder", entry(1, "./Data_Talliard2019/AutoBackUp/_class3_1_20240401120000.zip"),
         QString::fromUtf16(texts::kTargetRefusedFormat)
             .arg(u"./Data_Talliard2019/AutoBackUp/_class3_1_20240401120000.zip"_qs)},
        {"a board's output format", entry(1, "./Data_Talliard2019/Format/format_0001.zip"),
         QString::fromUtf16(texts::kTargetRefusedFormat).arg(u"./Data_Talliard2019/Format/format_0001.zip"_qs)},
        {"any other file of the data folder", entry(1, "./Data_Talliard2019/a.txt"),
         QString::fromUtf16(texts::kTargetRefusedFormat).arg(u"./Data_Talliard2019/a.txt"_qs)},
        {"the masters in other letters", entry(1, "./Data_Talliard2019/basexml.zip"),
         QString::fromUtf16(texts::kTargetRefusedFormat).arg(u"./Data_Talliard2019/basexml.zip"_qs)},
        {"the masters' name in a folder of the data folder", entry(1, "./Data_Talliard2019/BackUp/BaseXML.zip"),
         QString::fromUtf16(texts::kTargetRefusedFormat).arg(u"./Data_Talliard2019/BackUp/BaseXML.zip"_qs)},
    };
    // Each case has its own errors, because the texts are compared as a whole. No config.ini has
    // been written yet, so the data folder's files are refused even without a setting or a [Data]
    // section naming that folder.
    for (const auto& c : cases) {
        UpdateErrors errors;
        CCommonLogic logic(errors, m_folder.path());
        m_folder.write(u"version.ini"_qs, "[Version]\nVersionNo=1\n");
        const QString versionFile =
            m_folder.write(u"new_version.test.ini"_qs, "[Version]\nVersionNo=2\n[VersionNo2]\n" + c.section);
        UpdatePlan plan{u"tmpDL"_qs, u"BackUp"_qs, {}};
        EXPECT_FALSE(BuildDownloadList(plan, installation(), versionFile, logic)) << c.name;
        EXPECT_EQ(errors.texts(), QStringList{c.error}) << c.name;
    }
    // The masters and the templates of a class and of an output format the program ships; below the installation
    // folder, the updater's names count only at its top.
    const auto listed = listOf(1, "[FILE_PATH]\nDATA_FILE_PATH=\n",
                               "[Version]\nVersionNo=2\n[VersionNo2]\n" + entry(1, "[Data]/BaseXML.zip") +
                                   entry(2, "[Data]/ClassXMLTemp.zip") + entry(3, "[Data]/Format/format_Temp.zip") +
                                   entry(4, "./help/BackUp/version.txt") + "[Data]\nfolder=Data_Talliard2019\n");
    ASSERT_TRUE(listed) << m_errors.report().toStdString();
    // All four must get through: the refusals above depend on the file names, not on the data
    // folder as such.
    ASSERT_EQ(listed->size(), 4u);
    EXPECT_TRUE((*listed)[0].inDataFolder && (*listed)[1].inDataFolder && (*listed)[2].inDataFolder);
    EXPECT_FALSE((*listed)[3].inDataFolder);
}

// A relative data-folder setting ("..\shared") counts from the installation folder, as the program takes it.
TEST_F(DownloadListTest, ARelativeDataFolderSettingCountsFromTheInstallationFolder) {
    // app is the installation and shared lies beside it, so app plus ..\shared leads to shared.
    // Counted from the test's working directory, the same setting would lead elsewhere.
    QDir().mkpath(m_folder.file(u"app"_qs));
    QDir().mkpath(m_folder.file(u"shared/Data_Talliard2019"_qs));
    m_folder.write(u"app/version.ini"_qs, "[Version]\nVersionNo=1\n");
    m_folder.write(u"app/config.ini"_qs, "[FILE_PATH]\nDATA_FILE_PATH=..\\shared\n");
    const QString versionFile = m_folder.write(
        u"app/new_version.test.ini"_qs, "[Version]\nVersionNo=2\n[VersionNo2]\n" + entry(1, "[Data]/BaseXML.zip") +
                                            entry(2, "./talliard") + "[Data]\nfolder=Data_Talliard2019\n");
    UpdatePlan plan{u"tmpDL"_qs, u"BackUp"_qs, {}};
    ASSERT_TRUE(BuildDownloadList(plan, Installation::at(m_folder.file(u"app"_qs), m_folder.file(u"app"_qs)),
                                  versionFile, m_logic))
        << m_errors.report().toStdString();
    ASSERT_EQ(plan.files.size(), 2u);
    // This target is outside the installation folder and still accepted, because it is below the
    // data folder the settings name.
    EXPECT_EQ(plan.files[0].targetPath, in(u"shared/Data_Talliard2019/BaseXML.zip"_qs));
    EXPECT_EQ(plan.files[1].targetPath, in(u"app/talliard"_qs));
}

// Sizes are counted in 64 bits without wrapping: a size too long to count, or a total too large to, refuses the
// list, where it once wrapped into a small number of bytes needed.
TEST_F(DownloadListTest, SizesBeyondCountingRefuseTheList) {
    // Four files of 2^62 bytes add up to 2^64, which wraps to 0 in 64 bits and would look like no
    // room needed. A single size may be at most 2^63 - 1, and the second case is one more. In the
    // last case the total, 2^62 + 2^61, still fits, but twice that does not, and the room needed
    // is counted from the doubled total.
    const QByteArray quarter = "4611686018427387904";  // 2^62
    struct Case {
        const char* name;
        QByteArray section;
    } cases[] = {
        {"twenty digits", entry(1, "./a.bin", "99999999999999999999")},
        {"one over the largest", entry(1, "./a.bin", "9223372036854775808")},
        {"a total beyond 64 bits", entry(1, "./a.bin", quarter) + entry(2, "./b.bin", quarter) +
                                       entry(3, "./c.bin", quarter) + entry(4, "./d.bin", quarter)},
        {"twice the total beyond 64 bits", entry(1, "./a.bin", quarter) + entry(2, "./b.bin", "2305843009213693952")},
    };
    for (const Case& c : cases) {
        UpdateErrors errors;
        CCommonLogic logic(errors, m_folder.path());
        m_folder.write(u"version.ini"_qs, "[Version]\nVersionNo=1\n");
        const QString versionFile =
            m_folder.write(u"new_version.test.ini"_qs, "[Version]\nVersionNo=2\n[VersionNo2]\n" + c.section);
        UpdatePlan plan;
        EXPECT_FALSE(PrepareUpdate(plan, installation(), versionFile, logic)) << c.name;
        // The general text for a failed list, not the one about missing space: there is no
        // countable number of bytes to name.
        EXPECT_EQ(errors.texts(), QStringList{QString::fromUtf16(texts::kListFailed)}) << c.name;
        QDir(m_folder.file(plan.temporaryFolder)).removeRecursively();
        QDir(m_folder.file(plan.backupFolder)).removeRecursively();
    }
}

TEST_F(DownloadListTest, TheFoldersTakeTheFirstFreeNameAndTheRoomIsCountedIn64Bits) {
    // With tmpDL and tmpDL_1 taken, the temporary folder becomes tmpDL_2. BackUp is free and keeps
    // its plain name: the two folders are numbered separately, not as a pair.
    QDir().mkpath(m_folder.file(u"tmpDL"_qs));
    QDir().mkpath(m_folder.file(u"tmpDL_1"_qs));
    m_folder.write(u"version.ini"_qs, "[Version]\nVersionNo=1\n");
    // Two files of 2^50 bytes: no disk has room for them.
    const QString versionFile = m_folder.write(u"new_version.test.ini"_qs, "[Version]\nVersionNo=2\n[VersionNo2]\n" +
                                                                               entry(1, "./a.bin", "1125899906842624") +
                                                                               entry(2, "./b.bin", "1125899906842624"));
    UpdatePlan plan;
    // The refusal is about room and comes after the list was made, so the plan still holds the
    // folders and files checked below.
    EXPECT_FALSE(PrepareUpdate(plan, installation(), versionFile, m_logic));
    EXPECT_EQ(plan.temporaryFolder, u"tmpDL_2"_qs);
    EXPECT_EQ(plan.backupFolder, u"BackUp"_qs);
    EXPECT_EQ(SumDownloadSizes(plan), Q_INT64_C(2251799813685248));
    // The room asked for is twice the sum and one byte more: 2 * 2251799813685248 + 1 =
    // 4503599627370497.
    EXPECT_EQ(m_errors.texts(), QStringList{QString::fromUtf16(texts::kNoSpaceFormat).arg(u"4503599627370497"_qs)});
    // The paths must carry the name that was picked; with plain tmpDL they would point into a
    // folder that was already there.
    EXPECT_EQ(plan.files[0].temporaryPath, in(u"tmpDL_2/a.bin"_qs));
}

}  // namespace
