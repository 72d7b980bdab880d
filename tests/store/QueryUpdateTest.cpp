/*
 * Exercises the store's XPath queries, edits and lookups on class.xml inside an archive that is
 * written anew before each test. A selection goes in as XPath text and comes back as a node list
 * or as a Snapshot, whose flat value list is then searched by exact key text. Edits change the
 * document the store holds open, and later queries see them without a save. Just the
 * blanks-and-line-breaks test saves and then drops the store's state, so that its reads come from
 * the archive again.
 */
#include "platform/xml/XPathText.h"
#include "platform/xml/XmlError.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "tests/store/StoreFixture.h"

using namespace store;

namespace {

// Ends in the row step with nothing after it, so that tests can append a condition such as
// [@児童管理番号="2"] or a further step such as /氏名.
const QString kRows = u"//クラス/T_名簿/R_名簿"_qs;

class QueryUpdateTest : public tests::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        m_archive = writeClassArchive();
    }
    // With select true the selection is an XPath, with false a tag name. A failed load is recorded
    // with EXPECT, because ASSERT cannot be used in a function that returns a value; the test then
    // goes on with whatever the snapshot holds.
    Snapshot snapshot(const QString& selection, bool select = true) {
        Snapshot s;
        EXPECT_TRUE(MyXmlRWApp::LoadXML(m_archive, u"class.xml"_qs, selection, select, s));
        return s;
    }
    QString text(const QString& selection) {
        platform::xml::NodeList nodes;
        if (!MyXmlRWApp::LoadXML(m_archive, u"class.xml"_qs, selection, true, nodes) || nodes.isEmpty()) {
            return u"<none>"_qs;
        }
        return nodes.item(0).text();
    }
    QString m_archive;
};

TEST_F(QueryUpdateTest, SnapshotKeysCarryTheRowPredicates) {
    const Snapshot s = snapshot(kRows);
    // The predicates list a row's attributes with numbers unquoted. They serve as parts of value
    // list keys, not as selections: a bare [@得点入力順=] is malformed XPath. The quoted form that can
    // select again is in rowConditions.
    EXPECT_EQ(s.rowPredicates, (QStringList{u"[@児童管理番号=1][@得点入力順=1][@転出フラグ=0]"_qs,
                                            u"[@児童管理番号=2][@得点入力順=2][@転出フラグ=1]"_qs,
                                            // an empty key value stands bare after the equals sign
                                            u"[@児童管理番号=3][@得点入力順=][@転出フラグ=0]"_qs}));
    // The key must repeat the row's whole predicate, since the lookup compares plain text and
    // evaluates no XPath.
    EXPECT_EQ(
        MyXmlRWApp::GetData(s.values, u"/クラス/T_名簿/R_名簿[@児童管理番号=2][@得点入力順=2][@転出フラグ=1]/氏名"_qs),
        u"石田 花子"_qs);
    EXPECT_EQ(
        MyXmlRWApp::GetData(s.values, u"/クラス/T_名簿/R_名簿[@児童管理番号=3][@得点入力順=][@転出フラグ=0]/氏名"_qs),
        u"O'Neil \"Jr\""_qs);
    // A missing key gives 0 as well, so this result alone does not prove that the key is present.
    EXPECT_EQ(MyXmlRWApp::GetIntData(
                  s.values, u"/クラス/T_名簿/R_名簿[@児童管理番号=3][@得点入力順=][@転出フラグ=0]/得点入力順"_qs),
              0);

    // Text values are quoted; rows without attributes give no predicate and keys without one.
    const Snapshot tests = snapshot(u"//クラス/T_テスト設定/R_テスト設定[@テストコード=\"A1\"]"_qs);
    EXPECT_EQ(tests.rowPredicates, QStringList{u"[@テストコード=\"A1\"][@教科コード=10]"_qs});
    const Snapshot settings = snapshot(u"//クラス/T_クラス設定/R_クラス設定"_qs);
    EXPECT_TRUE(settings.rowPredicates.isEmpty());
    EXPECT_EQ(MyXmlRWApp::GetData(settings.values, u"/クラス/T_クラス設定/R_クラス設定/学年"_qs), u"3"_qs);

    // By tag name, the same flattening.
    const Snapshot byTag = snapshot(u"R_名簿"_qs, false);
    EXPECT_EQ(byTag.rowPredicates.size(), 3);
}

