// The archives the build packs for a new data folder: read back through the store they hold the sources'
// documents, with the layout their readers need; the zip tool lists and tests them with the configured password.

#include "common/CConfig.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/xml/Dom.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "tests/resources/ShippedData.h"
#include "tests/resources/ShippedLayouts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZipTool.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using tests::XmlDocument;
using tests::XmlNode;

namespace {

// Each name is both a source folder below the shipped data and the base name of its zip.
const QStringList kArchives = {u"BaseXML"_qs, u"ClassXMLTemp"_qs, u"ConfigXML"_qs, u"format_Temp"_qs,
                               u"interannual"_qs};

QString packedArchive(const QString& folder) {
    return QStringLiteral(TALLIARD_SHIPPED_ARCHIVES "/") + folder + u".zip"_qs;
}

// Copies the string's memory as it stands, two bytes per UTF-16 unit, so "<?" becomes 3C 00 3F 00
// on a little-endian machine. No byte-order mark is added.
QByteArray utf16le(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
}

// Copies a DOM element and everything below it into the tests' own node type, so both sides can be
// compared with ==. Text and CDATA directly inside an element are joined into one string; comments
// and other node kinds are dropped.
XmlNode fromDom(const platform::xml::Node& element) {
    XmlNode node;
    node.name = element.name();
    for (const platform::xml::Attribute& a : element.attributes()) {
        node.attributes.emplace_back(a.name, a.value);
    }
    for (const platform::xml::Node& child : element.children()) {
        if (child.isElement()) {
            node.children.push_back(fromDom(child));
        } else if (child.kind() == platform::xml::NodeKind::Text || child.kind() == platform::xml::NodeKind::CData) {
            node.text += child.text();
        }
    }
    return node;
}

// A document of the packed archives, by its source's path below resources/data, opened as the program opens it.
XmlDocument loadPacked(const QString& relativePath) {
    // The first path segment picks the archive and the rest names the entry:
    // BaseXML/BaseXML_kimatsu.xml is entry BaseXML_kimatsu.xml of BaseXML.zip.
    const QString archive = packedArchive(relativePath.section(u'/', 0, 0));
    const QString name = relativePath.section(u'/', 1);
    XmlDocument doc;
    platform::xml::NodeList root;
    // On failure the root stays unset and error tells which entry failed, so callers must check
    // root before using it.
    if (!store::MyXmlRWApp::LoadXML(archive, name, u"/*"_qs, true, root) || root.isEmpty()) {
        doc.error = u"the store cannot open "_qs + name + u" of "_qs + archive;
        return doc;
    }
    // The tree is copied before the document is released, so the result does not depend on what
    // the store keeps.
    doc.root = fromDom(root.item(0));
    store::MyXmlRWApp::ReleaseXML(archive, name);
    return doc;
}

// A program folder with the settings the build packed with, so the store uses the configured password.
class PackedArchives : public testing::Test {
protected:
    // The order matters: the settings file must exist before the program folder points at it, and
    // Load reads it from there. Store state is reset last, so nothing kept from an earlier test is
    // used with these settings.
    void SetUp() override {
        QFile ini(QStringLiteral(TALLIARD_CONFIG_INI));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        m_program.write(u"config.ini"_qs, ini.readAll());
        platform::fs::overrideProgramFolder(m_program.path());
        common::GetConfig().Load();
        ASSERT_FALSE(password().isEmpty());
        store::resetStoreState();
    }
    // googletest calls this even when SetUp fails. The configuration is loaded again after the
    // override is emptied, so later tests do not run with this folder's settings.
    void TearDown() override {
        store::resetStoreState();
        platform::fs::overrideProgramFolder({});
        common::GetConfig().Load();
    }

    static QString password() { return common::GetConfig().archivePassword(); }

    // Also receives the extracted entries of the zip tool test.
    tests::TempFolder m_program;
};

TEST_F(PackedArchives, ReadThroughTheStoreTheyHaveTheTablesTheReadersNeed) {
    // Hands loadPacked over as the loader, so the layout checks run on what the store reads from
    // the archives.
    tests::expectShippedLayouts(loadPacked);
}

TEST_F(PackedArchives, HoldEverySourceDocumentUnchanged) {
    const QStringList documents = tests::shippedDocuments();
    // With an empty list the loop would pass without comparing anything.
    ASSERT_FALSE(documents.isEmpty());
    for (const QString& path : documents) {
        const XmlDocument packed = loadPacked(path);
        ASSERT_TRUE(packed.root) << packed.error.toStdString();
        const XmlDocument source = tests::loadShipped(path);
        ASSERT_TRUE(source.root) << source.error.toStdString();
        EXPECT_TRUE(*packed.root == *source.root) << path.toStdString() << " differs from its source";
    }
}

TEST_F(PackedArchives, TheZipToolListsThemWithTheConfiguredPassword) {
    ASSERT_FALSE(tests::zipToolPath().isEmpty());
    // Starts with the bytes FF FE, the UTF-16LE byte-order mark, which the entries must have
    // before their declaration.
    const QByteArray declaration = QByteArray("\xFF\xFE") + utf16le(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"_qs);
    for (const QString& folder : kArchives) {
        const QString archive = packedArchive(folder);
        const tests::ToolResult listing = tests::runZipTool({u"l"_qs, u"-slt"_qs, u"-p"_qs + password(), archive});
        ASSERT_EQ(listing.exitCode, 0) << listing.output.toStdString();
        // Entries follow the separator line; before it the tool describes the archive itself.
        const QString entries = listing.output.section(u"\n----------\n"_qs, 1);
        QStringList names;
        int aesEntries = 0;
        for (const QString& line : entries.split(u'\n')) {
            if (line.startsWith(u"Path = "_qs)) {
                // "Path = " is seven characters long, so mid(7) leaves the entry name; trimmed
                // also removes a carriage return at the end of the line.
                names << line.mid(7).trimmed();
            } else if (line.startsWith(u"Method = AES-256 "_qs)) {
                ++aesEntries;
            }
        }
        QStringList sources = QDir(tests::shippedDataFolder() + u'/' + folder).entryList({u"*.xml"_qs}, QDir::Files);
        // Both lists are sorted because archive order and folder order may differ. They must then
        // be equal, so an extra entry fails as much as a lacking one.
        names.sort();
        sources.sort();
        EXPECT_EQ(names, sources) << folder.toStdString();
        // One AES-256 line per name means that no entry was stored unencrypted.
        EXPECT_EQ(aesEntries, names.size()) << folder.toStdString();

        EXPECT_EQ(tests::runZipTool({u"t"_qs, u"-p"_qs + password(), archive}).exitCode, 0) << folder.toStdString();
        // The test command must fail with another password, which shows that the configured one is
        // really needed.
        EXPECT_NE(tests::runZipTool({u"t"_qs, u"-pwrong"_qs, archive}).exitCode, 0) << folder.toStdString();

        // Each entry is UTF-16LE text with a byte-order mark whose declaration says so.
        const QString out = m_program.file(u"extracted/"_qs + folder);
        // Each archive is unpacked into its own folder, so entries of the same name in two
        // archives cannot overwrite each other.
        ASSERT_EQ(tests::runZipTool({u"e"_qs, u"-p"_qs + password(), u"-o"_qs + out, archive}).exitCode, 0);
        for (const QString& name : names) {
            EXPECT_TRUE(m_program.read(u"extracted/"_qs + folder + u'/' + name).startsWith(declaration))
                << name.toStdString();
        }
    }
}

}  // namespace
