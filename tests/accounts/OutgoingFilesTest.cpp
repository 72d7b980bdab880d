// What the files the program writes for another class, computer or program carry, read back from the files
// themselves: every entry of an archive, every table of its documents with its rows, and every password, password
// hash or secret answer in them. The table of them goes to build/test-output/accounts_tests/outgoing_files.md.
#include "accounts/CDbClassCreate.h"
#include "accounts/CDbClassList.h"
#include "accounts/ClassSettingAccess.h"
#include "accounts/ContactSheetData.h"
#include "accounts/TakeOutFolder.h"
#include "accounts/TakeOutWorkflow.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "platform/ini/PrivateProfile.h"
#include "settings/ClassSettingsFile.h"
#include "settings/NameListExchange.h"
#include "store/Backups.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"
#include "support/FormatArchives.h"
#include "tests/accounts/AccountDriving.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/accounts/ClassDocuments.h"
#include "tests/support/CraftedZips.h"
#include "tests/support/ProgramFolderFiles.h"
#include "tests/support/TestOutput.h"
#include "totals/CDbGradeTotalSetting.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <map>
#include <set>
#include <tuple>

namespace tests {

namespace {

// An archive as read back: the tables of each entry with their rows, and where a secret stands.
struct Contents {
    std::map<QString, std::map<QString, int>> tables;  // entry → table → rows
    std::set<QString> secrets;                         // entry/table/field of a non-empty password or secret answer
    std::set<QString> entries() const {
        std::set<QString> names;
        for (const auto& [entry, _] : tables) {
            names.insert(entry);
        }
        return names;
    }
    // The tables of the entry that hold rows.
    std::set<QString> filled(const QString& entry) const {
        std::set<QString> names;
        if (const auto found = tables.find(entry); found != tables.end()) {
            for (const auto& [table, rows] : found->second) {
                if (rows > 0) {
                    names.insert(table);
                }
            }
        }
        return names;
    }
};

bool isSecretField(const QString& name) {
    return name.contains(u"パスワード"_qs) || name == u"秘密の答え"_qs;
}

// Reads one document's text: T_<table> elements under the root, R_ rows under them, fields under the rows.
void readDocument(const QString& entry, const QString& text, Contents& contents) {
    QXmlStreamReader xml(text);
    auto& tables = contents.tables[entry];
    QString table;
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QString name = xml.name().toString();
            if (depth == 2) {
                table = name.startsWith(u"T_"_qs) ? name.mid(2) : name;
                tables[table];
            } else if (depth == 3) {
                ++tables[table];
            } else if (depth == 4 && isSecretField(name)) {
                if (!xml.readElementText(QXmlStreamReader::IncludeChildElements).isEmpty()) {
                    contents.secrets.insert(entry + u'/' + table + u'/' + name);
                }
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
}

class OutgoingFilesTest : public AccountsTest {
protected:
    Contents read(const QString& archive) {
        Contents contents;
        const auto entries = craftedEntries(archive, common::GetConfig().archivePassword());
        EXPECT_TRUE(entries.has_value()) << archive.toStdString();
        for (const CraftedEntry& entry : entries.value_or(std::vector<CraftedEntry>{})) {
            readDocument(entry.name, readEntry(archive, entry.name), contents);
        }
        return contents;
    }

    // The other class's pupils' data beside what makeClass writes: a stored 評定, and a special-subject teacher
    // with 音楽, whose own document holds a score and a sentence.
    void enterPupilData(const QString& archive) {
        {
            store::XmlTableCursor classXml;
            ASSERT_TRUE(classXml.Open(archive, u"class.xml"_qs));
            AddRow(classXml, u"指導要録評定"_qs,
                   {{u"教科コード"_qs, u"10"_qs}, {u"児童管理番号"_qs, u"0"_qs}, {u"期コード"_qs, u"0"_qs}},
                   {{u"教科コード"_qs, u"10"_qs},
                    {u"児童管理番号"_qs, u"0"_qs},
                    {u"期コード"_qs, u"0"_qs},
                    {u"評定"_qs, u"3"_qs}});
            AddRow(classXml, u"児童所見"_qs, {{u"児童管理番号"_qs, u"0"_qs}},
                   {{u"児童管理番号"_qs, u"0"_qs}, {u"所見"_qs, u"友達に優しく接しました。"_qs}});
            ASSERT_TRUE(classXml.Save());
        }
        EnterMusicTeacherData(archive);
        for (const QString& xml : {u"class_s_1.xml"_qs, u"class.xml"_qs, u"mini_class.xml"_qs}) {
            store::MyXmlRWApp::ReleaseXML(archive, xml);
        }
    }

    // One row of the table: what the file is for, what that needs, and what it carries, read from the file.
    void report(const QString& file, const QString& needs, const Contents& contents) {
        QStringList carried;
        for (const auto& [entry, tables] : contents.tables) {
            QStringList filled;
            for (const auto& [table, rows] : tables) {
                if (rows > 0) {
                    filled << u"%1 %2"_qs.arg(table).arg(rows);
                }
            }
            carried << u"%1 (%2 tables: %3)"_qs.arg(entry).arg(tables.size()).arg(filled.join(u", "_qs));
        }
        QStringList secrets;
        for (const QString& s : contents.secrets) {
            secrets << s;
        }
        m_table << u"| %1 | %2 | %3 | %4 |"_qs.arg(file, needs, carried.join(u"; "_qs),
                                                   secrets.isEmpty() ? u"none"_qs : secrets.join(u", "_qs));
    }
    void reportText(const QString& file, const QString& needs, const QString& carried, const QString& secrets) {
        m_table << u"| %1 | %2 | %3 | %4 |"_qs.arg(file, needs, carried, secrets);
    }

    void TearDown() override {
        QStringList lines = {
            u"| file | what its purpose needs | what it carries (entry (tables: filled tables with rows)) | "
            u"passwords, hashes, secret answers |"_qs,
            u"|---|---|---|---|"_qs};
        lines += m_table;
        QFile out(QDir(testOutputFolder(u"accounts_tests"_qs)).filePath(u"outgoing_files.md"_qs));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            out.write((lines.join(u'\n') + u'\n').toUtf8());
        }
        AccountsTest::TearDown();
    }

    QStringList m_table;
};

const std::set<QString> kClassDocuments = {u"class.xml"_qs, u"mini_class.xml"_qs, u"CommonXML.xml"_qs};
// The tables of the pupils' own data.
const std::set<QString> kPupilTables = {
    u"名簿"_qs,
    u"単元別得点"_qs,
    u"単元別出欠"_qs,
    u"単元別関意態"_qs,
    u"単元別関意態総評価"_qs,
    u"個別単元所見文1例"_qs,
    u"個別単元所見文2例"_qs,
    u"個別期末所見文1例"_qs,
    u"個別期末所見文2例"_qs,
    u"学習の記録評価"_qs,
    u"指導要録評定"_qs,
    u"ポートフォリオ所見"_qs,
    u"道徳総評価"_qs,
    u"児童所見"_qs,
};

// A set as one line, for the messages of failed checks.
std::string text(const std::set<QString>& names) {
    QStringList list;
    for (const QString& name : names) {
        list << name;
    }
    return list.join(u", "_qs).toStdString();
}

std::set<QString> pupilTablesIn(const Contents& contents) {
    std::set<QString> found;
    for (const auto& [entry, tables] : contents.tables) {
        for (const auto& [table, rows] : tables) {
            if (rows > 0 && kPupilTables.contains(table)) {
                found.insert(entry + u'/' + table);
            }
        }
    }
    return found;
}

TEST_F(OutgoingFilesTest, EachFileCarriesWhatItsPurposeNeedsAndNoMore) {
    const QString archive = makeClass({.grade = 3, .className = u"1"_qs});
    enterPupilData(archive);
    const Contents source = read(archive);
    ASSERT_TRUE(source.entries().contains(u"class_s_1.xml"_qs));
    ASSERT_FALSE(source.secrets.empty());
    report(u"the class archive itself (for comparison)"_qs, u"-"_qs, source);

    // The class settings file: the curriculum another class of the grade takes.
    const QString settingsFile = m_program.file(u"クラス設定データ(3年1組).zip"_qs);
    ASSERT_EQ(settings::WriteClassSettingsFile(archive, settingsFile), settings::SettingsFileWrite::Written);
    const Contents settingsContents = read(settingsFile);
    report(u"class settings file"_qs,
           u"class.xml: クラス設定 (学年, 期区分, 評価段階; no save or backup setting or folder), the curriculum "
           u"(テスト情報, "
           u"テスト設定, テスト種類, 観点種類, 期種類, 教科種類, 教科書出版社, 期末観点評価, 期末教科評価, "
           u"指導要録評価段階, 単元観点評価, 単元情報, 評価の観点, 評価項目), the moral settings and the display "
           u"marks; mini_class.xml with no rows; CommonXML.xml with DB code 12"_qs,
           settingsContents);
    EXPECT_EQ(text(settingsContents.entries()), text(kClassDocuments));
    EXPECT_EQ(text(pupilTablesIn(settingsContents)), text(std::set<QString>{}));
    EXPECT_EQ(text(settingsContents.secrets), text(std::set<QString>{}));
    EXPECT_EQ(text(settingsContents.filled(u"mini_class.xml"_qs)), text(std::set<QString>{}));

    // A class made from it: the new class's own login and nothing of the other class's pupils.
    accounts::CDbClassCreate creation;
    accounts::_stClassCreateInfo record;
    record.input.grade = 3;
    record.input.className = u"2"_qs;
    record.input.teacherName = u"佐藤 次郎"_qs;
    record.input.password = u"pw2"_qs;
    record.input.secretAnswer = u"みけ"_qs;
    record.input.settingsFilePath = settingsFile;
    ASSERT_TRUE(creation.CreateClassFromSettingsFile(record));
    const Contents made = read(record.newArchivePath);
    report(u"class made from the settings file (takes in)"_qs,
           u"the settings file's list; the new class's own identity, login, application state, take-out state and "
           u"standard sentences"_qs,
           made);
    EXPECT_EQ(text(made.entries()), text(kClassDocuments));
    EXPECT_EQ(text(pupilTablesIn(made)), text(std::set<QString>{}));
    // Its own teacher's password and answer, which logging in to it needs.
    EXPECT_EQ(text(made.secrets),
              text((std::set<QString>{u"class.xml/クラス設定/パスワード"_qs, u"class.xml/クラス設定/秘密の答え"_qs,
                                      u"mini_class.xml/クラス情報/パスワード"_qs,
                                      u"mini_class.xml/クラス情報/秘密の答え"_qs})));

    // A backup restores the whole class, its teachers' documents and logins with it.
    const QString backups = m_program.file(u"backups"_qs);
    ASSERT_EQ(store::RotateBackups(archive, backups, store::BackupBaseName(u"class3_1.zip"_qs), 2), 0);
    const QStringList written = QDir(backups).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    const Contents backup = read(QDir(backups).filePath(written.front()));
    report(u"backup (automatic; the manual one is the same copy)"_qs,
           u"the whole class archive: every document, the logins of the class to log in after a restore"_qs, backup);
    EXPECT_EQ(backup.tables, source.tables);
    EXPECT_EQ(text(backup.secrets), text(source.secrets));

    // The grade-total export: another installation's grade total reads the class's results from it.
    classcontext::CClassContext context;
    context.SetArchivePath(archive);
    totals::CDbGradeTotalSetting gradeTotal(&context);
    const QString exported = m_program.file(u"学年集計用(3年1組).zip"_qs);
    ASSERT_TRUE(gradeTotal.ExportClassArchive(exported));
    const Contents gradeTotalContents = read(exported);
    report(u"grade-total export of a class"_qs,
           u"the class's roster, units, viewpoints, criteria and scores (the special-subject teachers' merged in); "
           u"no login"_qs,
           gradeTotalContents);
    EXPECT_EQ(text(gradeTotalContents.entries()), text(kClassDocuments));
    EXPECT_EQ(text(gradeTotalContents.secrets), text(std::set<QString>{}));
    // The pupils and their scores, the special-subject teacher's 音楽 score merged in; no sentence, opinion or
    // stored grade.
    EXPECT_EQ(text(pupilTablesIn(gradeTotalContents)),
              text(std::set<QString>{u"class.xml/名簿"_qs, u"class.xml/単元別得点"_qs}));
    EXPECT_EQ(archiveRows(exported, u"class.xml"_qs, u"単元別得点"_qs, u"[得点=\"87\"]"_qs).size(), 1u);

    // The take-out copy's data, 国語 of another class taken out: the class archive worked on there and taken back,
    // and the configuration archive its login reads. This computer has an administrator, whose login the copy
    // closes, and a data folder and read folders of its own.
    RegisterAdmin(u"kanri"_qs, u"adminpw"_qs, 1, u"ぽち"_qs);
    WriteMissingProgramFiles(m_program);
    // What the program writes into config.ini beside the fixture's folders (the settings loaded stay as they are).
    for (const auto& [section, key, value] : {std::tuple{u"FILE_PATH"_qs, u"NORMAL_FLG"_qs, u"1"_qs},
                                              {u"SYSTEM"_qs, u"AUTOBKUPPATH"_qs, dataFolder() + u"AutoBackUp/"_qs},
                                              {u"SYSTEM"_qs, u"BKUPDATAPATH"_qs, dataFolder() + u"BackUp/"_qs}}) {
        ASSERT_TRUE(platform::ini::writeProfileString(m_program.file(u"config.ini"_qs), section, key, value));
    }
    const QString takenOut = makeClass({.grade = 3, .className = u"3"_qs});
    const QString destination = m_program.file(u"usb"_qs);
    QDir().mkpath(destination);
    accounts::TakeOutJob job;
    job.subjects = {10};
    job.states = {{10, true, u"2026/12/12"_qs, destination}};
    job.classArchive = takenOut;
    job.configArchive = common::GetConfigArchivePath();
    job.programFolder = m_program.path();
    job.paths = accounts::MakeTakeOutPaths(destination, takenOut);
    classcontext::_stClassSetting setting;
    ASSERT_EQ(accounts::ReadClassSetting(takenOut, setting), accounts::RowRead::Read);
    job.classId = setting.id;
    ASSERT_EQ(accounts::TakeOutFirst(job), accounts::TakeOutResult::Done);
    report(u"take-out copy: class archive"_qs,
           u"the class archive to work on the subject there and take it back; the class's login"_qs,
           read(job.paths.classArchive));
    const Contents copyConfig = read(job.paths.configArchive);
    report(u"take-out copy: ConfigXML.zip"_qs,
           u"the settings and class list the copy reads; the accounts of the class's special-subject teachers, who "
           u"may log in to it there"_qs,
           copyConfig);
    // The special-subject teacher of class 1 has nothing to do with class 3: their login stays at home, and so does
    // the administrator's, name and all.
    EXPECT_EQ(text(copyConfig.secrets), text(std::set<QString>{}));
    EXPECT_EQ(copyConfig.filled(u"ConfigXML.xml"_qs).count(u"専科情報"_qs), 0u);
    EXPECT_EQ(copyConfig.filled(u"ConfigXML.xml"_qs).count(u"T_管理者情報"_qs) +
                  copyConfig.filled(u"ConfigXML.xml"_qs).count(u"管理者情報"_qs),
              0u);
    EXPECT_FALSE(readEntry(job.paths.configArchive, u"ConfigXML.xml"_qs).contains(u"kanri"_qs));

    // The copy's settings: this installation's, without this computer's folders and choices.
    const platform::ini::PrivateProfile installed(m_program.file(u"config.ini"_qs));
    const platform::ini::PrivateProfile copied(job.paths.folder + u"/config.ini"_qs);
    ASSERT_TRUE(copied.exists());
    QStringList computers;
    for (const auto& [section, key] : {std::pair{u"FILE_PATH"_qs, u"DATA_FILE_PATH"_qs},
                                       {u"FILE_PATH"_qs, u"ADMIN_READ_PATH"_qs},
                                       {u"FILE_PATH"_qs, u"NORMAL_FLG"_qs},
                                       {u"SYSTEM"_qs, u"AUTOBKUPPATH"_qs},
                                       {u"SYSTEM"_qs, u"BKUPDATAPATH"_qs}}) {
        EXPECT_FALSE(installed.string(section, key).isEmpty()) << key.toStdString() << ": this computer has one";
        const QString value = copied.string(section, key);
        EXPECT_TRUE(value.isEmpty() || value == u"0"_qs) << key.toStdString() << ": " << value.toStdString();
        computers << section + u'/' + key + u'=' + value;
    }
    EXPECT_EQ(copied.string(u"ARCHIVE"_qs, u"PASSWORD"_qs), installed.string(u"ARCHIVE"_qs, u"PASSWORD"_qs));
    EXPECT_EQ(copied.string(u"FONT"_qs, u"REPORT1"_qs), installed.string(u"FONT"_qs, u"REPORT1"_qs));
    reportText(u"take-out copy: config.ini"_qs,
               u"the program's settings and the archives' password; nothing of this computer's folders"_qs,
               computers.join(u", "_qs), u"the archives' password"_qs);

    // A take-out of class 1 keeps the login of its 音楽 teacher, who may work on the copy there.
    const QString secondStick = m_program.file(u"usb2"_qs);
    QDir().mkpath(secondStick);
    accounts::TakeOutJob ownJob = job;
    ownJob.states = {{10, true, u"2026/12/12"_qs, secondStick}};
    ownJob.classArchive = archive;
    ownJob.paths = accounts::MakeTakeOutPaths(secondStick, archive);
    ASSERT_EQ(accounts::ReadClassSetting(archive, setting), accounts::RowRead::Read);
    ownJob.classId = setting.id;
    ASSERT_EQ(accounts::TakeOutFirst(ownJob), accounts::TakeOutResult::Done);
    const Contents ownConfig = read(ownJob.paths.configArchive);
    report(u"take-out copy of a class with a special-subject teacher: ConfigXML.zip"_qs,
           u"as above, with the account of the class's 音楽 teacher"_qs, ownConfig);
    EXPECT_EQ(text(ownConfig.secrets), text(std::set<QString>{u"ConfigXML.xml/専科情報/パスワード"_qs,
                                                              u"ConfigXML.xml/専科情報/秘密の答え"_qs}));

    // A school-support output format: a board's template workbook as cell tables, nothing of a class.
    const std::optional<QString> format = support::CreateFormatArchive(common::GetConfig().dataPaths().formatFolder);
    ASSERT_TRUE(format.has_value());
    const Contents formatContents = read(*format);
    report(u"school-support output format"_qs, u"the format mark and the template workbook's cells"_qs, formatContents);
    EXPECT_EQ(text(formatContents.secrets), text(std::set<QString>{}));
    EXPECT_EQ(text(pupilTablesIn(formatContents)), text(std::set<QString>{}));

    // The name-list CSV: the pupils' names for another program.
    classcontext::_stPupilInfo pupil;
    pupil.name = u"青木 一郎"_qs;
    pupil.attendanceNo = 1;
    const QString csv = QString::fromUtf8(settings::namelist::WriteNameListCsv({pupil}));
    reportText(u"name-list CSV"_qs, u"出席番号, 氏名, ふりがな, 性別, 転出"_qs, csv.section(u'\n', 0, 0).trimmed(),
               csv.contains(u"pass1"_qs) ? u"password"_qs : u"none"_qs);

    // The contact sheet tells whether a password is stored, never the password.
    const std::optional<accounts::ContactSheetTexts> sheet = accounts::ReadContactSheetTexts(archive);
    ASSERT_TRUE(sheet.has_value());
    const QStringList sheetTexts = {sheet->classLabel,   sheet->termText,
                                    sheet->teacherLabel, sheet->passwordSet ? u"password set"_qs : u"no password"_qs,
                                    sheet->dataFolder,   sheet->backupFolder};
    reportText(u"contact sheet"_qs, u"the class, its teacher, whether a password is set, the folders"_qs,
               sheetTexts.join(u" / "_qs),
               sheetTexts.join(u' ').contains(u"pass1"_qs) || sheetTexts.join(u' ').contains(u"たま"_qs)
                   ? u"password or answer"_qs
                   : u"none"_qs);
}

}  // namespace

}  // namespace tests