TEST_F(QueryUpdateTest, LookupsOfTheValueList) {
    // The list is flat: every append adds two strings, so these six calls give elements 0 to 11,
    // with keys at the even places. A lookup takes the first element equal to the key, at an even
    // or odd place, and returns the one after it.
    ValueList list;
    list.append(u"/a/b"_qs, u"12abc"_qs);
    // This value at place 3 equals the key at place 0. Looking up /a/b still gives 12abc because
    // the real key comes first.
    list.append(u"/a/c"_qs, u"/a/b"_qs);
    list.append(u"/a/d"_qs, u"2019/04/01 12:30:05"_qs);
    list.append(u"/a/e"_qs, u"1"_qs);
    list.append(u"/a/f"_qs, u" -2.5x"_qs);
    list.append(u"/a/b"_qs, u"later"_qs);
    EXPECT_EQ(MyXmlRWApp::GetData(list, u"/a/b"_qs), u"12abc"_qs);  // the first one
    EXPECT_EQ(MyXmlRWApp::GetIntData(list, u"/a/b"_qs), 12);
    // A key equal to a value's text finds what follows that value.
    EXPECT_EQ(MyXmlRWApp::GetData(list, u"12abc"_qs), u"/a/c"_qs);
    EXPECT_FALSE(MyXmlRWApp::GetData(list, u"/a/x"_qs));
    EXPECT_FALSE(MyXmlRWApp::GetData(list, {}));
    EXPECT_FALSE(MyXmlRWApp::GetData(list, u"later"_qs));  // the last element has nothing after it
    EXPECT_EQ(MyXmlRWApp::GetIntData(list, u"/a/x"_qs), 0);
    EXPECT_TRUE(MyXmlRWApp::GetBoolData(list, u"/a/e"_qs));
    // The text 12abc reads as the integer 12 but not as true, so the boolean is not simply a
    // non-zero integer.
    EXPECT_FALSE(MyXmlRWApp::GetBoolData(list, u"/a/b"_qs));
    // The leading blank is skipped and the trailing x ignored.
    EXPECT_DOUBLE_EQ(MyXmlRWApp::GetDoubleData(list, u"/a/f"_qs), -2.5);
    EXPECT_EQ(MyXmlRWApp::GetDateData(list, u"/a/d"_qs), QDateTime(QDate(2019, 4, 1), QTime(12, 30, 5)));
    // A missing key gives this fixed date, while a value that is present but is no date gives an
    // invalid QDateTime, as the next check shows.
    EXPECT_EQ(MyXmlRWApp::GetDateData(list, u"/a/x"_qs), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_FALSE(MyXmlRWApp::GetDateData(list, u"/a/b"_qs).isValid());
}

TEST_F(QueryUpdateTest, ExistsTellsAMissAndAMalformedPathApart) {
    // Starts as true so that the miss has to write false. The return value tells whether the query
    // could run, and found tells whether it matched.
    bool found = true;
    EXPECT_TRUE(MyXmlRWApp::Exists(m_archive, u"class.xml"_qs, kRows + u"[@児童管理番号=\"9\"]"_qs, found));
    EXPECT_FALSE(found);
    EXPECT_TRUE(MyXmlRWApp::Exists(m_archive, u"class.xml"_qs, kRows + u"[@児童管理番号=\"1\"]"_qs, found));
    EXPECT_TRUE(found);
    EXPECT_FALSE(MyXmlRWApp::Exists(m_archive, u"class.xml"_qs, kRows + u"[@児童管理番号=]"_qs, found));
}

TEST_F(QueryUpdateTest, UpdatesSetFieldsAndAttributesOfTheSelectedRows) {
    // Selects by an attribute that none of the edits below change, so the same text keeps finding
    // the row until Delete removes it.
    const QString second = kRows + u"[@児童管理番号=\"2\"]"_qs;
    EXPECT_TRUE(MyXmlRWApp::Update(false, m_archive, u"class.xml"_qs, second, u"氏名"_qs, u"石田 桜"_qs));
    EXPECT_EQ(text(second + u"/氏名"_qs), u"石田 桜"_qs);
    EXPECT_TRUE(MyXmlRWApp::Update(false, m_archive, u"class.xml"_qs, second, u"出席番号"_qs, 12));
    // The row has 転出フラグ both as a child element and as an attribute. Update writes the child, with
    // false stored as 0; the attribute stays 1 until UpdateAttribute is called further down.
    EXPECT_TRUE(MyXmlRWApp::Update(false, m_archive, u"class.xml"_qs, second, u"転出フラグ"_qs, false));
    EXPECT_EQ(text(second + u"/出席番号"_qs), u"12"_qs);
    EXPECT_EQ(text(second + u"/転出フラグ"_qs), u"0"_qs);

    // A field no row has: nothing is created, still a success; no row selected: a failure.
    EXPECT_TRUE(MyXmlRWApp::Update(false, m_archive, u"class.xml"_qs, second, u"住所"_qs, u"x"_qs));
    EXPECT_EQ(text(second + u"/住所"_qs), u"<none>"_qs);
    EXPECT_FALSE(MyXmlRWApp::Update(false, m_archive, u"class.xml"_qs, kRows + u"[@児童管理番号=\"9\"]"_qs, u"氏名"_qs,
                                    u"x"_qs));

    // Long texts keep 1023 characters.
    EXPECT_TRUE(MyXmlRWApp::Update(false, m_archive, u"class.xml"_qs, second, u"氏名"_qs, QString(2000, u'あ')));
    EXPECT_EQ(text(second + u"/氏名"_qs), QString(1023, u'あ'));

    // Attributes change only where a row has them.
    EXPECT_TRUE(MyXmlRWApp::UpdateAttribute(false, m_archive, u"class.xml"_qs, second, u"転出フラグ"_qs, 0));
    EXPECT_TRUE(MyXmlRWApp::UpdateAttribute(false, m_archive, u"class.xml"_qs, second, u"住所"_qs, u"x"_qs));
    bool found = false;
    MyXmlRWApp::Exists(m_archive, u"class.xml"_qs, kRows + u"[@転出フラグ=\"1\"]"_qs, found);
    EXPECT_FALSE(found);
    MyXmlRWApp::Exists(m_archive, u"class.xml"_qs, kRows + u"[@住所]"_qs, found);
    EXPECT_FALSE(found);

    EXPECT_TRUE(MyXmlRWApp::DeleteAttribute(false, m_archive, u"class.xml"_qs, second, u"得点入力順"_qs));
    // A removed attribute drops out of the predicate altogether, unlike an empty one, which stays
    // as [@得点入力順=].
    EXPECT_EQ(snapshot(second).rowPredicates, QStringList{u"[@児童管理番号=2][@転出フラグ=0]"_qs});
    EXPECT_TRUE(MyXmlRWApp::DeleteChildren(false, m_archive, u"class.xml"_qs, second));
    EXPECT_EQ(text(second), QString());
    EXPECT_TRUE(MyXmlRWApp::Delete(false, m_archive, u"class.xml"_qs, second));
    EXPECT_EQ(snapshot(kRows).rowPredicates.size(), 2);
    EXPECT_FALSE(MyXmlRWApp::Delete(false, m_archive, u"class.xml"_qs, second));
}

TEST_F(QueryUpdateTest, InsertAppendsBelowTheFirstMatchingParent) {
    // Fields become child elements and attributes go on the row itself. The number is given in
    // both because the condition used to find the new row tests the attribute.
    const FieldPairs fields = {{u"児童管理番号"_qs, u"4"_qs}, {u"氏名"_qs, u"上田 四郎"_qs}};
    const FieldPairs attributes = {{u"児童管理番号"_qs, u"4"_qs}};
    EXPECT_TRUE(
        MyXmlRWApp::Insert(false, m_archive, u"class.xml"_qs, u"//クラス/T_名簿"_qs, u"R_名簿"_qs, fields, attributes));
    EXPECT_EQ(text(kRows + u"[@児童管理番号=\"4\"]/氏名"_qs), u"上田 四郎"_qs);

    // Several parents match: only the first gets the element.
    EXPECT_TRUE(MyXmlRWApp::Insert(false, m_archive, u"class.xml"_qs, kRows, u"メモ"_qs, {{u"本文"_qs, u"x"_qs}}, {}));
    platform::xml::NodeList notes;
    ASSERT_TRUE(MyXmlRWApp::LoadXML(m_archive, u"class.xml"_qs, kRows + u"/メモ"_qs, true, notes));
    ASSERT_EQ(notes.length(), 1);
    EXPECT_EQ(notes.item(0).parent().attribute(u"児童管理番号"), u"1"_qs);

    // Inserts two rows in one call. The attributes go in by pointer, and null stands for none.
    const std::vector<FieldPairs> rows = {{{u"テストコード"_qs, u"D1"_qs}}, {{u"テストコード"_qs, u"D2"_qs}}};
    const std::vector<FieldPairs> rowAttributes = {{{u"テストコード"_qs, u"D1"_qs}}, {{u"テストコード"_qs, u"D2"_qs}}};
    EXPECT_TRUE(MyXmlRWApp::Insert(false, m_archive, u"class.xml"_qs, u"//クラス/T_テスト設定"_qs, u"R_テスト設定"_qs,
                                   rows, &rowAttributes));
    // Four rows after the merge of the special-subject file, and two more.
    EXPECT_EQ(snapshot(u"//クラス/T_テスト設定/R_テスト設定"_qs).rowPredicates.size(), 6);

    // No parent, or a name that is no XML name: nothing is added.
    EXPECT_FALSE(
        MyXmlRWApp::Insert(false, m_archive, u"class.xml"_qs, u"//クラス/T_無い"_qs, u"R_無い"_qs, fields, {}));
    EXPECT_FALSE(MyXmlRWApp::Insert(false, m_archive, u"class.xml"_qs, u"//クラス/T_名簿"_qs, u"R_名簿"_qs,
                                    {{u"bad name"_qs, u"x"_qs}}, {}));
    EXPECT_EQ(snapshot(kRows).rowPredicates.size(), 4);
}

TEST_F(QueryUpdateTest, ValuesWithQuotesSelectTheirRow) {
    using platform::xml::attributeCondition;
    // The value holds both kinds of quote. An XPath 1.0 literal has no escape, so neither kind can
    // enclose it whole.
    ASSERT_TRUE(MyXmlRWApp::UpdateAttribute(false, m_archive, u"class.xml"_qs, kRows + u"[@児童管理番号=\"3\"]"_qs,
                                            u"得点入力順"_qs, u"a'b\"c"_qs));
    const Snapshot s = snapshot(kRows + attributeCondition(u"得点入力順"_qs, u"a'b\"c"_qs));
    ASSERT_EQ(s.rowPredicates.size(), 1);
    // The text is split at the double quote: "a'b" in double quotes, the double quote itself in
    // single quotes, then "c". Numbers are quoted here too, unlike in rowPredicates.
    EXPECT_EQ(s.rowConditions[0],
              u"[@児童管理番号=\"3\"][@得点入力順=concat(\"a'b\", '\"', \"c\")][@転出フラグ=\"0\"]"_qs);
    EXPECT_EQ(snapshot(kRows + s.rowConditions[0]).rowPredicates, s.rowPredicates);
}

TEST_F(QueryUpdateTest, ClassListLookups) {
    EXPECT_EQ(MyXmlRWApp::getSpecialID(m_archive, u"音楽 花子"_qs), 3);
    EXPECT_EQ(MyXmlRWApp::getSpecialID(m_archive, u"担任 太郎"_qs), -1);  // the class teacher is no special one
    // Pasted unescaped into a quoted condition, this name would end the literal and add an or
    // clause matching other entries. The -1 shows that it is compared as a plain name.
    EXPECT_EQ(MyXmlRWApp::getSpecialID(m_archive, u"x\" or @ID!=\"0"_qs), -1);
    EXPECT_EQ(MyXmlRWApp::getSpecialID(archive(u"none.zip"_qs), u"音楽 花子"_qs), -1);

    std::vector<int> codes;
    EXPECT_TRUE(MyXmlRWApp::GetSubjectCodeList(m_archive, u"[@ID=\"0\"]"_qs, codes));
    EXPECT_EQ(codes, (std::vector<int>{10, 20}));
    // A condition that matches no entry throws instead of returning false, so callers need to
    // handle both.
    EXPECT_THROW(MyXmlRWApp::GetSubjectCodeList(m_archive, u"[@ID=\"9\"]"_qs, codes), platform::xml::XmlError);

    std::set<int> numbers;
    EXPECT_TRUE(
        MyXmlRWApp::GetIntDataSet(m_archive, u"class.xml"_qs, u"/クラス/T_名簿/R_名簿"_qs, u"出席番号"_qs, numbers));
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3}));
}

