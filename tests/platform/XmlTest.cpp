/*
 * Builds small documents, mostly from one three-row class roster, and checks loading, saving,
 * selecting and editing through the document and its nodes. Results are told apart in two steps: a
 * selection with a malformed path gives no value, while one that matches nothing gives an empty
 * list or a null node. Saved forms are checked by loading the bytes into a second document, so
 * that what was stored is compared and not what is still in memory.
 */
#include "platform/xml/Dom.h"
#include "platform/xml/XPathText.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace platform::xml;

namespace {

// The flags are 0, 1 and 0, so a condition on them picks rows 1 and 3 or row 2. The third name
// holds both kinds of quote, and the declaration says UTF-8 so that a save has to change it.
const QString kRoster =
    uR"(<?xml version="1.0" encoding="UTF-8"?>
<クラス>
  <T_名簿>
    <R_名簿 児童管理番号="1" 転出フラグ="0"><児童管理番号>1</児童管理番号><氏名>髙橋 一郎</氏名></R_名簿>
    <R_名簿 児童管理番号="2" 転出フラグ="1"><児童管理番号>2</児童管理番号><氏名>佐藤 花子</氏名></R_名簿>
    <R_名簿 児童管理番号="3" 転出フラグ="0"><児童管理番号>3</児童管理番号><氏名>O'Neil "Jr"</氏名></R_名簿>
  </T_名簿>
  <!-- a note -->
</クラス>)"_qs;

std::shared_ptr<Document> roster() {
    auto doc = Document::create();
    // An ASSERT returns without a value and cannot be used in a function that returns one, so a
    // failed load is recorded and the test goes on.
    EXPECT_TRUE(doc->loadXml(kRoster));
    return doc;
}

QStringList names(const NodeList& list) {
    QStringList out;
    for (const Node& n : list) {
        // Takes the first name element below each node, in the list's order, so a test compares
        // which rows were found and in what order.
        out << n.firstDescendantElement(u"氏名").text();
    }
    return out;
}

TEST(XmlDocument, SavesUtf16LeWithAByteOrderMarkAndReadsItBack) {
    auto doc = roster();
    const QByteArray bytes = doc->toUtf16();
    ASSERT_GE(bytes.size(), 4);
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE"));
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_TRUE(text.startsWith(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"<!-- a note -->"_qs));

    auto again = Document::create();
    ASSERT_TRUE(again->loadBytes(bytes));
    EXPECT_EQ(again->toUtf16(), bytes);
    auto fromText = Document::create();
    // Text that is already decoded loads even though it begins with a byte order mark and its
    // declaration names UTF-16.
    ASSERT_TRUE(fromText->loadXml(QChar(0xFEFF) + text));
    EXPECT_EQ(fromText->toUtf16(), bytes);

    tests::TempFolder dir;
    ASSERT_TRUE(doc->save(dir.file(u"class.xml"_qs)));
    EXPECT_EQ(dir.read(u"class.xml"_qs), bytes);
    // Saving does not make missing folders; it reports failure.
    EXPECT_FALSE(doc->save(dir.file(u"no/such/folder/class.xml"_qs)));
}

// A class document runs to megabytes: the save writes it piece by piece, and must still write all of it or say so.
TEST(XmlDocument, ALargeDocumentIsSavedWholeOrTheFailureTold) {
    QString xml = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><クラス><T_得点>"_qs;
    for (int row = 0; row < 20000; ++row) {
        // Each row is at least 54 UTF-16 units, or 108 bytes, so 20000 rows come to more than the
        // 2,000,000 bytes asked for below. The one arg() call fills both places of %1.
        xml += u"<R_得点 番号=\"%1\"><得点>%1</得点><氏名>髙橋 𠮷野 &amp; 一郎</氏名></R_得点>"_qs.arg(row);
    }
    xml += u"</T_得点></クラス>"_qs;
    auto doc = Document::create();
    ASSERT_TRUE(doc->loadXml(xml));
    const QByteArray bytes = doc->toUtf16();
    ASSERT_GT(bytes.size(), 2'000'000);
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_TRUE(text.endsWith(u"<氏名>髙橋 𠮷野 &amp; 一郎</氏名></R_得点></T_得点></クラス>"_qs));
    // The ending alone would not reveal a piece lost in the middle; the count of rows does.
    EXPECT_EQ(text.count(u"<R_得点 "_qs), 20000);

    tests::TempFolder dir;
    ASSERT_TRUE(doc->save(dir.file(u"class.xml"_qs)));
    EXPECT_EQ(dir.read(u"class.xml"_qs), bytes);
    // A disk that fills: every write after the first buffer fails.
    EXPECT_FALSE(doc->save(u"/dev/full"_qs));
}

