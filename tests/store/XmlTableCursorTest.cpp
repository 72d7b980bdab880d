/*
 * Tests a cursor over the tables of an XML document held in a zip archive, from selection through
 * reading and editing to saving. Select fixes the rows and the mode. Normal mode reads a snapshot
 * by field name, while fast mode reads the live rows by position or tag. New rows are first
 * gathered with the Add calls and then written by Insert or InsertRows. Edits stay in the open
 * document until Save, or an update with the save flag, writes the archive. Refusals show up as a
 * false result, often with a notice that a recorder collects.
 */
#include "platform/archive/ArchiveCommands.h"
#include "store/SaveXmlChecked.h"
#include "store/StoreState.h"
#include "store/XmlTableCursor.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/NoticeRecorder.h"

using namespace store;
using platform::notices::MessageIcon;

namespace {

// The entry's name inside the archive; it also decides the root element that table paths start
// from, here クラス.
const QString kClass = u"class.xml"_qs;

class XmlTableCursorTest : public tests::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        m_archive = writeClassArchive();
        // A fatal failure in SetUp keeps the test body from running, so each test may take
        // m_cursor as open.
        ASSERT_TRUE(m_cursor.Open(m_archive, kClass));
    }
    QStringList names() {
        QStringList out;
        for (m_cursor.Select(u"名簿"_qs); m_cursor.HasRow(); m_cursor.MoveNext()) {
            out << m_cursor.GetString(u"氏名"_qs);
        }
        return out;
    }
    QString m_archive;
    XmlTableCursor m_cursor;
};

