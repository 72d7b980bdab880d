// The store reads no document past the archiver's bounds, and takes the document of a name by the archiver's one
// rule: the first entry of exactly that name.

#include "platform/archive/ArchiverApi.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "store/TempFolders.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/CraftedZips.h"
#include "tests/support/ZipRecords.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

using namespace store;

namespace bounded_load {

const QString kClass = u"class.xml"_qs;
const QString kFirstPupilRow = u"//クラス/T_名簿/R_名簿[@児童管理番号=\"1\"]"_qs;
constexpr auto kEntryBound = static_cast<quint32>(platform::archive::kMaxEntryBytes);

class BoundedLoadTest : public tests::StoreTest {
protected:
    // A class archive of crafted entries: the class list, the music teacher's file and the DB code beside the
    // class documents given.
    QString writeCrafted(std::vector<tests::CraftedEntry> classDocuments) {
        classDocuments.push_back(
            tests::deflatedEntry(u"mini_class.xml"_qs, tests::utf16Document(tests::kMiniClassXml)));
        classDocuments.push_back(
            tests::deflatedEntry(u"class_s_3.xml"_qs, tests::utf16Document(tests::kSpecialClassXml)));
        const QString path = archive(u"class3_1.zip"_qs);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(tests::craftZip(classDocuments));
        return path;
    }
    static tests::CraftedEntry document(const QString& name, const QString& text) {
        return tests::deflatedEntry(name, tests::utf16Document(text));
    }
    static QString withFirstPupil(const QString& name) {
        return QString(tests::kClassXml).replace(u"青木 一郎"_qs, name);
    }
    // The first pupil's name in the class document the store holds.
    static QString firstPupil(const QString& archive) {
        Snapshot s;
        if (!MyXmlRWApp::LoadXML(archive, kClass, kFirstPupilRow, true, s)) {
            return u"<not loaded>"_qs;
        }
        for (qsizetype i = 0; i + 1 < s.values.size(); i += 2) {
            if (s.values.at(i).endsWith(u"/氏名"_qs)) {
                return s.values.at(i + 1);
            }
        }
        return u"<none>"_qs;
    }
    // Every file below the store's temporary folder.
    static QStringList temporaryFiles() {
        QStringList files;
        QDirIterator it(TempFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files << it.next();
        }
        return files;
    }
};

TEST_F(BoundedLoadTest, ADocumentThatInflatesPastTheBoundIsNeverLoaded) {
    // A sound class document followed by spaces: loadable at any size, the bound alone refuses it.
    const QByteArray head = tests::utf16Document(withFirstPupil(u"大きい 文書"_qs));
    const QByteArray space("\x20\x00", 2);
    struct Case {
        const char* what;
        quint32 inflated;
        QString pupil;
    };
    const std::vector<Case> cases = {
        {"a megabyte", 1024 * 1024, u"大きい 文書"_qs},
        {"two bytes past the bound", kEntryBound + 2, u"<not loaded>"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetStoreState();
        const QString archive = writeCrafted({tests::inflatingEntry(kClass, c.inflated, std::nullopt, head, space)});
        EXPECT_EQ(firstPupil(archive), c.pupil);
        EXPECT_EQ(storeState().table.find(archive, kClass).has_value(), c.pupil != u"<not loaded>"_qs);
        for (const QString& file : temporaryFiles()) {
            EXPECT_FALSE(file.endsWith(u'/' + kClass) || file.contains(u"/class.xml."_qs)) << file.toStdString();
        }
    }

    // A document file past the bound is not read, whatever put it there.
    QFile sparse(m_program.file(u"sparse.xml"_qs));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(kEntryBound + 2));
    sparse.close();
    EXPECT_FALSE(MyXmlRWApp::XmlStrings(sparse.fileName()));
}

TEST_F(BoundedLoadTest, TheDocumentOfANameIsTheFirstEntryOfExactlyThatName) {
    const QString classArchive =
        writeCrafted({document(u"sub/class.xml"_qs, withFirstPupil(u"入れ子"_qs)),
                      document(u"../class.xml"_qs, withFirstPupil(u"外"_qs)),
                      document(kClass, withFirstPupil(u"一つ目"_qs)), document(kClass, withFirstPupil(u"二つ目"_qs))});
    EXPECT_EQ(firstPupil(classArchive), u"一つ目"_qs);

    // A save replaces every entry of the name, so the document read back is the one saved.
    ASSERT_TRUE(MyXmlRWApp::Update(false, classArchive, kClass, kFirstPupilRow, u"氏名"_qs, u"保存後"_qs));
    ASSERT_EQ(MyXmlRWApp::SaveXML(classArchive, kClass), 0);
    ASSERT_TRUE(MyXmlRWApp::ReLoadXML(classArchive, kClass));
    EXPECT_EQ(firstPupil(classArchive), u"保存後"_qs);
    int twins = 0;
    for (const tests::ZipRecord& record : tests::readZipRecords(readFile(classArchive))) {
        twins += record.name == kClass ? 1 : 0;
    }
    EXPECT_EQ(twins, 1) << "no older twin is left for a later read to find";

    // Only nested or climbing names: no class document at all.
    resetStoreState();
    const QString nestedOnly = writeCrafted({document(u"sub/class.xml"_qs, withFirstPupil(u"入れ子"_qs)),
                                             document(u"../../class.xml"_qs, withFirstPupil(u"外"_qs))});
    EXPECT_EQ(firstPupil(nestedOnly), u"<not loaded>"_qs);
}

}  // namespace bounded_load
