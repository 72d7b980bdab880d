/*
 * Checks how config.ini and the run mode turn into settings, colours and data folders, how the
 * writers put values back, and which dialog controls a login mode switches off. The config tests
 * run on a fixture that points the program folder at a temporary one, so reading, writing and path
 * building meet there. The usual path is to write the file, set the run mode if the case needs it,
 * call Load and compare the getters. Load has to come last, since it takes in both the file and
 * the take-out flag. The override and the run mode are process-wide, so they are put back around
 * each test.
 */
#include "app/RestrictedControls.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/RunMode.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/paint/ColorRef.h"
#include "platform/ui/Dialog.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <tuple>

using namespace app;
using namespace common;
using platform::paint::rgb;

namespace {

// A program folder of its own for each test, with or without a config.ini.
class ConfigTest : public testing::Test {
protected:
    // The folder override comes first, because the ini path and the expected default folders are
    // both built from it. A fresh RunMode makes sure that no take-out flag set by an earlier test
    // decides the base folder here.
    void SetUp() override {
        platform::fs::overrideProgramFolder(m_folder.path());
        runMode() = RunMode{};
    }
    // Undoes the process-wide state while m_folder still exists. Tests such as the take-out cases
    // leave the flag set and rely on this reset.
    void TearDown() override {
        platform::fs::overrideProgramFolder({});
        runMode() = RunMode{};
    }
    // Changing the file does not change a CConfig that was loaded before. A test that writes a
    // second time calls Load again before it compares.
    void writeIni(const QByteArray& text) { m_folder.write("config.ini", text); }
    QString program() const { return m_folder.path(); }