TEST(XmlDocument, MalformedTextFailsAndLeavesAnEmptyDocument) {
    auto doc = Document::create();
    EXPECT_FALSE(doc->loadXml(u"<a><b></a>"_qs));
    EXPECT_TRUE(doc->documentElement().isNull());
}

TEST(XmlDocument, SelectionsOfTheStoreForms) {
    auto doc = roster();
    const struct {
        const char16_t* xpath;
        QStringList expected;
    } cases[] = {
        {u"//クラス/T_名簿/R_名簿", {u"髙橋 一郎"_qs, u"佐藤 花子"_qs, u"O'Neil \"Jr\""_qs}},
        {u"/クラス/T_名簿/R_名簿[@児童管理番号=\"2\"]", {u"佐藤 花子"_qs}},
        {u"//クラス/T_名簿/R_名簿[@児童管理番号=2]", {u"佐藤 花子"_qs}},
        {u"//クラス/T_名簿/R_名簿[@転出フラグ!=\"1\"]", {u"髙橋 一郎"_qs, u"O'Neil \"Jr\""_qs}},
        {u"//クラス/T_名簿/R_名簿[not(@転出フラグ=0)]", {u"佐藤 花子"_qs}},
        {u"//クラス/T_名簿/R_名簿[@児童管理番号=\"1\" or @児童管理番号=\"3\"]", {u"髙橋 一郎"_qs, u"O'Neil \"Jr\""_qs}},
        {u"//クラス/T_名簿/R_名簿[@転出フラグ=\"0\" and (@児童管理番号=\"3\")]", {u"O'Neil \"Jr\""_qs}},
        {u"//クラス/T_名簿/R_名簿[@児童管理番号=\"9\"]", {}},
        {u"//基本/T_名簿/R_名簿", {}},
    };
    for (const auto& c : cases) {
        const std::optional<NodeList> list = doc->selectNodes(QStringView(c.xpath));
        // No match is still a list, of length zero. Only a failed selection has no value, so the
        // cases that expect nothing must pass here too.
        ASSERT_TRUE(list) << QString::fromUtf16(c.xpath).toStdString();
        EXPECT_EQ(names(*list), c.expected) << QString::fromUtf16(c.xpath).toStdString();
    }
    // Rows 1 and 3 both fit, and the single selection gives the first in document order.
    EXPECT_EQ(doc->selectSingleNode(u"//R_名簿[@転出フラグ=\"0\"]")->attribute(u"児童管理番号"), u"1"_qs);
    EXPECT_TRUE(doc->selectSingleNode(u"//R_名簿[@転出フラグ=\"5\"]")->isNull());
}

TEST(XmlDocument, AMalformedPathIsAFailedSelection) {
    auto doc = roster();
    // The third is valid XPath but yields a number, not nodes, and counts as failed like the
    // broken ones. The last has a quote inside a quoted value, which ends the value early.
    for (const char16_t* bad :
         {u"//R_名簿[@児童管理番号=]", u"//R_名簿[", u"count(//R_名簿)", u"", u"//R_名簿[@a=\"x\"y\"]"}) {
        EXPECT_FALSE(doc->selectNodes(QStringView(bad))) << QString::fromUtf16(bad).toStdString();
        EXPECT_FALSE(doc->selectSingleNode(QStringView(bad)));
    }
}

