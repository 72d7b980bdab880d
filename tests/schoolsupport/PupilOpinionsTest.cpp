// The pupils' opinions of a class made by the program's class creation: what the list loads of 児童所見 (the last of
// two rows, CR LF line breaks, transferred pupils left out, the codes in both halves of the table) and what a save
// writes back (an updated row, a new row in the table's order, an emptied opinion keeping its row), and a save
// that fails leaving nothing in the loaded document.

#include "classcontext/CClassContext.h"
#include "platform/xml/XPathText.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "store/XmlTableCursor.h"
#include "support/PupilOpinions.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/FullClass.h"
#include "tests/support/NoticeRecorder.h"

#include <gtest/gtest.h>

namespace support {
namespace {

namespace cls = store::classxml;

// Checks loading and saving of pupils' opinions against a class archive made in a temporary
// folder. A test calls makeClass first, may plant table rows with storeRows, which opens the class
// again, and then loads into m_list and m_codes. To save, it changes an entry's text, sets the
// matching edited flag and calls SavePupilOpinions, and storedRows reads the archive back as plain
// strings. Entries and code rows share one index, so rowOf serves both.
struct StoredOpinionRow {
    QStringList attributes;
    QStringList children;
    QStringList texts;
};

// The store state is reset before reading so that the rows come from the archive rather than from
// a document still loaded, and again afterwards so that nothing read here stays behind. A test
// that wants to look at the loaded document has to do so before calling this.
std::vector<StoredOpinionRow> storedRows(const QString& archive) {
    store::resetStoreState();
    platform::xml::NodeList nodes;
    std::vector<StoredOpinionRow> rows;
    EXPECT_TRUE(store::MyXmlRWApp::LoadXML(archive, cls::kDocument, u"/クラス/T_児童所見/R_児童所見"_qs, true, nodes));
    for (const platform::xml::Node& node : nodes) {
        StoredOpinionRow row;
        for (const platform::xml::Attribute& a : node.attributes()) {
            row.attributes << a.name + u'=' + a.value;
        }
        for (const platform::xml::Node& child : node.children()) {
            // Text nodes between the elements are passed over. Names and texts are added together,
            // so the same index in children and texts means the same field.
            if (child.isElement()) {
                row.children << child.name();
                row.texts << child.text();
            }
        }
        rows.push_back(row);
    }
    store::resetStoreState();
    return rows;
}

class PupilOpinions : public testing::Test {
protected:
    // With three terms the current term code after opening is 1. A division of 2 gives halves with
    // codes of their own, 4 and 5.
    void makeClass(int termDivision = 3) {
        ASSERT_TRUE(m_folder.ok()) << m_folder.lastError().toStdString();
        tests::FullClassOptions options;
        options.grade = 4;
        options.pupils = 6;
        options.termDivision = termDivision;
        const auto made = m_folder.MakeClass(options);
        ASSERT_TRUE(made) << m_folder.lastError().toStdString();
        m_archive = made->archive;
        ASSERT_TRUE(m_folder.OpenClass(m_context, m_archive));
    }
    // Table rows are keyed by pupil id, which need not equal the attendance number the tests speak
    // of.
    int idOf(int attendanceNo) const { return m_context.roster().FindByAttendanceNo(attendanceNo).pupilId; }

