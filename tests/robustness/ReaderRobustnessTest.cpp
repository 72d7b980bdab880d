// Readers fed damaged files: seeded mutations of a class archive as the program writes them, of its class.xml,
// of the shipped config.ini and of TakeOut.ini. Each reader refuses the file or gives a usable result; none may
// crash or hang (the sanitizer build runs these too, and the test's time limit catches a hang).

#include "common/CConfig.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/xml/Dom.h"
#include "platform/xml/XmlError.h"
#include "store/MyXmlRWApp.h"
#include "store/OpenDocumentTable.h"
#include "store/StoreState.h"
#include "store/XmlTableCursor.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/robustness/Mutations.h"

#include <QFile>

#include <map>

namespace {

const QString kClass = u"class.xml"_qs;

constexpr int kArchiveCases = 300;
constexpr int kDocumentCases = 1000;
constexpr int kIniCases = 800;
// Writing a key back saves the whole file; every fourth damaged file is enough to show it keeps the others.
constexpr int kWriteBackEvery = 4;

// The line the take-out writes into its TakeOut.ini; the program only asks whether the file is there.
constexpr char kTakeOutIni[] =
    ";Talliard\xE3\x80\x80\xE6\x8C\x81\xE5\x87\xBA\xE3\x81\x97\xE8\xA8\xAD\xE5\xAE\x9A\xE3"
    "\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\r\n";

class ReaderRobustnessTest : public tests::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        tests::FixtureClassOptions options;
        options.screenRows = 8;
        m_classXml = tests::FixtureClassXml(options);
        m_archive = archive(u"class3_1.zip"_qs);
        writeArchive(m_archive, {{kClass, m_classXml},
                                 {u"mini_class.xml"_qs, tests::FixtureMiniClassXml()},
                                 {u"CommonXML.xml"_qs, u"<共通><T_DBコード/></共通>"_qs}});
        m_archiveBytes = readFile(m_archive);
        rememberTables();
    }

    // The tables of the class document and the fields of their first rows.
    void rememberTables() {
        auto document = platform::xml::Document::create();
        ASSERT_TRUE(document->loadXml(m_classXml));
        for (const platform::xml::Node& table : document->documentElement().children()) {
            if (!table.isElement()) {
                continue;
            }
            QStringList fields;
            for (const platform::xml::Node& row : table.children()) {
                for (const platform::xml::Node& field : row.children()) {
                    if (field.isElement() && !fields.contains(field.name())) {
                        fields << field.name();
                    }
                }
            }
            m_tables[table.name().mid(2)] = fields;
        }
        ASSERT_GT(m_tables.size(), 10u);
    }

    // Reads every row of every table of the class document the store holds, through the table cursor in both
    // its modes; the text of all fields, table by table.
    QStringList readTables() {
        QStringList read;
        store::XmlTableCursor cursor;
        if (!cursor.Open(m_archive, kClass)) {
            ADD_FAILURE() << "the cursor does not open";
            return read;
        }
        for (const auto& [table, fields] : m_tables) {
            if (cursor.Select(table)) {
                for (; cursor.HasRow(); cursor.MoveNext()) {
                    QString row = cursor.RowPredicate().value_or(QString());
                    for (const QString& field : fields) {
                        row += u'|' + cursor.GetString(field);
                        cursor.GetInt(field);
                        cursor.GetDate(field);
                    }
                    read << table + u':' + row;
                }
            }
            if (cursor.Select(table, {}, true)) {
                for (; cursor.HasRow(); cursor.MoveNext()) {
                    for (int i = 0; !cursor.GetFieldNameAt(i).isEmpty(); ++i) {
                        cursor.GetStringAt(i);
                        cursor.GetDoubleAt(i);
                    }
                    for (int i = 0; !cursor.GetAttributeAt(i).isNull(); ++i) {
                    }
                }
            }
        }
        cursor.Close();
        return read;
    }

    // The program writes single keys into its ini files: the key reads back and every other key keeps its value;
    // a file that cannot take the key stays as it was.
    void writeAndReadBack(const QString& path, const QByteArray& original) {
        const auto keys = keysOf(original);
        const auto valuesIn = [&](const platform::ini::PrivateProfile& ini) {
            QStringList values;
            for (const auto& [section, key] : keys) {
                values << ini.string(section, key, u"<none>"_qs);
            }
            return values;
        };
        platform::ini::PrivateProfile ini(path);
        const QStringList before = valuesIn(ini);
        const QByteArray bytes = readFile(path);
        if (!ini.writeString(u"SYSTEM"_qs, u"AUTOBKUPPATH"_qs, u"./AutoBackUp/"_qs)) {
            EXPECT_EQ(readFile(path), bytes);
            return;
        }
        const platform::ini::PrivateProfile after(path);
        EXPECT_EQ(after.string(u"SYSTEM"_qs, u"AUTOBKUPPATH"_qs), u"./AutoBackUp/"_qs);
        EXPECT_EQ(valuesIn(after), before);
    }

    // The (section, key) pairs of an ini text.
    static std::vector<std::pair<QString, QString>> keysOf(const QByteArray& text) {
        std::vector<std::pair<QString, QString>> keys;
        QString section;
        for (const QString& line : QString::fromUtf8(text).split(u'\n')) {
            const QString t = line.trimmed();
            if (t.startsWith(u'[') && t.endsWith(u']')) {
                section = t.mid(1, t.size() - 2);
            } else if (t.contains(u'=') && !t.startsWith(u';')) {
                keys.emplace_back(section, t.section(u'=', 0, 0));
            }
        }
        return keys;
    }

    QString m_classXml;
    QString m_archive;
    QByteArray m_archiveBytes;
    std::map<QString, QStringList> m_tables;
};