TEST(XmlDocument, QuotedValuesSelectExactlyTheirRow) {
    auto doc = Document::create();
    // Covers neither quote, each alone, both together and the empty text. The values all differ,
    // so each condition must find exactly one row.
    const QString values[] = {u"plain"_qs, u"O'Neil"_qs, u"say \"hi\""_qs, u"both ' and \""_qs,
                              u"\"'"_qs,   u"'"_qs,      u"\""_qs,         u""_qs};
    Node table = doc->node().appendElement(u"T"_qs);
    for (const QString& v : values) {
        ASSERT_TRUE(table.appendElement(u"R"_qs).setAttribute(u"名前"_qs, v));
    }
    for (const QString& v : values) {
        const auto list = doc->selectNodes(u"/T/R"_qs + attributeCondition(u"名前"_qs, v));
        ASSERT_TRUE(list) << v.toStdString();
        ASSERT_EQ(list->length(), 1) << v.toStdString();
        EXPECT_EQ(list->item(0).attribute(u"名前"), v);
    }
    EXPECT_EQ(attributeCondition(u"ID"_qs, 3), u"[@ID=\"3\"]"_qs);
    EXPECT_EQ(attributeEquals(u"ID"_qs, u"a'b"_qs), u"@ID=\"a'b\""_qs);
    EXPECT_EQ(xpathLiteral(u"a\"b"_qs), u"'a\"b'"_qs);
    // XPath 1.0 has no escape for a quote inside a literal. Double quotes are used where the text
    // has none, single quotes where it has only double ones, and with both the text is split at
    // its double quotes and joined again by concat.
    EXPECT_EQ(xpathLiteral(u"a\"b'c"_qs), u"concat(\"a\", '\"', \"b'c\")"_qs);
}

TEST(XmlNode, TextAttributesAndEditing) {
    auto doc = roster();
    Node row = doc->selectSingleNode(u"//R_名簿[@児童管理番号=\"1\"]").value();
    // The text of an element joins the texts below it: "1" from the first child and the name from
    // the second, with nothing between.
    EXPECT_EQ(row.text(), u"1髙橋 一郎"_qs);
    EXPECT_EQ(row.name(), u"R_名簿"_qs);
    EXPECT_TRUE(row.nameIs(u"R_名簿"));
    const std::vector<Attribute> attrs = row.attributes();
    ASSERT_EQ(attrs.size(), 2u);
    EXPECT_EQ(attrs[0].name, u"児童管理番号"_qs);
    EXPECT_EQ(attrs[1].name, u"転出フラグ"_qs);

    // Setting an attribute that exists keeps its place; a new one goes last.
    EXPECT_TRUE(row.setAttribute(u"児童管理番号"_qs, u"7"_qs));
    EXPECT_TRUE(row.setAttribute(u"得点入力順"_qs, u"1"_qs));
    EXPECT_EQ(row.attributes()[0].value, u"7"_qs);
    EXPECT_EQ(row.attributes()[2].name, u"得点入力順"_qs);
    EXPECT_TRUE(row.removeAttribute(u"得点入力順"));
    // The attribute is gone after the first removal, so a second one reports that there was
    // nothing to remove.
    EXPECT_FALSE(row.removeAttribute(u"得点入力順"));

    Node name = row.firstDescendantElement(u"氏名");
    EXPECT_TRUE(name.setText(u"a < b & \"c\""_qs));
    EXPECT_EQ(name.text(), u"a < b & \"c\""_qs);
    // An empty text leaves no text node behind, which is why the element is then written in its
    // short form.
    EXPECT_TRUE(name.setText({}));
    EXPECT_FALSE(name.hasChildren());
    EXPECT_EQ(name.xml(), u"<氏名/>"_qs);

    Node added = row.appendElement(u"担当教科コード"_qs);
    ASSERT_FALSE(added.isNull());
    EXPECT_EQ(row.children().back(), added);
    // None of these is an XML name: empty, starting with a digit, holding a space, holding markup.
    // They must be refused on entry, or the document could be saved in a form that does not load
    // again.
    for (const QString& bad : {u""_qs, u"1abc"_qs, u"a b"_qs, u"a<b"_qs}) {
        EXPECT_TRUE(row.appendElement(bad).isNull()) << bad.toStdString();
        EXPECT_FALSE(row.setAttribute(bad, u"x"_qs)) << bad.toStdString();
    }
    // A document has one root element, and the roster's is already there.
    EXPECT_TRUE(doc->node().appendElement(u"second"_qs).isNull());
    EXPECT_TRUE(row.removeChild(added));
    EXPECT_EQ(row.children().size(), 2u);
    // Goes from the row to its number element and on to the text inside it. Such a node can be
    // read, but setText is refused on it.
    Node text = row.firstChild().firstChild();
    EXPECT_EQ(text.kind(), NodeKind::Text);
    EXPECT_EQ(text.name(), u"#text"_qs);
    EXPECT_TRUE(text.baseName().isEmpty());
    EXPECT_FALSE(text.setText(u"x"_qs));
}