TEST_F(XmlTableCursorTest, OpeningTwiceAndClosingTwiceAreRefused) {
    tests::NoticeRecorder notices;
    // An open cursor refuses even a different archive and keeps its path; it has to be closed
    // first.
    EXPECT_FALSE(m_cursor.Open(archive(u"other.zip"_qs), u"mini_class.xml"_qs));
    EXPECT_EQ(m_cursor.GetArchivePath(), m_archive);
    EXPECT_TRUE(m_cursor.Close());
    EXPECT_FALSE(m_cursor.Close());
    // Just the two refused calls leave a notice; the successful Close between them adds none.
    ASSERT_EQ(notices.texts(), (QStringList{u"XMLは既にオープンしています。"_qs, u"XMLは既にクローズしています。"_qs}));
    EXPECT_EQ(notices.notices()[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(notices.notices()[1].icon, MessageIcon::Exclamation);
}

// The root name depends on the file name alone: case, a leading folder and suffixes such as _s_3
// make no difference, so MINI_CLASS.XML and dir/class.xml both give クラス.
TEST_F(XmlTableCursorTest, RootNamesByTheDocumentsFileName) {
    const struct {
        const char16_t* xml;
        const char16_t* root;
    } cases[] = {
        {u"BaseReportXML.xml", u"帳票"}, {u"BaseXML_kimatsu.xml", u"基本"}, {u"class_s_3.xml", u"クラス"},
        {u"MINI_CLASS.XML", u"クラス"},  {u"ConfigXML.xml", u"設定"},       {u"CommonXML.xml", u"共通"},
        {u"interannual.xml", u"経年"},   {u"matching.xml", u"照合"},        {u"dir/class.xml", u"クラス"},
    };
    for (const auto& c : cases) {
        XmlTableCursor cursor;
        cursor.Open(m_archive, QString::fromUtf16(c.xml));
        EXPECT_EQ(cursor.GetRootName(), QString::fromUtf16(c.root)) << QString::fromUtf16(c.xml).toStdString();
    }
    XmlTableCursor unknown;
    unknown.Open(m_archive, u"other.xml"_qs);
    EXPECT_FALSE(unknown.GetRootName());
    // Without a root name Select still returns true but finds nothing, so callers must ask HasRow
    // before they read.
    EXPECT_TRUE(unknown.Select(u"名簿"_qs));
    EXPECT_FALSE(unknown.HasRow());
}

TEST_F(XmlTableCursorTest, NormalModeReadsRowsByKey) {
    // The filter leaves out the transferred pupil 2, so the two rows are pupils 1 and 3.
    ASSERT_TRUE(m_cursor.Select(u"名簿"_qs, u"[@転出フラグ=\"0\"]"_qs));
    EXPECT_EQ(m_cursor.GetRowCount(), 2);
    ASSERT_TRUE(m_cursor.HasRow());
    // The path runs from the root through T_ plus the table and R_ plus the table, then names the
    // row by all its attributes, so it points at this row and not at the first in the table.
    EXPECT_EQ(m_cursor.FieldPath(u"氏名"_qs),
              u"/クラス/T_名簿/R_名簿[@児童管理番号=1][@得点入力順=1][@転出フラグ=0]/氏名"_qs);
    EXPECT_EQ(m_cursor.GetString(u"氏名"_qs), u"青木 一郎"_qs);
    EXPECT_EQ(m_cursor.GetInt(u"出席番号"_qs), 1);
    EXPECT_FALSE(m_cursor.GetBool(u"転出フラグ"_qs));
    // A missing field is no error: GetInt gives 0, which looks like a stored 0, while GetBstr
    // returns an empty result that can be told apart.
    EXPECT_EQ(m_cursor.GetInt(u"無い欄"_qs), 0);
    EXPECT_FALSE(m_cursor.GetBstr(u"無い欄"_qs));
    EXPECT_EQ(m_cursor.RowPredicate(), u"[@児童管理番号=1][@得点入力順=1][@転出フラグ=0]"_qs);
    m_cursor.MoveNext();
    EXPECT_EQ(m_cursor.GetString(u"氏名"_qs), u"O'Neil \"Jr\""_qs);
    // Stepping past the last row leaves no current row and no predicate, but the selection
    // survives: MoveLast and MoveFirst find their rows again.
    m_cursor.MoveNext();
    EXPECT_FALSE(m_cursor.HasRow());
    EXPECT_FALSE(m_cursor.RowPredicate());
    m_cursor.MoveLast();
    EXPECT_EQ(m_cursor.GetInt(u"児童管理番号"_qs), 3);
    m_cursor.MoveFirst();
    EXPECT_EQ(m_cursor.GetInt(u"児童管理番号"_qs), 1);

    // Rows without attributes read as one row.
    ASSERT_TRUE(m_cursor.Select(u"クラス設定"_qs));
    EXPECT_TRUE(m_cursor.HasRow());
    EXPECT_EQ(m_cursor.GetInt(u"学年"_qs), 3);
    EXPECT_EQ(m_cursor.GetRowCount(), 6);  // the entries of the value list
    m_cursor.MoveNext();
    EXPECT_FALSE(m_cursor.HasRow());

    // A valid filter that matches nothing is a successful Select with a row count of -1, not 0;
    // only a malformed filter, as in the next Select, makes it return false.
    ASSERT_TRUE(m_cursor.Select(u"名簿"_qs, u"[@児童管理番号=\"9\"]"_qs));
    EXPECT_FALSE(m_cursor.HasRow());
    EXPECT_EQ(m_cursor.GetRowCount(), -1);
    EXPECT_FALSE(m_cursor.Select(u"名簿"_qs, u"[@児童管理番号=]"_qs));
    EXPECT_TRUE(m_cursor.Exists(u"名簿"_qs, u"[@児童管理番号=\"2\"]"_qs));
    EXPECT_FALSE(m_cursor.Exists(u"名簿"_qs, u"[@児童管理番号=\"9\"]"_qs));
}

TEST_F(XmlTableCursorTest, FastModeReadsTheLiveRowsByPosition) {
    ASSERT_TRUE(m_cursor.Select(u"名簿"_qs, {}, true));
    EXPECT_TRUE(m_cursor.IsFastMode());
    EXPECT_EQ(m_cursor.GetRowCount(), 3);
    QStringList read;
    for (; m_cursor.HasRow(); m_cursor.MoveNext()) {
        // Positions count from 0, separately for attributes and child elements: the transfer flag
        // is attribute 2 but element 4 of the same row.
        read << m_cursor.GetStringAt(3) + u'/' + QString::number(m_cursor.GetIntAt(1)) + u'/' +
                    m_cursor.GetAttributeAt(2) + u'/' + m_cursor.GetFieldNameAt(4);
    }
    EXPECT_EQ(read, (QStringList{u"青木 一郎/1/0/転出フラグ"_qs, u"石田 花子/2/1/転出フラグ"_qs,
                                 u"O'Neil \"Jr\"/3/0/転出フラグ"_qs}));
    // The count belongs to the current position: it was 3 on the first row and is -1 once the loop
    // has run past the end.
    EXPECT_EQ(m_cursor.GetRowCount(), -1);
    // Past the last row, readers give their empty values.
    EXPECT_EQ(m_cursor.GetIntAt(0), 0);
    // The empty value differs by reader: by position it is 0, by tag it is -1.
    EXPECT_EQ(m_cursor.GetIntByTag(u"出席番号"_qs), -1);

    m_cursor.MoveFirst();
    EXPECT_EQ(m_cursor.GetIntByTag(u"出席番号"_qs), 1);
    EXPECT_EQ(m_cursor.GetIntByTag(u"無い欄"_qs), -1);
    EXPECT_FALSE(m_cursor.GetBstrAt(99));
    EXPECT_FALSE(m_cursor.GetLockFlag());
    platform::xml::NodeList nodes;
    // Without a name the list holds all five child elements of the row; with a name it holds those
    // so called.
    ASSERT_TRUE(m_cursor.GetRowNodes(std::nullopt, nodes));
    EXPECT_EQ(nodes.length(), 5);
    ASSERT_TRUE(m_cursor.GetRowNodes(u"氏名"_qs, nodes));
    EXPECT_EQ(nodes.item(0).text(), u"青木 一郎"_qs);

    // The third pupil's empty 得点入力順 counts as no number.
    m_cursor.MoveNext();
    m_cursor.MoveNext();
    EXPECT_EQ(m_cursor.GetIntByTag(u"得点入力順"_qs), -1);

    ASSERT_TRUE(m_cursor.Select(u"名簿"_qs, u"[@児童管理番号=\"9\"]"_qs, true));
    EXPECT_FALSE(m_cursor.HasRow());
}

// A read by tag takes the first element of that name below the row in document order: among the row's fields while
// they hold only text, and inside a field that holds elements of its own before the fields after it.
TEST_F(XmlTableCursorTest, ReadingByTagTakesTheFirstElementOfThatNameBelowTheRow) {
    const QString archive = this->archive(u"tags.zip"_qs);
    writeArchive(archive, {{kClass,
                            u"<クラス><T_行>"
                            "<R_行><a>1</a><b>2</b><b>3</b></R_行>"
                            "<R_行><a><b>7</b></a><!-- b --><b>2</b></R_行>"
                            "<R_行>x<c>9</c><b>5</b><a/></R_行>"
                            "<R_行><a>4</a></R_行>"
                            "</T_行></クラス>"_qs}});
    XmlTableCursor cursor;
    ASSERT_TRUE(cursor.Open(archive, kClass));
    ASSERT_TRUE(cursor.Select(u"行"_qs, {}, true));
    QStringList read;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        // Each entry is b as number, b as text, then a as number.
        read << QString::number(cursor.GetIntByTag(u"b"_qs)) + u'/' + cursor.GetStringByTag(u"b"_qs) + u'/' +
                    QString::number(cursor.GetIntByTag(u"a"_qs));
    }
    // In the first row the earlier b, 2, wins over 3. In the second the b nested in a gives 7
    // before the later 2, and a itself, holding just an element, reads 0. In the third an empty a
    // reads -1. The last row has no b: -1 and an empty text.
    EXPECT_EQ(read, (QStringList{u"2/2/1"_qs, u"7/7/0"_qs, u"5/5/-1"_qs, u"-1//4"_qs}));
}

TEST_F(XmlTableCursorTest, ReadingInTheWrongModeSaysSo) {
    tests::NoticeRecorder notices;
    ASSERT_TRUE(m_cursor.Select(u"名簿"_qs));
    // Readers by position and by tag need fast mode. In normal mode both give 0, so GetIntByTag
    // does not return the -1 it uses for a missing field.
    EXPECT_EQ(m_cursor.GetIntAt(0), 0);
    EXPECT_EQ(m_cursor.GetIntByTag(u"出席番号"_qs), 0);
    ASSERT_TRUE(m_cursor.Select(u"名簿"_qs, {}, true));
    EXPECT_EQ(m_cursor.GetString(u"氏名"_qs), QString());
    // The empty date is 30 December 1899, day zero of OLE Automation dates, and not an invalid
    // QDateTime.
    EXPECT_EQ(m_cursor.GetDate(u"日付"_qs), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    const QString normal = u"通常モードでの読み込みのため、データを取得できませんでした。"_qs;
    const QString fast = u"高速モードでの読み込みのため、データを取得できませんでした。"_qs;
    // Every refused read adds its own notice, so a loop in the wrong mode would repeat it for each
    // field.
    EXPECT_EQ(notices.texts(), (QStringList{normal, normal, fast, fast}));
}

TEST_F(XmlTableCursorTest, SortOrdersNumbersByLengthThenTextKeepingTies) {
    const struct {
        const char16_t* number;
        const char16_t* tie;
    } rows[] = {{u"10", u"a"}, {u"9", u"b"}, {u"", u"c"}, {u"100", u"d"}, {u"9", u"e"}};
    for (const auto& r : rows) {
        // The attribute labels each row, so the two rows numbered 9 can still be told apart after
        // sorting.
        m_cursor.AddAttribute(u"キー"_qs, QString::fromUtf16(r.tie));
        m_cursor.AddField(u"番号"_qs, QString::fromUtf16(r.number));
        m_cursor.AddRow();
    }
    // AddRow closes one pending row at a time; InsertRows then writes all five in one call.
    ASSERT_TRUE(m_cursor.InsertRows({}, {}, u"テスト設定"_qs));
    // Asking for the attribute keeps out rows of this table that lack it.
    ASSERT_TRUE(m_cursor.Select(u"テスト設定"_qs, u"[@キー]"_qs));
    m_cursor.Sort({u"番号"_qs});
    QStringList order;
    for (; m_cursor.HasRow(); m_cursor.MoveNext()) {
        // Takes the text between the first two quotes, so [@キー="c"] gives c.
        order << m_cursor.RowPredicate()->section(u'"', 1, 1);
    }
    // Shorter numbers come first, so the empty one leads, then 9, 10 and 100. The two 9s keep
    // their insertion order, b before e.
    EXPECT_EQ(order, (QStringList{u"c"_qs, u"b"_qs, u"e"_qs, u"a"_qs, u"d"_qs}));

    m_cursor.SortByKeys({{SortKind::Text, u"番号"_qs}});
    // The loop above ran past the last row, so the cursor has to go back before the rows are read
    // again.
    m_cursor.MoveFirst();
    order.clear();
    for (; m_cursor.HasRow(); m_cursor.MoveNext()) {
        order << m_cursor.GetString(u"番号"_qs);
    }
    // As text, characters are compared from the left, which puts 100 before 9.
    EXPECT_EQ(order, (QStringList{u""_qs, u"10"_qs, u"100"_qs, u"9"_qs, u"9"_qs}));
}

TEST_F(XmlTableCursorTest, UpdatesReportWhatTheStoreDid) {
    ASSERT_TRUE(m_cursor.Select(u"名簿"_qs, u"[@児童管理番号=\"2\"]"_qs));
    // Without a table and filter, Update works on the current selection.
    EXPECT_TRUE(m_cursor.Update(u"氏名"_qs, u"石田 桜"_qs));
    // The snapshot keeps the old value until the next selection.
    EXPECT_EQ(m_cursor.GetString(u"氏名"_qs), u"石田 花子"_qs);
    ASSERT_TRUE(m_cursor.Select(u"名簿"_qs, u"[@児童管理番号=\"2\"]"_qs));
    EXPECT_EQ(m_cursor.GetString(u"氏名"_qs), u"石田 桜"_qs);
    // A key field changes as element and attribute.
    EXPECT_TRUE(m_cursor.UpdateInt(u"転出フラグ"_qs, 0));
    // Pupil 2 started with the flag 1; this filter looks at attributes, so it matches only if the
    // attribute changed along with the element.
    EXPECT_TRUE(m_cursor.Exists(u"名簿"_qs, u"[@児童管理番号=\"2\" and @転出フラグ=\"0\"]"_qs));

    // Rows that are not there: a failure, not a success.
    EXPECT_FALSE(m_cursor.Update(u"氏名"_qs, u"x"_qs, u"名簿"_qs, u"[@児童管理番号=\"9\"]"_qs));

    // With the save flag the document is saved once, through the common save routine.
    EXPECT_TRUE(m_cursor.Update(u"氏名"_qs, u"石田 楓"_qs, u"名簿"_qs, u"[@児童管理番号=\"2\"]"_qs, true));
    // Reads the entry from the archive itself, which shows that the change got beyond the open
    // document.
    EXPECT_TRUE(readEntry(m_archive, kClass).contains(u"<氏名>石田 楓</氏名>"_qs));
    writeArchive(m_archive, {{kClass, tests::kClassXml}});  // another user's save
    tests::NoticeRecorder notices;
    // The archive was replaced behind the open document, so the save is refused with one notice
    // and Update returns false although the row exists.
    EXPECT_FALSE(m_cursor.Update(u"氏名"_qs, u"x"_qs, u"名簿"_qs, u"[@児童管理番号=\"2\"]"_qs, true));
    EXPECT_EQ(notices.notices().size(), 1u);
}

TEST_F(XmlTableCursorTest, FastModeUpdateWithoutATableChangesTheCurrentRowOnly) {
    ASSERT_TRUE(m_cursor.Select(u"名簿"_qs, u"[@児童管理番号=\"1\"]"_qs, true));
    EXPECT_TRUE(m_cursor.Update(u"氏名"_qs, u"青木 二郎"_qs));
    EXPECT_TRUE(m_cursor.Update(u"出席番号"_qs, u"7"_qs));
    // Fast mode reads the live row, so the new name shows at once, without a new selection.
    EXPECT_EQ(m_cursor.GetStringAt(3), u"青木 二郎"_qs);
    // The field exists only as an element: no attribute is added.
    EXPECT_EQ(m_cursor.GetAttributeAt(3), QString());
    EXPECT_TRUE(m_cursor.Update(u"転出フラグ"_qs, u"1"_qs));
    EXPECT_EQ(m_cursor.GetAttributeAt(2), u"1"_qs);
    EXPECT_TRUE(m_cursor.AppendSubjectCode(u"60"_qs));
    // The row had five elements, 0 to 4, so the appended one lands at 5; removing it leaves that
    // position empty again.
    EXPECT_EQ(m_cursor.GetFieldNameAt(5), u"担当教科コード"_qs);
    EXPECT_TRUE(m_cursor.RemoveFieldAt(5));
    EXPECT_EQ(m_cursor.GetFieldNameAt(5), QString());
    // The selection held one row, so there is no current row now and both edits must fail rather
    // than touch another row.
    m_cursor.MoveNext();
    EXPECT_FALSE(m_cursor.Update(u"氏名"_qs, u"x"_qs));
    EXPECT_FALSE(m_cursor.RemoveFieldAt(0));
}

TEST_F(XmlTableCursorTest, InsertsBelowTheTableOrBelowARow) {
    // The key is added twice: as an attribute, which filters look at, and as an element, which
    // holds the field's value.
    m_cursor.AddAttributeInt(u"児童管理番号"_qs, 4);
    m_cursor.AddFieldInt(u"児童管理番号"_qs, 4);
    m_cursor.AddField(u"氏名"_qs, u"上田 四郎"_qs);
    m_cursor.AddFieldBool(u"転出フラグ"_qs, false);
    m_cursor.AddFieldDouble(u"身長"_qs, 132.5);
    ASSERT_TRUE(m_cursor.Insert({}, {}, u"名簿"_qs));
    ASSERT_TRUE(m_cursor.Select(u"名簿"_qs, u"[@児童管理番号=\"4\"]"_qs));
    EXPECT_EQ(m_cursor.GetString(u"氏名"_qs), u"上田 四郎"_qs);
    // Doubles are stored with six decimals and booleans as 0 or 1, so text comparisons must expect
    // these forms.
    EXPECT_EQ(m_cursor.GetString(u"身長"_qs), u"132.500000"_qs);
    EXPECT_EQ(m_cursor.GetString(u"転出フラグ"_qs), u"0"_qs);

    m_cursor.AddField(u"本文"_qs, u"メモ"_qs);
    // With a name and a filter, the new element goes below the matching row instead of below the
    // table.
    ASSERT_TRUE(m_cursor.Insert(u"メモ"_qs, u"[@児童管理番号=\"2\"]"_qs, u"名簿"_qs));
    EXPECT_TRUE(m_cursor.Select(u"名簿"_qs, u"[@児童管理番号=\"2\"]/メモ"_qs));
    EXPECT_TRUE(m_cursor.HasRow());

    EXPECT_TRUE(m_cursor.Delete(u"名簿"_qs, u"[@児童管理番号=\"4\"]"_qs));
    EXPECT_FALSE(m_cursor.Exists(u"名簿"_qs, u"[@児童管理番号=\"4\"]"_qs));
    // Insert does not create a missing table; it fails.
    EXPECT_FALSE(m_cursor.Insert({}, {}, u"無い表"_qs));

    EXPECT_TRUE(DeleteAllRowsOfTables({u"名簿"_qs, u"テスト設定"_qs, u"無い表"_qs}, m_cursor))
        << "a table without rows is no failure";
    EXPECT_FALSE(m_cursor.Exists(u"名簿"_qs, {}));
    EXPECT_FALSE(m_cursor.Exists(u"テスト設定"_qs, {}));
}

TEST_F(XmlTableCursorTest, CopyTableAppendsTheSourcesRows) {
    const QString other = writeClassArchive(u"ClassXMLTemp.zip"_qs);
    XmlTableCursor source;
    tests::NoticeRecorder notices;
    EXPECT_FALSE(m_cursor.CopyTable(source, u"名簿"_qs, {}));
    ASSERT_TRUE(source.Open(other, kClass));
    ASSERT_TRUE(m_cursor.CopyTable(source, u"名簿"_qs, u"[@児童管理番号=\"2\"]"_qs));
    ASSERT_TRUE(m_cursor.Select(u"名簿"_qs, u"[@児童管理番号=\"2\"]"_qs));
    // The copy is added beside the pupil 2 already there: equal keys are neither replaced nor
    // refused.
    EXPECT_EQ(m_cursor.GetRowCount(), 2);
    XmlTableCursor lacking;
    lacking.Open(m_archive, u"mini_class.xml"_qs);
    EXPECT_FALSE(lacking.CopyTable(source, u"名簿"_qs, {}));
    XmlTableCursor closed;
    EXPECT_FALSE(closed.CopyTable(source, u"名簿"_qs, {}));
    // An unopened source, a failed copy and an unopened destination each have their own text; the
    // successful copy adds none.
    EXPECT_EQ(notices.texts(),
              (QStringList{u"コピー元のXMLがオープンされていません。"_qs, u"テーブルのコピーに失敗しました。"_qs,
                           u"コピー先のXMLがオープンされていません。"_qs}));
}

TEST_F(XmlTableCursorTest, ASaveWhileAnotherRunsIsNotMade) {
    ASSERT_TRUE(m_cursor.Update(u"氏名"_qs, u"x"_qs, u"名簿"_qs, u"[@児童管理番号=\"1\"]"_qs));
    // The flag lives in the state shared by the whole store, so it must be reset below or later
    // saves would be refused as well.
    storeState().saveInProgress = true;
    const QByteArray before = readFile(m_archive);
    EXPECT_FALSE(m_cursor.Save());
    EXPECT_EQ(readFile(m_archive), before);
    storeState().saveInProgress = false;
    // The refused save kept the edit, so this one still writes it and the archive's bytes change.
    EXPECT_TRUE(m_cursor.Save());
    EXPECT_NE(readFile(m_archive), before);
    EXPECT_TRUE(m_cursor.ReleaseDocument());
    // After the release the store's table has no entry left for this archive and document.
    EXPECT_FALSE(storeState().table.find(m_archive, kClass));
}

}  // namespace
