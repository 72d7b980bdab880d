// The sentence texts as edits show them, and the writes of the unit and overall sentences into "class.xml".

#include "sentences/PupilSentenceStore.h"
#include "sentences/SentenceText.h"
#include "store/ClassXml.h"
#include "store/StoreFaults.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/UnreadableClass.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace sentences;

// Each case is checked three ways: normalising directly, a round trip through the edit text, and
// the edit text alone, which must hold no CR at all.
TEST(SentenceText, LineBreaksAreStoredAsCrLfAndEditedAsLf) {
    struct Case {
        const char* name;
        QString stored;
        QString normalised;
    };
    const Case cases[] = {
        {"bare LF", u"一\n二"_qs, u"一\r\n二"_qs},
        {"CR LF stays", u"一\r\n二"_qs, u"一\r\n二"_qs},
        {"mixed", u"一\r\n二\n三"_qs, u"一\r\n二\r\n三"_qs},
        {"no break", u"一二"_qs, u"一二"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NormaliseLineBreaks(c.stored), c.normalised);
        // The round trip is compared with the normalised text, not the stored one, because a bare
        // LF does not survive it: "一\r\n二\n三" is edited with two LFs and comes back with two CR
        // LFs.
        EXPECT_EQ(StoredTextOf(EditTextOf(c.stored)), c.normalised);
        EXPECT_FALSE(EditTextOf(c.stored).contains(u'\r'));
    }
}

class SentenceStoreTest : public OpenClassTest {
protected:
    // The fixture class with the four sentence tables a class made by the program has, empty.
    void openClass() {
        FixtureClassOptions o;
        for (const QString& table :
             {store::classxml::kPupilUnitSentence1Table, store::classxml::kPupilUnitSentence2Table,
              store::classxml::kPupilTermSentence1Table, store::classxml::kPupilTermSentence2Table}) {
            // The tables start without rows, so a row that a test reads back can only come from
            // its own save.
            o.extraTables += FixtureTable(table, {});
        }
        // The qualified name is needed because this openClass() hides the base one, which takes
        // the options.
        OpenClassTest::openClass(o);
    }
};

TEST_F(SentenceStoreTest, NewRowsTakeTheirTablesLayoutsAndExistingRowsChangeInPlace) {
    openClass();
    const QString archive = context->archivePath();
    SentenceSave first;
    // Both unit sentences carry the same key, 0 and U10-1, and differ in text and lock, so a
    // mix-up between the two tables would show in the rows below.
    first.twoExamples = UnitSentence{0, u"U10-1"_qs, 10, u"長い\r\n文"_qs, true};
    first.oneExample = UnitSentence{0, u"U10-1"_qs, 10, u"短い文"_qs, false};
    first.overall = OverallSentence{0, 10, 1, u"総評"_qs, false};
    ASSERT_TRUE(SaveSentences(archive, first));
    // Read back, a CR LF is a LF as in every XML reader; the archive holds the CR LF.
    EXPECT_EQ(savedRows(store::classxml::kPupilUnitSentence2Table), QStringList{u"0,U10-1,長い\n文,1|0,U10-1,10"_qs});
    EXPECT_TRUE(readEntry(archive, u"class.xml"_qs).contains(u"<所見>長い\r\n文</所見>"_qs));
    EXPECT_EQ(savedRows(store::classxml::kPupilUnitSentence1Table), QStringList{u"0,U10-1,短い文,0,10|0,U10-1,10"_qs})
        << "the 1例 row names its subject as a last child too";
    EXPECT_EQ(savedRows(store::classxml::kPupilTermSentence2Table), QStringList{u"0,10,1,総評,0|0,10,1"_qs});

    // A second save finds the rows by their keys: text and lock change, nothing is added.
    SentenceSave second;
    // twoExamples stays unset in this save, and the text is a null QString, which must empty the
    // stored text and not be taken as "no change".
    second.oneExample = UnitSentence{0, u"U10-1"_qs, 10, QString(), true};
    second.overall = OverallSentence{0, 10, 1, u"書き直し"_qs, true};
    ASSERT_TRUE(SaveSentences(archive, second));
    EXPECT_EQ(savedRows(store::classxml::kPupilUnitSentence1Table), QStringList{u"0,U10-1,,1,10|0,U10-1,10"_qs})
        << "an emptied sentence keeps its row";
    EXPECT_EQ(savedRows(store::classxml::kPupilTermSentence2Table), QStringList{u"0,10,1,書き直し,1|0,10,1"_qs});
    // The row of the sentence left out of the second save is neither removed nor doubled.
    EXPECT_EQ(savedRows(store::classxml::kPupilUnitSentence2Table).size(), 1);
}

TEST_F(SentenceStoreTest, AFailedSaveIsToldAndLeavesNothingInTheLoadedClass) {
    openClass();
    // The recorder has to exist before the failing save, or the notice would be missed.
    NoticeRecorder notices;
    SentenceSave save;
    save.oneExample = UnitSentence{2, u"U10-1"_qs, 10, u"短い文"_qs, false};
    {
        // The fault fails only the write of class.xml into this archive, and the inner block ends
        // it so that the retry below can succeed.
        const store::ScopedStoreFault fault(
            Failing({store::StoreWrite::Save, context->archivePath(), u"class.xml"_qs}));
        EXPECT_FALSE(SaveSentences(context->archivePath(), save));
    }
    EXPECT_FALSE(notices.texts().isEmpty());
    EXPECT_TRUE(loadedRows(store::classxml::kPupilUnitSentence1Table).isEmpty()) << "undone in memory";
    // Repeating the same save must now work and leave exactly one row, so the failed attempt has
    // left no duplicate behind.
    EXPECT_TRUE(SaveSentences(context->archivePath(), save));
    EXPECT_EQ(savedRows(store::classxml::kPupilUnitSentence1Table).size(), 1);
}

TEST_F(SentenceStoreTest, AClassThatCannotBeOpenedEndsTheSessionWithTheDatabaseMessage) {
    openClass();
    SentenceSave save;
    save.oneExample = UnitSentence{0, u"U10-1"_qs, 10, u"短い文"_qs, false};
    // The suffix makes a path where no archive exists, while the class opened above supplies the
    // real path it is built from.
    const auto failure = ClassUnreadableFrom([&] { (void)SaveSentences(context->archivePath() + u".gone"_qs, save); });
    // An assertion that stops the test, since the next line dereferences the failure.
    ASSERT_TRUE(failure);
    EXPECT_EQ(LogoutMessageOf(*failure), u"データベースファイルが開けないためログアウトします。"_qs);
}

}  // namespace
}  // namespace tests