TEST(XmlDocument, RelativeSelectionsAndTagNames) {
    auto doc = roster();
    Node table = doc->selectSingleNode(u"//T_名簿").value();
    // The path has no leading slash, so it starts at the table passed in and finds its direct
    // children, rows 1 and 3.
    const auto rows = doc->selectNodes(u"R_名簿[@転出フラグ=\"0\"]", table);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->length(), 2);
    EXPECT_EQ(doc->elementsByTagName(u"氏名").length(), 3);
    // The root, the table, and three rows of three elements each, the row and its two children,
    // make 11. Texts and the comment are not counted.
    EXPECT_EQ(doc->elementsByTagName(u"*").length(), 1 + 1 + 3 * 3);
    // A list keeps its document alive after the last other reference went.
    NodeList kept = *doc->selectNodes(u"//氏名");
    doc.reset();
    EXPECT_EQ(kept.item(0).text(), u"髙橋 一郎"_qs);
}

}  // namespace

// A text or attribute holding half of a surrogate pair (a title cut in the middle of 𠮷 by another tool) is kept with
// the half as U+FFFD, not as a "?" the teacher might have typed; whole pairs, selectors and marks stay as they are.
TEST(XmlDocument, AHalfOfAPairIsStoredAsTheReplacementCharacter) {
    const QString half = u"すせ"_qs + QChar(0xD842);
    const QString whole = QStringLiteral("𠮷野葛\U000E0100か\u3099");
    const struct {
        QString written;
        QString read;
    } cases[] = {
        {half, u"すせ\uFFFD"_qs},
        {QChar(0xDFB7) + u"田"_qs, u"\uFFFD田"_qs},
        {whole, whole},
        {u"?"_qs, u"?"_qs},
    };
    for (const auto& c : cases) {
        auto doc = roster();
        // The number in brackets is a position counted from 1, so this is the first row whatever
        // its attributes say.
        std::optional<Node> name = doc->selectSingleNode(u"//R_名簿[1]/氏名");
        ASSERT_TRUE(name && !name->isNull());
        ASSERT_TRUE(name->setText(c.written));
        ASSERT_TRUE(name->setAttribute(u"読み"_qs, c.written));
        auto again = Document::create();
        // The half must be replaced by the time the bytes are read back, so the text and the
        // attribute are checked on a newly loaded document.
        ASSERT_TRUE(again->loadBytes(doc->toUtf16()));
        const std::optional<Node> read = again->selectSingleNode(u"//R_名簿[1]/氏名");
        ASSERT_TRUE(read);
        EXPECT_EQ(read->text(), c.read) << c.written.toStdString();
        EXPECT_EQ(read->attribute(u"読み").value_or(QString()), c.read) << c.written.toStdString();
    }
}