TEST_F(ReaderRobustnessTest, ADamagedClassArchiveIsRefusedOrReadAsItWasWritten) {
    ASSERT_TRUE(store::MyXmlRWApp::LoadXML(m_archive, kClass));
    const QStringList written = readTables();
    ASSERT_FALSE(written.isEmpty());

    tests::Mutations mutations(20190401);
    int opened = 0;
    for (int i = 0; i < kArchiveCases; ++i) {
        store::storeState().table.clear();
        QFile file(m_archive);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(mutations.next(m_archiveBytes));
        file.close();
        bool loaded = false;
        try {
            loaded = store::MyXmlRWApp::LoadXML(m_archive, kClass);
        } catch (const platform::xml::XmlError&) {
        }
        if (loaded) {
            // The entries' checksums let no changed byte through: what opens is what was written.
            ++opened;
            EXPECT_EQ(readTables(), written) << "case " << i;
        }
    }
    // Some changes hit only what the reader does not need (times, comments, trailing bytes).
    EXPECT_GT(opened, 0);
    EXPECT_LT(opened, kArchiveCases);
}

TEST_F(ReaderRobustnessTest, ADamagedClassDocumentIsRefusedOrReadTableByTable) {
    const QByteArray original = tests::utf16Document(m_classXml);
    const QString file = m_program.file(u"extract/class.xml"_qs);
    tests::Mutations mutations(4);
    int parsed = 0;
    for (int i = 0; i < kDocumentCases; ++i) {
        // Damaged bytes, or a well-formed document with an element missing or repeated.
        m_program.write(u"extract/class.xml"_qs, i % 2 == 0 ? mutations.next(original)
                                                            : tests::utf16Document(mutations.nextDocument(m_classXml)));
        // As the store reads an extracted document, then as the program's tables read it.
        const std::optional<QString> text = store::MyXmlRWApp::XmlStrings(file);
        auto document = platform::xml::Document::create();
        if (!text || !document->loadXml(*text)) {
            continue;
        }
        ++parsed;
        store::OpenDocumentEntry entry;
        entry.archivePath = m_archive;
        entry.xmlName = kClass;
        entry.document = document;
        ASSERT_TRUE(store::storeState().table.add(std::move(entry)));
        readTables();
        store::storeState().table.clear();
    }
    EXPECT_GT(parsed, 0);
    EXPECT_LT(parsed, kDocumentCases);
}

TEST_F(ReaderRobustnessTest, ADamagedConfigIniGivesSettingsAndTakesAKey) {
    QFile shipped(QStringLiteral(TALLIARD_CONFIG_INI));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray original = shipped.readAll();
    tests::Mutations mutations(7);
    for (int i = 0; i < kIniCases; ++i) {
        SCOPED_TRACE(i);
        m_program.write(u"config.ini"_qs, mutations.next(original));
        EXPECT_TRUE(common::GetConfig().Load());
        EXPECT_FALSE(common::GetConfig().dataPaths().dataFolder.isEmpty());
        if (i % kWriteBackEvery == 0) {
            writeAndReadBack(common::CConfig::iniPath(), original);
        }
    }
}

TEST_F(ReaderRobustnessTest, ADamagedTakeOutIniIsReadLikeAnyIni) {
    tests::Mutations mutations(11);
    for (int i = 0; i < kIniCases; ++i) {
        SCOPED_TRACE(i);
        const QByteArray original(kTakeOutIni);
        const QString path = m_program.write(u"TakeOut.ini"_qs, mutations.next(original));
        const platform::ini::PrivateProfile ini(path);
        EXPECT_TRUE(ini.exists());
        EXPECT_EQ(ini.integer(u"TAKEOUT"_qs, u"STATE"_qs, -1), -1) << "no key in it";
        if (i % kWriteBackEvery == 0) {
            writeAndReadBack(path, original);
        }
    }
}

}  // namespace
