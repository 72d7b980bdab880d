/*
 * Checks shipped documents against a hand-written list of table layouts. For each layout,
 * expectShippedLayouts gets the document from the caller's loader, requires the table and its
 * minimum number of rows, and passes each row to expectRowLayout. That compares the leading child
 * elements by position and the key attributes by name. A failed ASSERT leaves only the function it
 * stands in: a bad row does not stop the next row, but a missing document or table ends the check
 * of all later layouts.
 */
#include "tests/resources/ShippedLayouts.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace tests {

namespace {

// One table as its readers see it. Fields are the row's child elements in order (readers of the fast mode read
// them by position; a null entry is a position whose element name the readers leave free). Keys are attributes
// every row must carry, because rows are selected and told apart by them.
struct TableLayout {
    // The path below the data folder, in the form the loader takes.
    QString document;
    // The bare name; hasTable() and rows() add T_ and R_.
    QString table;
    // The pointers refer to string literals, which live as long as the program, so the layouts can
    // be copied freely. The length of the list, null entries included, is the least number of
    // children a row must have.
    std::vector<const char16_t*> fields;
    // May be empty for a table whose rows are not selected by attribute, such as 環境情報.
    std::vector<const char16_t*> keys;
    // A lower bound, not an exact count. With 0 the table element must still exist but may be
    // empty, as for the tables of the output format.
    int minRows;
};

std::vector<TableLayout> makeLayouts() {
    // Entries of the same document stand together, because the check keeps only the last loaded
    // document. In this order the nine documents are loaded once each; an entry placed away from
    // its group costs another parse but changes no result.
    std::vector<TableLayout> table = {
        // Configuration archive: login, accounts, secret questions, take-out state, version stamp.
        {u"ConfigXML/ConfigXML.xml"_qs, u"秘密の質問"_qs, {u"秘密の質問コード", u"質問文"}, {u"秘密の質問コード"}, 3},
        {u"ConfigXML/ConfigXML.xml"_qs, u"環境情報"_qs, {u"外部作業フラグ"}, {}, 1},
        {u"ConfigXML/ConfigXML.xml"_qs, u"更新"_qs, {u"バージョン番号", u"配布日", u"更新日"}, {}, 1},
        {u"ConfigXML/CommonXML.xml"_qs, u"DBコード"_qs, {u"コード"}, {}, 1},
        // Class template: the DB code row that class creation rewrites.
        {u"ClassXMLTemp/CommonXML.xml"_qs, u"DBコード"_qs, {u"コード"}, {}, 1},
        // Master tables of class creation, the test settings and the unit screens.
        {u"BaseXML/BaseXML.xml"_qs, u"期種類"_qs, {u"期コード", u"期名"}, {u"期コード"}, 6},
        {u"BaseXML/BaseXML.xml"_qs,
         u"教科種類"_qs,
         {u"教科コード", u"教科名", u"使用区分1年", u"使用区分2年", u"使用区分3年", u"使用区分4年", u"使用区分5年",
          u"使用区分6年", u"使用区分3段階期末所見文", u"使用区分所見文例", u"ランク"},
         {u"教科コード"},
         13},
        {u"BaseXML/BaseXML.xml"_qs,
         u"テスト種類"_qs,
         {u"テスト種類コード", u"テスト種類名", u"期区分", u"ランク"},
         {u"テスト種類コード"},
         1},
        {u"BaseXML/BaseXML.xml"_qs,
         u"観点種類"_qs,
         {u"観点コード", u"観点名", u"教科コード", u"使用区分1年", u"使用区分2年", u"使用区分3年", u"使用区分4年",
          u"使用区分5年", u"使用区分6年", u"ランク", u"背景色"},
         {u"観点コード", u"観点名", u"教科コード", u"使用区分1年", u"使用区分2年", u"使用区分3年", u"使用区分4年",
          u"使用区分5年", u"使用区分6年"},
         1},
        {u"BaseXML/BaseXML.xml"_qs,
         u"教科書出版社"_qs,
         {u"教科書出版社コード", u"教科書出版社名"},
         {u"教科書出版社コード"},
         2},
        {u"BaseXML/BaseXML.xml"_qs,
         u"指導要録評価段階"_qs,
         {u"評価段階", u"評定5最小値", u"評定4最小値", u"評定3最小値", u"評定2最小値", u"選択フラグ"},
         {u"評価段階"},
         2},
        {u"BaseXML/BaseXML.xml"_qs, u"道徳教科書会社"_qs, {u"会社管理番号", u"会社名"}, {u"会社管理番号"}, 1},
        {u"BaseXML/BaseXML.xml"_qs,
         u"テスト情報"_qs,
         {u"テストコード", u"学年", u"教科コード", u"テスト種類コード", u"教科書出版社コード", u"テスト発行会社コード",
          u"教科書出版社名", u"サブテスト", u"サブテスト名称", u"自作テストテンプレート", nullptr, u"テスト種類名"},
         {u"テストコード", u"学年", u"教科コード", u"テスト種類コード"},
         1},
        {u"BaseXML/BaseXML.xml"_qs,
         u"期末観点評価"_qs,
         {u"学年", u"教科コード", u"期コード", u"観点コード", u"三段階A評価", u"三段階B評価", u"五段階A評価",
          u"五段階B評価", u"五段階C評価", u"五段階D評価"},
         {u"学年", u"教科コード", u"期コード", u"観点コード"},
         1},
        {u"BaseXML/BaseXML.xml"_qs,
         u"期末教科評価"_qs,
         {u"学年", u"教科コード", u"期コード", u"三段階A評価", u"三段階B評価", u"五段階A評価", u"五段階B評価",
          u"五段階C評価", u"五段階D評価"},
         {u"学年", u"教科コード", u"期コード"},
         1},
        {u"BaseXML/BaseXML.xml"_qs,
         u"評価の観点"_qs,
         {u"学年", u"観点コード", u"評価の観点", u"教科コード", u"使用区分1年", u"使用区分2年", u"使用区分3年",
          u"使用区分4年", u"使用区分5年", u"使用区分6年", u"観点名"},
         {u"学年", u"観点コード", u"教科コード"},
         1},
        {u"BaseXML/BaseXML.xml"_qs,
         u"評価項目"_qs,
         {u"評価項目コード", u"教科コード", u"使用フラグ", u"評価項目", u"ランク"},
         {u"評価項目コード", u"教科コード"},
         1},
        {u"BaseXML/BaseXML.xml"_qs, u"バージョン情報"_qs, {u"バージョン番号", u"最終更新日"}, {}, 1},
        {u"BaseXML/BaseXML.xml"_qs, u"URL"_qs, {u"サポートページ"}, {}, 1},
        // Moral education: read by position.
        {u"BaseXML/BaseXML.xml"_qs,
         u"道徳内容項目"_qs,
         {u"内容項目番号", u"内容項目名", u"低学年内容", u"中学年内容", u"高学年内容", u"二年文言", u"三年文言",
          u"四年文言", u"五年文言", u"六年文言"},
         {u"低学年", u"中学年", u"高学年"},
         22},
        {u"BaseXML/BaseXML.xml"_qs,
         u"教科書内容"_qs,
         {u"教材番号", nullptr, nullptr, u"教材名", u"関連内容項目", u"内容項目番号"},
         {u"準拠", u"学年"},
         1},
        {u"BaseXML/BaseXML.xml"_qs,
         u"ポートフォリオ所見"_qs,
         {u"一年", u"二年", u"三年", u"四年", u"五年", u"六年", u"積極性-自発性", u"多面的-多面性", u"自分との関わり",
          u"評価文例1", nullptr, u"評価文例2"},
         {u"一年", u"二年", u"三年", u"四年", u"五年", u"六年"},
         1},
        {u"BaseXML/BaseXML.xml"_qs,
         u"道徳ふりかえり"_qs,
         {u"準拠", u"学年", u"教材番号", u"道徳的価値", u"文例", u"教材名前置き"},
         {u"準拠", u"学年"},
         1},
        {u"BaseXML/BaseXML.xml"_qs,
         u"道徳配点表"_qs,
         {u"設問番号", nullptr, nullptr, u"内容項目1", u"内容項目2", u"内容項目3", u"設問1回答1", u"設問1回答2",
          u"設問1回答3", u"設問2回答1", u"設問2回答2", u"設問2回答3", u"設問3回答1", u"設問3回答2", u"設問3回答3"},
         {u"学年"},
         120},
        {u"BaseXML/BaseXML.xml"_qs,
         u"ハートチェック内容項目文言"_qs,
         {u"理解", u"行動", u"記号", u"画像ファイル名", u"コメント"},
         {},
         1},
        // School support: the picker, its workbook and the master-data list.
        {u"BaseXML/BaseXML.xml"_qs,
         u"所見文種類"_qs,
         {u"所見文種類コード", u"所見文種類", u"ランク"},
         {u"所見文種類コード"},
         4},
        {u"BaseXML/BaseXML.xml"_qs,
         u"所見文例"_qs,
         {u"文例コード", u"教科コード", nullptr, u"一年", u"二年", u"三年", u"四年", u"五年", u"六年", u"文例",
          u"教科名", u"観点名", nullptr, u"所見文内容名", u"内容番号", u"外国語観点名", nullptr, u"道徳内容項目名"},
         {u"観点コード", u"所見文種類コード", u"教科コード", u"所見文内容コード"},
         1},
        {u"BaseXML/BaseXML.xml"_qs,
         u"所見文内容"_qs,
         {nullptr, u"所見文内容コード", u"所見文内容名", u"ランク", u"一年", u"二年", u"三年", u"四年", u"五年",
          u"六年"},
         {u"所見文種類コード"},
         1},
        {u"BaseXML/BaseXML.xml"_qs, u"外国語観点名"_qs, {u"観点コード", u"外国語観点名"}, {u"観点コード"}, 1},
        {u"BaseXML/BaseXML.xml"_qs,
         u"総合テーマ"_qs,
         {u"総合テーマコード", u"総合テーマ名", u"ランク"},
         {u"総合テーマコード"},
         1},
        {u"BaseXML/BaseXML.xml"_qs,
         u"総合観点"_qs,
         {u"総合観点コード", u"総合観点名", u"ランク"},
         {u"総合観点コード"},
         1},
        {u"BaseXML/BaseXML.xml"_qs,
         u"総合所見文"_qs,
         {u"文例コード", u"総合テーマコード", u"総合テーマ名", u"総合観点コード", u"総合観点名", u"文例"},
         {u"学年", u"総合テーマコード", u"総合観点コード"},
         1},
        // The empty output format a new format is copied from: the import deletes and inserts rows of its tables.
        {u"format_Temp/CommonXML.xml"_qs, u"DBコード"_qs, {u"コード"}, {}, 1},
        {u"format_Temp/BaseReportXML.xml"_qs, u"帳票情報"_qs, {}, {}, 0},
        {u"format_Temp/BaseReportXML.xml"_qs, u"セル情報"_qs, {}, {}, 0},
        {u"format_Temp/BaseReportXML.xml"_qs, u"罫線情報"_qs, {}, {}, 0},
        // The year comparison starts without last year's pupils and without matches.
        {u"interannual/interannual.xml"_qs, u"経年情報"_qs, {}, {}, 0},
        {u"interannual/matching.xml"_qs, u"経年照合情報"_qs, {}, {}, 0},
    };
    // Term-end sentences of three- and five-level classes: flat rows, selected by attributes, tested by child name.
    for (const QString& levels : {u"三段階期末所見文"_qs, u"五段階期末所見文"_qs}) {
        // Both tables have the same layout and the same document, so the file is parsed once for
        // the two. The null entry is position 4: the element must be there, under any name, and
        // 期コード must follow at position 5. A row therefore needs at least ten children.
        table.push_back(
            {u"BaseXML/BaseXML_kimatsu.xml"_qs,
             levels,
             {u"期末所見コード", u"教科コード", u"学年", u"教科書出版社コード", nullptr, u"期コード",
              u"テスト種類コード", u"観点コード", u"評価区分", u"所見"},
             {u"学年", u"期コード", u"教科書出版社コード", u"教科コード", u"テスト種類コード", u"観点コード"},
             1});
    }
    return table;
}

// Checks one row against its layout. The index counts from 0 within the table and serves only to
// name the row in failure messages.
void expectRowLayout(const XmlNode& row, const TableLayout& layout, int index) {
    const QString where = layout.document + u' ' + layout.table + u" row "_qs + QString::number(index);
    // This must come before the loop, which indexes children without a check of its own. Extra
    // children at the end are accepted: a row of 教科種類 needs 11 and may have 12.
    ASSERT_GE(row.children.size(), layout.fields.size()) << where.toStdString();
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        // A null entry skips only the name; its position still counts, so the names after it keep
        // their places.
        if (layout.fields[i]) {
            // Comparing by position catches swapped or inserted elements, which a lookup by name
            // would miss. One inserted element shifts the rest and so gives a failure for each
            // named position after it.
            EXPECT_EQ(row.children[i].name, QString::fromUtf16(layout.fields[i]))
                << where.toStdString() << " position " << i;
        }
    }
    for (const char16_t* key : layout.keys) {
        const auto value = row.attribute(QString::fromUtf16(key));
        // The value is dereferenced below, so a missing attribute has to leave the function here;
        // the remaining keys of this row are then not checked.
        ASSERT_TRUE(value) << where.toStdString() << " lacks the key attribute "
                           << QString::fromUtf16(key).toStdString();
        // A key attribute repeats its field where the row has one.
        if (const XmlNode* field = row.child(QString::fromUtf16(key))) {
            // The field is found by name, whatever its position. In 期種類 the attribute 期コード must
            // equal the child 期コード, while 低学年 in 道徳内容項目 has no child listed under that name, so
            // there the layout asks only for the attribute.
            EXPECT_EQ(*value, field->text) << where.toStdString() << " key " << QString::fromUtf16(key).toStdString();
        }
    }
}