    // Rows written as another program would have left them, then the class opened again.
    void storeRows(const std::vector<std::tuple<int, int, QString, std::vector<int>>>& rows, int transferred = 0) {
        // Writes through the cursor and not through SavePupilOpinions, so that rows can be planted
        // which a save would not produce, such as two for the same pupil and term.
        store::XmlTableCursor cursor;
        ASSERT_TRUE(cursor.Open(m_archive, cls::kDocument));
        for (const auto& [term, pupil, text, codes] : rows) {
            cursor.AddFieldInt(cls::kTermCodeField, term);
            cursor.AddFieldInt(cls::kPupilIdField, pupil);
            cursor.AddField(cls::kSentenceField, text);
            for (int slot = 0; slot < 5; ++slot) {
                // Slots without a code are stored as 0, so {31} becomes 31, 0, 0, 0, 0.
                cursor.AddFieldInt(cls::OpinionCodeField(slot),
                                   slot < static_cast<int>(codes.size()) ? codes[slot] : 0);
            }
            // Term and pupil id are stored twice, as fields and as attributes of the row.
            cursor.AddAttributeInt(cls::kTermCodeField, term);
            cursor.AddAttributeInt(cls::kPupilIdField, pupil);
            cursor.AddRow();
        }
        ASSERT_TRUE(cursor.InsertRows({}, {}, cls::kPupilOpinionTable));
        // 0 means that nobody is transferred. Otherwise the flag is set in the roster row with
        // that pupil id.
        if (transferred != 0) {
            ASSERT_TRUE(cursor.Update(cls::kTransferredField, u"1"_qs, cls::kRosterTable,
                                      platform::xml::attributeCondition(cls::kPupilIdField, transferred)));
        }
        // The save comes before the class is opened again, as the reopened class is to show the
        // rows just written.
        ASSERT_TRUE(cursor.Save());
        ASSERT_TRUE(m_folder.OpenClass(m_context, m_archive));
    }
    // Points into m_list.entries, so it holds only until the list is loaded or changed again. Null
    // means that the pupil is not listed.
    const OpinionPupilEntry* entryOf(int attendanceNo) const {
        for (const OpinionPupilEntry& e : m_list.entries) {
            if (e.attendanceNo == attendanceNo) {
                return &e;
            }
        }
        return nullptr;
    }
    // The index is valid in m_codes.rows too. -1 means not listed, and callers that cast it to
    // size_t must ask only for listed pupils.
    int rowOf(int attendanceNo) const {
        for (size_t i = 0; i < m_list.entries.size(); ++i) {
            if (m_list.entries[i].attendanceNo == attendanceNo) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    tests::FullClassFolder m_folder;
    classcontext::CClassContext m_context;
    QString m_archive;
    PupilOpinionList m_list;
    OpinionCodesTable m_codes;
};

TEST_F(PupilOpinions, TheListLoadsTheLastRowOfEachTermWithCrLfAndLeavesTransferredPupilsOut) {
    makeClass();
    const int transferred = idOf(6);
    // Pupil 1 has two rows for term 1, and the later one has to win with both its text and its
    // codes. That text mixes LF and CR LF to show that each break ends up as one CR LF.
    storeRows({{1, idOf(1), u"前の行"_qs, {11, 12}},
               {1, idOf(1), u"一行目\n二行目\r\n三行目"_qs, {21, 22, 23}},
               {0, idOf(2), u"年間の所見"_qs, {}},
               {2, idOf(2), u"二学期"_qs, {31}},
               {1, transferred, u"転出した児童"_qs, {41}}},
              transferred);
    LoadPupilOpinions(m_context, m_list, m_codes);

    EXPECT_EQ(m_list.termCode, 1);
    ASSERT_EQ(m_list.entries.size(), 5u) << "the transferred pupil is not listed";
    ASSERT_EQ(m_codes.rows.size(), 5u) << "the codes table holds one row per listed pupil";
    const OpinionPupilEntry* first = entryOf(1);
    ASSERT_NE(first, nullptr);
    // texts and hasRow are indexed by term code: 0 is the year, 1 and up are the terms.
    EXPECT_EQ(first->texts[1], u"一行目\r\n二行目\r\n三行目"_qs);
    EXPECT_EQ(first->loadedText, first->texts[1]);
    EXPECT_TRUE(first->hasRow[1]);
    // Loading puts the five stored codes into both halves of the ten, with 0 for the unused slots.
    const reports::OpinionCodeRow expected = {21, 22, 23, 0, 0, 21, 22, 23, 0, 0};
    EXPECT_EQ(m_codes.rows[static_cast<size_t>(rowOf(1))], expected);
    const OpinionPupilEntry* second = entryOf(2);
    EXPECT_EQ(second->texts[0], u"年間の所見"_qs) << "the year's row is loaded";
    EXPECT_EQ(second->texts[2], u"二学期"_qs);
    EXPECT_FALSE(second->hasRow[1]);
    // loadedText follows the current term, 1, for which this pupil has no row, although his year
    // and second term are filled.
    EXPECT_TRUE(second->loadedText.isEmpty());
    EXPECT_FALSE(m_list.IsEdited());
}

TEST_F(PupilOpinions, ASaveUpdatesRowsInsertsNewOnesAndKeepsAnEmptiedOpinionsRow) {
    makeClass();
    const int transferred = idOf(6);
    storeRows(
        {{1, idOf(1), u"消す所見"_qs, {5}}, {1, transferred, u"転出した児童"_qs, {41}}, {0, idOf(3), u"年"_qs, {}}},
        transferred);
    LoadPupilOpinions(m_context, m_list, m_codes);
    OpinionPupilEntry& emptied = m_list.entries[static_cast<size_t>(rowOf(1))];
    emptied.texts[1].clear();
    // The text is changed directly in the entry, so the flag for that term is set by hand too.
    emptied.edited[1] = true;
    OpinionPupilEntry& typed = m_list.entries[static_cast<size_t>(rowOf(3))];
    typed.texts[1] = u"新しい所見\r\n二行目"_qs;
    typed.edited[1] = true;
    // Index 5 is the first slot of the second half. The first half stays 0, so the 77 found in the
    // archive below shows that the second half is what gets saved.
    m_codes.rows[static_cast<size_t>(rowOf(3))][5] = 77;
    ASSERT_TRUE(SavePupilOpinions(m_context, m_list, m_codes));

    const std::vector<StoredOpinionRow> rows = storedRows(m_archive);
    // Three rows were planted and one is new. The emptied opinion is neither removed nor written a
    // second time.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].texts,
              (QStringList{u"1"_qs, QString::number(idOf(1)), {}, u"5"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs}))
        << "the emptied opinion keeps its row and its codes";
    // Rows the save had no reason to touch stay as they were, including that of the transferred
    // pupil, who is not in the list.
    EXPECT_EQ(rows[1].texts.value(2), u"転出した児童"_qs);
    EXPECT_EQ(rows[2].texts.value(2), u"年"_qs);
    const StoredOpinionRow& added = rows[3];
    EXPECT_EQ(added.attributes, (QStringList{u"期コード=1"_qs, u"児童管理番号="_qs + QString::number(idOf(3))}));
    EXPECT_EQ(added.children,
              (QStringList{u"期コード"_qs, u"児童管理番号"_qs, u"所見"_qs, u"文例コード1"_qs, u"文例コード2"_qs,
                           u"文例コード3"_qs, u"文例コード4"_qs, u"文例コード5"_qs}));
    // XML parsers turn CR LF in text into LF, so the text read back is converted before it is
    // compared.
    EXPECT_EQ(StoredOpinionText(added.texts.value(2)), u"新しい所見\r\n二行目"_qs);
    EXPECT_EQ(added.texts.value(3), u"77"_qs);
}

TEST_F(PupilOpinions, AFailedSaveLeavesTheLoadedDocumentAsTheArchiveHoldsIt) {
    makeClass();
    LoadPupilOpinions(m_context, m_list, m_codes);
    m_list.entries[0].texts[1] = u"保存されない"_qs;
    m_list.entries[0].edited[1] = true;
    tests::NoticeRecorder notices;
    {
        // The fault hits only the saving of this document in this archive and ends with the block,
        // so the reads below work normally.
        const store::ScopedStoreFault fault(
            tests::Failing({store::StoreWrite::Save, m_archive, store::classxml::kDocument}));
        EXPECT_FALSE(SavePupilOpinions(m_context, m_list, m_codes));
    }
    EXPECT_FALSE(notices.texts().isEmpty()) << "the failure is told";
    // Read from the loaded document, as the next screen would.
    PupilOpinionList again;
    OpinionCodesTable codes;
    LoadPupilOpinions(m_context, again, codes);
    // The unsaved text and its new row must be gone from the loaded document as well, or a later
    // save could carry them into the archive.
    EXPECT_TRUE(again.entries[0].texts[1].isEmpty());
    EXPECT_FALSE(again.entries[0].hasRow[1]);
    // Comes last, because storedRows resets the store state and with it the loaded document
    // examined above.
    EXPECT_TRUE(storedRows(m_archive).empty());
}

TEST_F(PupilOpinions, TwoHalvesUseTermCodesFourAndFive) {
    makeClass(2);
    storeRows({{5, idOf(1), u"後期の所見"_qs, {}}});
    // The position counts from 0, so 1 is the second half, which has term code 5.
    m_context.screen().setCurrentTermPosition(1);
    LoadPupilOpinions(m_context, m_list, m_codes);
    EXPECT_EQ(m_list.termCode, 5);
    EXPECT_EQ(m_list.entries[static_cast<size_t>(rowOf(1))].loadedText, u"後期の所見"_qs);
}

// The two functions differ only on mixed text. A text that already has a CR LF is left alone by
// NormalizeLineBreaks, so a\r\nb\nc keeps its bare LF, while StoredOpinionText converts that one
// too without doubling the CR already there.
TEST(OpinionLineBreaks, OnlyATextWithBareLineFeedsIsConverted) {
    const struct {
        QString in;
        QString normalised;
        QString stored;
    } cases[] = {
        {u"a\nb"_qs, u"a\r\nb"_qs, u"a\r\nb"_qs},
        {u"a\r\nb\nc"_qs, u"a\r\nb\nc"_qs, u"a\r\nb\r\nc"_qs},
        {u"plain"_qs, u"plain"_qs, u"plain"_qs},
        {u"\n"_qs, u"\r\n"_qs, u"\r\n"_qs},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalizeLineBreaks(c.in), c.normalised) << c.in.toStdString();
        EXPECT_EQ(StoredOpinionText(c.in), c.stored) << c.in.toStdString();
    }
}

}  // namespace
}  // namespace support
