#pragma once

#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"

#include <QByteArray>
#include <QString>

#include <map>

#include <gtest/gtest.h>

namespace tests {

// The password the store tests configure for their archives.
inline const QString kTestPassword = u"test-pass word_42"_qs;

// A class document: a roster of three (keys as attributes), tests of three subjects, screen settings, and a
// table whose row has no attributes.
extern const QString kClassXml;
// The class list: the class teacher (ID 0, subjects 10 and 20) and the music teacher "音楽 花子" (ID 3, 60).
extern const QString kMiniClassXml;
// The music teacher's own file.
extern const QString kSpecialClassXml;

// UTF-16LE with a byte-order mark, as the documents lie in the archives.
QByteArray utf16Document(const QString& text);
QString fromUtf16Document(const QByteArray& bytes);

// A program folder of its own with a config.ini naming a data folder in it and the test password; the store
// forgets everything before and after each test.
class StoreTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rewrites config.ini and reloads the settings.
    void configure(bool localCopies);

    QString dataFolder() const { return m_program.file(u"data/Data_Talliard2019"_qs); }
    QString archive(const QString& name) const { return dataFolder() + u'/' + name; }
    QString appDataFolder() const { return m_program.file(u"appdata"_qs); }

    // Writes the documents into the archive through the archiver, as UTF-16 documents.
    void writeArchive(const QString& archive, const std::map<QString, QString>& documents);
    // A class archive with class.xml, mini_class.xml, class_s_3.xml and CommonXML.xml.
    QString writeClassArchive(const QString& name = u"class3_1.zip"_qs);
    // The document as it lies in the archive now; empty when it cannot be read.
    QString readEntry(const QString& archive, const QString& name);
    QByteArray readFile(const QString& path) const;

    TempFolder m_program;
};

}  // namespace tests