const std::vector<TableLayout>& shippedLayouts() {
    // Built on the first call and shared by later ones.
    static const std::vector<TableLayout> table = makeLayouts();
    return table;
}

}  // namespace

void expectShippedLayouts(const std::function<XmlDocument(const QString& relativePath)>& load) {
    // The path of the document now held in doc; the two must change together.
    QString loaded;
    XmlDocument doc;
    for (const TableLayout& layout : shippedLayouts()) {
        // The load is repeated only when the path differs from that of the previous entry. The row
        // pointers taken below point into doc, so it may be replaced only here, before they are
        // fetched for the new entry.
        if (layout.document != loaded) {
            doc = load(layout.document);
            loaded = layout.document;
        }
        // The loader's error text is shown here, so a loader should fill in error when it returns
        // no root.
        ASSERT_TRUE(doc.root) << layout.document.toStdString() << ": " << doc.error.toStdString();
        ASSERT_TRUE(doc.hasTable(layout.table))
            << layout.document.toStdString() << " has no T_" << layout.table.toStdString();
        const auto rows = doc.rows(layout.table);
        // Too few rows is recorded without stopping, so the rows that do exist are still checked.
        // The cast avoids comparing a signed with an unsigned number.
        EXPECT_GE(static_cast<int>(rows.size()), layout.minRows) << layout.table.toStdString();
        int index = 0;
        for (const XmlNode* row : rows) {
            expectRowLayout(*row, layout, index++);
        }
    }
}

}  // namespace tests