    // gtest builds a new fixture object for each test, so the folder starts anew each time. As a
    // member it is made before SetUp and destroyed after TearDown, so the override is lifted
    // before the folder goes.
    tests::TempFolder m_folder;
};

// Text runs red, green, blue, while a ColorRef keeps red in its lowest byte: "0000FF" is pure blue
// and becomes 0xFF0000, and "FF0000" becomes 0x0000FF. Text of another length or with a character
// that is no hex digit gives 0, which is black and so cannot be told from "000000". The signs,
// prefixes and blanks in the table are there because common number parsers accept them.
TEST(ParseIniColor, ReadsSixHexDigitsAsRrggbb) {
    const struct {
        const char* text;
        ColorRef expected;
    } cases[] = {
        {"F0F0E0", rgb(0xF0, 0xF0, 0xE0)},
        {"f0f0e0", rgb(0xF0, 0xF0, 0xE0)},
        {"0000FF", 0xFF0000},
        {"FF0000", 0x0000FF},
        {"F0F0E", 0},
        {"F0F0E00", 0},
        {"GGGGGG", 0},
        {"", 0},
        {"-FFFFF", 0},
        // Six characters that are no six hexadecimal digits.
        {"0x00FF", 0},
        {"0XFFFF", 0},
        {"+FFFFF", 0},
        {" FFFFF", 0},
        {"FFFFF ", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseIniColor(QString::fromLatin1(c.text)), c.expected) << c.text;
    }
    // The one word accepted in place of digits. It gives the button face colour of the paint
    // layer, so the expected value is asked for and not written as a number.
    EXPECT_EQ(ParseIniColor(u"BTNDEFAULT"_qs), platform::paint::buttonFaceColor());
}

// No file is written here, so each value below is the built-in default.
TEST_F(ConfigTest, MissingConfigGivesEveryDefault) {
    CConfig config;
    // Load reports success without a config.ini; a missing file shows through CheckConfigFile
    // instead.
    ASSERT_TRUE(config.Load());
    EXPECT_EQ(config.baseFolder(), program());
    // The data folder carries a closing slash, while the admin read path on the next line names
    // the same folder without one. Code that appends a file name has to know which of the two it
    // holds.
    EXPECT_EQ(config.dataPaths().dataFolder, program() + u"/Data_Talliard2019/"_qs);
    EXPECT_EQ(config.adminReadPath(), program() + u"/Data_Talliard2019"_qs);
    EXPECT_EQ(config.readFolderMax(), 5000);
    EXPECT_FALSE(config.localCopy());
    EXPECT_EQ(config.exVersionId(), u"TLD9STD"_qs);
    EXPECT_EQ(config.reportFont1(), u"ＭＳ 明朝"_qs);
    EXPECT_EQ(config.reportFont2(), u"ＭＳ ゴシック"_qs);
    EXPECT_EQ(config.reportFont1Size(), 100);
    EXPECT_EQ(config.reportFont2Size(), 100);
    EXPECT_EQ(config.printScale(), 200);
    EXPECT_EQ(config.viewScale(), 500);
    EXPECT_TRUE(config.lineBreakHead().isEmpty());
    EXPECT_TRUE(config.lineBreakEnd().isEmpty());
    EXPECT_TRUE(config.verticalRotate().isEmpty());
    EXPECT_TRUE(config.verticalPos().isEmpty());
    EXPECT_TRUE(config.verticalVert().isEmpty());
    EXPECT_EQ(config.color(ConfigColor::TitleBg), rgb(0xF0, 0xF0, 0xE0));
    EXPECT_EQ(config.color(ConfigColor::TitleStripe1), rgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(config.color(ConfigColor::TitleStripe2), rgb(0xC0, 0xFF, 0xFF));
    EXPECT_EQ(config.color(ConfigColor::DialogBg), rgb(0xF0, 0xF0, 0xE0));
    EXPECT_EQ(config.color(ConfigColor::MainBg), rgb(0xFF, 0xEB, 0xEB));
    EXPECT_EQ(config.color(ConfigColor::AdminBg), rgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(config.color(ConfigColor::BtnLogin), rgb(0x2F, 0x80, 0xD0));
    EXPECT_EQ(config.color(ConfigColor::FontLogin), rgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(config.autoBackupGenerations(), 0);
    EXPECT_EQ(config.GetSchoolSupportTextColor(), u"RGB(255,255,255)"_qs);
    EXPECT_EQ(config.GetSchoolSupportBackColor(), u"RGB(0,0,139)"_qs);
    EXPECT_EQ(config.schoolSupportFormatLoad(), 0);
    const GridCountSettings& g = config.gridCount();
    EXPECT_EQ(g.fontName, u"ＭＳ Ｐゴシック"_qs);
    EXPECT_EQ(g.textColor, rgb(0, 0, 0));
    EXPECT_EQ(g.backColor, rgb(0xFF, 0xFF, 0xE0));
    EXPECT_EQ(g.textColorOver, rgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(g.backColorOver, rgb(0xFF, 0x40, 0x40));
    EXPECT_EQ(g.fontSize, 12);
    // The archive password has no built-in default, which is why a missing or empty one counts as
    // a damaged file in CheckConfigFile.
    EXPECT_TRUE(config.archivePassword().isEmpty());
}

// A config.ini without its [COLOR] or [GRID_TEMP] keys looks as the shipped one does: nothing black on black.
TEST_F(ConfigTest, KeysMissingFromTheFileTakeTheValuesItIsShippedWith) {
    // QStringLiteral pastes its argument into a literal at compile time, so the macro has to
    // expand to a plain string literal holding the path of the shipped file.
    QFile shippedIni(QStringLiteral(TALLIARD_CONFIG_INI));
    ASSERT_TRUE(shippedIni.open(QIODevice::ReadOnly));
    const QByteArray shipped = shippedIni.readAll();
    // The reference goes through the same fixture file and the same Load as the cut versions, so a
    // difference found below can come only from the section taken out.
    writeIni(shipped);
    CConfig asShipped;
    asShipped.Load();
    // Each pass cuts one section out of the full shipped text, so one section is missing at a time
    // and the other still has its shipped keys.
    for (const char* section : {"[COLOR]", "[GRID_TEMP]"}) {
        SCOPED_TRACE(section);
        const qsizetype start = shipped.indexOf(section);
        ASSERT_GE(start, 0);
        // A header counts as the next section only at the start of a line. The +1 below skips the
        // line break, so the rest starts with its "[". A negative result means the section is the
        // last one, and then nothing is put back after the cut.
        const qsizetype next = shipped.indexOf("\n[", start);
        writeIni(shipped.left(start) + (next < 0 ? QByteArray() : shipped.mid(next + 1)));
        CConfig without;
        without.Load();
        // Goes through the colour slots by number, so a slot added before Count is compared
        // without a change here. It runs for [GRID_TEMP] too, where the colours should simply stay
        // as shipped.
        for (int c = 0; c < static_cast<int>(ConfigColor::Count); ++c) {
            EXPECT_EQ(without.color(static_cast<ConfigColor>(c)), asShipped.color(static_cast<ConfigColor>(c)))
                << "colour slot " << c;
        }
        // Equality with the shipped file would not notice a button whose face and text had the
        // same colour there. These pairs check that the text can be seen.
        for (const auto& [face, text] : {std::pair{ConfigColor::BtnLogin, ConfigColor::FontLogin},
                                         std::pair{ConfigColor::BtnEnd, ConfigColor::FontEnd},
                                         std::pair{ConfigColor::BtnActive, ConfigColor::FontActive}}) {
            EXPECT_NE(without.color(face), without.color(text)) << "slot " << static_cast<int>(face);
        }
        const GridCountSettings& g = without.gridCount();
        const GridCountSettings& s = asShipped.gridCount();
        // The grid settings are compared as two tuples, colours first and then sizes and fonts, so
        // a failure says which of the two groups differs. A new field has to be added on both
        // sides.
        EXPECT_EQ(std::tie(g.cellColor, g.textColor, g.backColor, g.lineColor, g.cellColorOver, g.textColorOver,
                           g.backColorOver, g.lineColorOver),
                  std::tie(s.cellColor, s.textColor, s.backColor, s.lineColor, s.cellColorOver, s.textColorOver,
                           s.backColorOver, s.lineColorOver));
        EXPECT_EQ(std::tie(g.cellFontSize, g.margin, g.lineSize, g.fontSize, g.bold, g.fontName),
                  std::tie(s.cellFontSize, s.margin, s.lineSize, s.fontSize, s.bold, s.fontName));
        EXPECT_NE(g.textColor, g.backColor);
        EXPECT_NE(g.textColorOver, g.backColorOver);
    }
}

// Damaged covers more than unreadable text: an empty file, one without [ARCHIVE] and one whose
// PASSWORD is empty all count, since the state hangs on a password being there.
TEST_F(ConfigTest, AMissingOrDamagedFileIsToldApart) {
    const struct {
        const char* name;
        const char* ini;  // nullptr: no file
        ConfigFileState state;
    } cases[] = {
        {"missing", nullptr, ConfigFileState::Missing},
        {"empty", "", ConfigFileState::Damaged},
        {"no [ARCHIVE]", "[FILE_PATH]\nDATA_FILE_PATH=\n", ConfigFileState::Damaged},
        {"an empty password", "[ARCHIVE]\nPASSWORD=\n", ConfigFileState::Damaged},
        {"a password", "[ARCHIVE]\nPASSWORD=secret\n", ConfigFileState::Usable},
    };
    for (const auto& c : cases) {
        // Clears the file of the case before, so that a case without a file would still find none
        // if the table were put in another order.
        QFile::remove(CConfig::iniPath());
        // Tests the pointer and not the text: "" is not null, so the "empty" case does write a
        // file of no bytes.
        if (c.ini) {
            writeIni(c.ini);
        }
        EXPECT_EQ(CheckConfigFile(), c.state) << c.name;
    }
    // A folder in its place cannot be read.
    QFile::remove(CConfig::iniPath());
    // Makes a folder named config.ini. The path then exists but cannot be opened as a file, and
    // the answer has to be Damaged and not Missing.
    ASSERT_TRUE(QDir().mkpath(CConfig::iniPath()));
    EXPECT_EQ(CheckConfigFile(), ConfigFileState::Damaged);
    EXPECT_TRUE(ConfigFileMessage(ConfigFileState::Damaged).contains(CConfig::iniPath()));
}

TEST_F(ConfigTest, ReadsTheKeysThatAreSet) {
    // Some values are odd on purpose. "5 generations" gives 5, so the number at the start is
    // enough, and "c0c0c0" shows that lower-case digits pass. The five digits of COL_MAIN_BG give
    // black and not the default, because a key that is present but malformed differs from a
    // missing one.
    writeIni(
        "[FILE_PATH]\nNORMAL_FLG=1\nREAD_FOLDER_MAX_NUMBER=12\n"
        "[ARCHIVE]\nPASSWORD=secret\n"
        "[FONT]\nREPORT1=ＭＳ Ｐ明朝\nREPORT2SIZE=90\n"
        "[COLOR]\nCOL_DIALOG_BG=c0c0c0\nCOL_MAIN_BG=12345\nCOL_BTN_ACTIVE=0000FF\n"
        "[AUTOBACKUP]\nGENERATION=5 generations\n"
        "[GRID_TEMP]\nCOLOR_TEXT_FONT_NAME=ＭＳ ゴシック\nCOLOR_TEXT_MARGIN=3\nCOLOR_CELL_COUNT=FF0000\n");
    CConfig config;
    config.Load();
    // NORMAL_FLG=1 turns the local copy on only if the system names a writable data location, so
    // the expected value follows the machine the test runs on.
    EXPECT_EQ(config.localCopy(), !QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).isEmpty());
    EXPECT_EQ(config.readFolderMax(), 12);
    EXPECT_EQ(config.archivePassword(), u"secret"_qs);
    EXPECT_EQ(config.reportFont1(), u"ＭＳ Ｐ明朝"_qs);
    EXPECT_EQ(config.reportFont2Size(), 90);
    EXPECT_EQ(config.color(ConfigColor::DialogBg), rgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(config.color(ConfigColor::MainBg), 0u);  // five digits read as black
    EXPECT_EQ(config.color(ConfigColor::BtnActive), rgb(0, 0, 0xFF));
    EXPECT_EQ(config.autoBackupGenerations(), 5);
    EXPECT_EQ(config.gridCount().fontName, u"ＭＳ ゴシック"_qs);
    EXPECT_EQ(config.gridCount().margin, 3);
    EXPECT_EQ(config.gridCount().cellColor, rgb(0xFF, 0, 0));
}

TEST_F(ConfigTest, GarbageConfigGivesDefaults) {
    // The length is passed because the literal holds zero bytes; without it QByteArray would stop
    // at the first of them and the file would end there.
    writeIni(QByteArray("\x89PNG\r\n\x1A\n\x00\x00[FILE_PATH\nDATA_FILE_PATH\n=\n\xFF\xFE", 32));
    CConfig config;
    config.Load();
    EXPECT_EQ(config.baseFolder(), program());
    EXPECT_EQ(config.printScale(), 200);
}

// The limit is 10: "9" falls back to 200 and 500, while "10" is kept for both. Zero, a negative
// value and text that is no number take the same fallback, and it is the default that comes back,
// not the nearest allowed zoom.
TEST_F(ConfigTest, APreviewScaleBelowTheSmallestZoomTakesItsDefault) {
    const struct {
        const char* value;
        int print;
        int view;
    } cases[] = {
        {"0", 200, 500}, {"-50", 200, 500}, {"9", 200, 500}, {"abc", 200, 500}, {"10", 10, 10}, {"150", 150, 150},
    };
    for (const auto& c : cases) {
        writeIni(QByteArray("[SCALE]\nPRINT=") + c.value + "\nVIEW=" + c.value + "\n");
        CConfig config;
        config.Load();
        EXPECT_EQ(config.printScale(), c.print) << c.value;
        EXPECT_EQ(config.viewScale(), c.view) << c.value;
    }
}

TEST_F(ConfigTest, DataFolderTableFromTheBaseFolder) {
    // The rows follow one rule with exceptions: the base folder is DATA_FILE_PATH with forward
    // slashes and no closing one, and the data folder name is added to it. An unset key or
    // take-out mode gives the program folder instead. A relative value starts from the program
    // folder, so "..\shared\school\" ends up beside that folder.
    const struct {
        const char* name;
        const char* ini;
        bool takeOut;
        QString expectedData;
    } cases[] = {
        {"no DATA_FILE_PATH", "", false, program() + u"/Data_Talliard2019/"_qs},
        {"DATA_FILE_PATH set", "[FILE_PATH]\nDATA_FILE_PATH=/srv/school\n", false,
         u"/srv/school/Data_Talliard2019/"_qs},
        {"trailing separator", "[FILE_PATH]\nDATA_FILE_PATH=/srv/school/\n", false,
         u"/srv/school/Data_Talliard2019/"_qs},
        {"stored style", "[FILE_PATH]\nDATA_FILE_PATH=\\\\server\\share\\\n", false,
         u"//server/share/Data_Talliard2019/"_qs},
        {"taken out ignores DATA_FILE_PATH", "[FILE_PATH]\nDATA_FILE_PATH=/srv/school\n", true,
         program() + u"/Data_Talliard2019/"_qs},
        // Whatever folder the program is started from.
        {"relative, beside the program", "[FILE_PATH]\nDATA_FILE_PATH=school\n", false,
         program() + u"/school/Data_Talliard2019/"_qs},
        {"relative, stored style", "[FILE_PATH]\nDATA_FILE_PATH=..\\shared\\school\\\n", false,
         QDir::cleanPath(program() + u"/../shared/school"_qs) + u"/Data_Talliard2019/"_qs},
    };
    for (const auto& c : cases) {
        writeIni(c.ini);
        // Set before Load, which picks the base folder. Every row assigns the flag, so the
        // take-out row does not affect the ones after it.
        runMode().takeOut = c.takeOut;
        CConfig config;
        config.Load();
        EXPECT_EQ(config.dataPaths().dataFolder, c.expectedData) << c.name;
    }
}

// One CConfig is loaded again and again, since a fresh object would have no old folder to forget.
// Load has to work out the base folder from the start each time.
TEST_F(ConfigTest, AReloadForgetsADataFilePathNoLongerSet) {
    writeIni("[FILE_PATH]\nDATA_FILE_PATH=/srv/school\n");
    CConfig config;
    config.Load();
    ASSERT_EQ(config.baseFolder(), u"/srv/school"_qs);
    writeIni("[FILE_PATH]\nDATA_FILE_PATH=\n");
    config.Load();
    EXPECT_EQ(config.baseFolder(), program());
    // Brings the path back first, so that take-out mode has a folder to drop; after the empty key
    // the check would pass without doing anything.
    writeIni("[FILE_PATH]\nDATA_FILE_PATH=/srv/school\n");
    config.Load();
    runMode().takeOut = true;
    config.Load();
    EXPECT_EQ(config.baseFolder(), program());
}

TEST_F(ConfigTest, BuildDataPathsFillsTheTable) {
    CConfig config;
    // An empty base is taken as it is and gives a path from the root. Falling back to the program
    // folder is the work of Load, not of this call.
    config.BuildDataPaths({});
    EXPECT_EQ(config.dataPaths().dataFolder, u"/Data_Talliard2019/"_qs);
    config.BuildDataPaths(u"/srv/d"_qs);
    // The table holds some folders twice, once in full and once starting with "./".
    // ResolveDataRelativePath turns the short form back into the full one.
    const DataPaths& p = config.dataPaths();
    EXPECT_EQ(p.configArchive, u"/srv/d/Data_Talliard2019/ConfigXML.zip"_qs);
    EXPECT_EQ(p.masterDocument, u"/srv/d/Data_Talliard2019/BaseXML.xml"_qs);
    EXPECT_EQ(p.classTemplateDocument, u"/srv/d/Data_Talliard2019/ClassXMLTemp.xml"_qs);
    EXPECT_EQ(p.classTemplateArchive, u"/srv/d/Data_Talliard2019/ClassXMLTemp.zip"_qs);
    EXPECT_EQ(p.formatFolder, u"/srv/d/Data_Talliard2019/Format/"_qs);
    EXPECT_EQ(p.outsideFolder, u"/srv/d/Data_Talliard2019/Outside/"_qs);
    EXPECT_EQ(p.outsideFolderRelative, u"./Outside/"_qs);
    EXPECT_EQ(p.autoBackupFolder, u"/srv/d/Data_Talliard2019/AutoBackUp/"_qs);
    EXPECT_EQ(p.autoBackupFolderRelative, u"./AutoBackUp/"_qs);
    EXPECT_EQ(p.backupFolder, u"/srv/d/Data_Talliard2019/BackUp/"_qs);
    EXPECT_EQ(p.interannualArchive, u"/srv/d/Data_Talliard2019/interannual.zip"_qs);
}

TEST_F(ConfigTest, AdminReadPathCollapsesSeparatorsAndFallsBackToTheDataFolder) {
    // Without the C++ escapes the value is \\server\\school\\classes. The pair at the start marks
    // a network share and stays as two slashes, while the pairs further in shrink to one.
    writeIni("[FILE_PATH]\nADMIN_READ_PATH=\\\\server\\\\school\\\\classes\n");
    CConfig config;
    config.Load();
    EXPECT_EQ(config.adminReadPath(), u"//server/school/classes"_qs);
    // The key is still in the file, so this shows that take-out mode ignores it and goes back to
    // the data folder, without a closing slash.
    runMode().takeOut = true;
    config.Load();
    EXPECT_EQ(config.adminReadPath(), program() + u"/Data_Talliard2019"_qs);
    runMode().takeOut = false;
    writeIni("[FILE_PATH]\nADMIN_READ_PATH=.\\classes\n");
    config.Load();
    EXPECT_EQ(config.adminReadPath(), program() + u"/classes"_qs);
}

// Covers a file that can be written, then a program folder that does not exist, then a folder that
// exists without a config.ini.
TEST_F(ConfigTest, WritersSaveAndReportFailure) {
    // The key under [OTHER] belongs to none of the writers. It is read back at the end to show
    // that a write keeps the rest of the file.
    writeIni("[FILE_PATH]\nDATA_FILE_PATH=\n[OTHER]\nKEEP=1\n");
    CConfig config;
    ASSERT_TRUE(config.WriteDataFilePath(u"/srv/new"_qs));
    ASSERT_TRUE(config.WriteNormalFlag(true));
    ASSERT_TRUE(config.WriteAdminReadPath(u"/srv/admin"_qs));
    // SaveBackupPaths writes what the path table holds, so the table has to be built for the new
    // folder first.
    config.BuildDataPaths(u"/srv/new"_qs);
    ASSERT_TRUE(config.SaveBackupPaths());
    // Reads the file through a separate reader, so the checks see what was saved and not what the
    // CConfig remembers.
    const platform::ini::PrivateProfile ini(CConfig::iniPath());
    EXPECT_EQ(ini.string(u"FILE_PATH"_qs, u"DATA_FILE_PATH"_qs), u"/srv/new"_qs);
    EXPECT_EQ(ini.string(u"FILE_PATH"_qs, u"NORMAL_FLG"_qs), u"1"_qs);
    EXPECT_EQ(ini.string(u"FILE_PATH"_qs, u"ADMIN_READ_PATH"_qs), u"/srv/admin"_qs);
    EXPECT_EQ(ini.string(u"SYSTEM"_qs, u"AUTOBKUPPATH"_qs), u"/srv/new/Data_Talliard2019/AutoBackUp/"_qs);
    EXPECT_EQ(ini.string(u"SYSTEM"_qs, u"BKUPDATAPATH"_qs), u"/srv/new/Data_Talliard2019/BackUp/"_qs);
    EXPECT_EQ(ini.string(u"OTHER"_qs, u"KEEP"_qs), u"1"_qs);

    // The folder is not made yet, so there is no place for a file and the writers have to return
    // false.
    platform::fs::overrideProgramFolder(m_folder.file("gone"));
    EXPECT_FALSE(config.WriteDataFilePath(u"/x"_qs));
    EXPECT_FALSE(config.SaveBackupPaths());

    // A config.ini that is not there is not made: it would lack the archives' password.
    QDir().mkpath(m_folder.file("gone"));
    EXPECT_FALSE(config.WriteDataFilePath(u"/x"_qs));
    EXPECT_FALSE(config.WriteNormalFlag(true));
    EXPECT_FALSE(config.SaveBackupPaths());
    EXPECT_FALSE(QFileInfo::exists(m_folder.file("gone/config.ini")));
}

TEST_F(ConfigTest, PathHelpers) {
    writeIni("[FILE_PATH]\nDATA_FILE_PATH=/srv/p\n");
    // The helpers take no config and answer from the shared one, so that is the object to load. A
    // local CConfig would leave them with whatever was loaded before.
    GetConfig().Load();
    EXPECT_EQ(GetConfigArchivePath(), u"/srv/p/Data_Talliard2019/ConfigXML.zip"_qs);
    EXPECT_EQ(GetBaseArchivePath(), u"/srv/p/Data_Talliard2019/BaseXML.zip"_qs);
    EXPECT_EQ(GetFormatTemplateArchivePath(), u"/srv/p/Data_Talliard2019/Format/format_Temp.zip"_qs);
    EXPECT_EQ(GetClassTemplateArchivePath(), u"/srv/p/Data_Talliard2019/ClassXMLTemp.zip"_qs);
    EXPECT_EQ(GetInterannualArchivePath(), u"/srv/p/Data_Talliard2019/interannual.zip"_qs);
    EXPECT_EQ(GetUnitMasterFileName(3), u"BaseXML_tangen_3.xml"_qs);
    EXPECT_EQ(GetUnitPointMasterFileName(1), u"BaseXML_tangenkanten_1.xml"_qs);
    EXPECT_EQ(GetUnitSentenceMasterFileName(6), u"BaseXML_tangensyoken_6.xml"_qs);
    // A number outside the accepted range, here 7 and 0, gives an empty optional and not a made-up
    // file name, so callers have to test the result before using it.
    EXPECT_FALSE(GetUnitMasterFileName(7));
    EXPECT_FALSE(GetUnitSentenceMasterFileName(0));
}

TEST(DisableRestrictedControls, DisablesOnlyWhatTheSituationRestricts) {
    const int ids[] = {1093, 1154, 4011, 7000, -1};
    // Builds a dialog with one button for each id, applies the restrictions and returns one digit
    // per control, 1 for enabled, in the order 1093, 1154, 4011, 7000. "0111" thus means that only
    // 1093 was switched off. The buttons are children of the dialog, which deletes them when the
    // lambda ends.
    const auto run = [&](bool admin, bool special, bool hasSubjects) {
        platform::ui::Dialog dialog(0, platform::ui::WindowKind::Screen);
        for (int id : ids) {
            dialog.setItem(id, new QPushButton(&dialog));
        }
        CConfig config;
        config.setAdminMode(admin);
        config.setSpecialTeacherMode(special);
        DisableRestrictedControls(ids, config, dialog, hasSubjects);
        QString enabled;
        for (int id : {1093, 1154, 4011, 7000}) {
            enabled += dialog.item(id)->isEnabled() ? u'1' : u'0';
        }
        return enabled;
    };
    // Each situation blocks its own control: administrator mode 1093, special teacher mode 1154
    // and missing subjects 4011. 7000 stands for a control that no situation here touches.
    EXPECT_EQ(run(false, false, true), u"1111"_qs);
    EXPECT_EQ(run(true, false, true), u"0111"_qs);
    EXPECT_EQ(run(false, true, true), u"1011"_qs);
    EXPECT_EQ(run(true, true, true), u"0111"_qs);  // administrator mode decides first
    EXPECT_EQ(run(false, false, false), u"1101"_qs);
}

}  // namespace