TEST_F(QueryUpdateTest, ASnapshotOfANodeHoldingACommentFails) {
    // Replaces the archive before the test's first load, so the store has no earlier class.xml
    // open that it could answer from.
    writeArchive(m_archive, {{u"class.xml"_qs, u"<クラス><T_a><R_a><x>1</x><!-- note --></R_a></T_a></クラス>"_qs}});
    Snapshot s;
    EXPECT_FALSE(MyXmlRWApp::LoadXML(m_archive, u"class.xml"_qs, u"//R_a"_qs, true, s));
    // The selected x has no comment beneath it, so the same document can still be flattened from
    // there.
    EXPECT_TRUE(MyXmlRWApp::LoadXML(m_archive, u"class.xml"_qs, u"//R_a/x"_qs, true, s));
}

// A text of blanks and line breaks comes back from the archive as it was written, while the line breaks that only
// lay the document out between its elements stay out of the data.
TEST_F(QueryUpdateTest, TextsOfBlanksAndLineBreaksComeBackAsWritten) {
    const QString row = kRows + u"[@児童管理番号=1]"_qs;
    // Spells out all three attributes of the first row, although the XPath above needs just one,
    // because GetData matches the full key text.
    const QString key = u"/クラス/T_名簿/R_名簿[@児童管理番号=1][@得点入力順=1][@転出フラグ=0]/氏名"_qs;
    struct Case {
        QString written;
        QString read;
    };
    const Case cases[] = {
        {u" "_qs, u" "_qs},
        {u"\t"_qs, u"\t"_qs},
        {u"\n"_qs, u"\n"_qs},
        {u"  \n "_qs, u"  \n "_qs},
        {u" 前後 "_qs, u" 前後 "_qs},
        {u""_qs, u""_qs},
        // A line end in the archive is read as XML reads it.
        {u"a\r\nb"_qs, u"a\nb"_qs},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(MyXmlRWApp::Update(false, m_archive, u"class.xml"_qs, row, u"氏名"_qs, c.written));
        ASSERT_EQ(MyXmlRWApp::SaveXML(m_archive, u"class.xml"_qs), 0);
        // Drops the open document so that the reads below parse the archive. Without this they
        // could be answered from memory and would show nothing about what was written.
        resetStoreState();
        EXPECT_EQ(text(row + u"/氏名"_qs), c.read) << c.written.toStdString();
        EXPECT_EQ(MyXmlRWApp::GetData(snapshot(kRows).values, key), c.read) << c.written.toStdString();
    }
    // The roster's rows and a row's fields, with nothing between them.
    platform::xml::NodeList nodes;
    // node() matches text nodes as well as elements, so kept layout would show in the count: three
    // rows with a line break before, between and after them would give 7 instead of 3.
    ASSERT_TRUE(MyXmlRWApp::LoadXML(m_archive, u"class.xml"_qs, u"//クラス/T_名簿/node()"_qs, true, nodes));
    EXPECT_EQ(nodes.length(), 3);
    ASSERT_TRUE(MyXmlRWApp::LoadXML(m_archive, u"class.xml"_qs, row + u"/node()"_qs, true, nodes));
    EXPECT_EQ(nodes.length(), 5);
    ASSERT_TRUE(MyXmlRWApp::LoadXML(m_archive, u"class.xml"_qs, u"/クラス/node()"_qs, true, nodes));
    EXPECT_EQ(nodes.length(), 4);
}

}  // namespace
