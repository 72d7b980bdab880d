// The tables and fields that login, class creation and the settings screens read from the shipped archives,
// written down from what those readers need, checked against the shipped documents.

#include "tests/resources/ShippedData.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using tests::loadShipped;
using tests::XmlDocument;
using tests::XmlNode;

namespace {

// One table as its readers see it. Fields are the row's child elements in order (readers of the fast mode read
// them by position; a null entry is a position whose element name the readers leave free). Keys are attributes
// every row must carry, because rows are selected and told apart by them.
struct TableLayout {
    QString document;
    QString table;
    std::vector<const char16_t*> fields;
    std::vector<const char16_t*> keys;
    int minRows;
};

std::vector<TableLayout> makeLayouts() {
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
    };
    // Term-end sentences of three- and five-level classes: flat rows, selected by attributes, tested by child name.
    for (const QString levels : {u"三段階期末所見文"_qs, u"五段階期末所見文"_qs}) {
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

const std::vector<TableLayout>& layouts() {
    static const std::vector<TableLayout> table = makeLayouts();
    return table;
}

// The root element each document must have, by the prefix of its file name.
QString expectedRoot(const QString& relativePath) {
    const QString name = relativePath.section(u'/', -1);
    const struct {
        const char16_t* prefix;
        const char16_t* root;
    } roots[] = {{u"BaseReport", u"帳票"}, {u"Config", u"設定"}, {u"Class", u"クラス"},
                 {u"Mini", u"クラス"},     {u"Base", u"基本"},   {u"Common", u"共通"}};
    for (const auto& r : roots) {
        if (name.startsWith(QString::fromUtf16(r.prefix), Qt::CaseInsensitive)) {
            return QString::fromUtf16(r.root);
        }
    }
    return {};
}

void expectRowLayout(const XmlNode& row, const TableLayout& layout, int index) {
    const QString where = layout.document + u' ' + layout.table + u" row "_qs + QString::number(index);
    ASSERT_GE(row.children.size(), layout.fields.size()) << where.toStdString();
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        if (layout.fields[i]) {
            EXPECT_EQ(row.children[i].name, QString::fromUtf16(layout.fields[i]))
                << where.toStdString() << " position " << i;
        }
    }
    for (const char16_t* key : layout.keys) {
        const auto value = row.attribute(QString::fromUtf16(key));
        ASSERT_TRUE(value) << where.toStdString() << " lacks the key attribute "
                           << QString::fromUtf16(key).toStdString();
        // A key attribute repeats its field where the row has one.
        if (const XmlNode* field = row.child(QString::fromUtf16(key))) {
            EXPECT_EQ(*value, field->text) << where.toStdString() << " key " << QString::fromUtf16(key).toStdString();
        }
    }
}

TEST(ShippedLayout, EveryDocumentParsesWithTheRootOfItsName) {
    const QStringList documents = tests::shippedDocuments();
    ASSERT_FALSE(documents.isEmpty());
    for (const QString& path : documents) {
        const XmlDocument doc = loadShipped(path);
        ASSERT_TRUE(doc.root) << path.toStdString() << ": " << doc.error.toStdString();
        EXPECT_EQ(doc.root->name, expectedRoot(path)) << path.toStdString();
        for (const XmlNode& table : doc.root->children) {
            EXPECT_TRUE(table.name.startsWith(u"T_"_qs)) << path.toStdString() << " " << table.name.toStdString();
        }
    }
}

TEST(ShippedLayout, TablesHaveTheFieldsAndKeysTheirReadersUse) {
    QString loaded;
    XmlDocument doc;
    for (const TableLayout& layout : layouts()) {
        if (layout.document != loaded) {
            doc = loadShipped(layout.document);
            loaded = layout.document;
        }
        ASSERT_TRUE(doc.root) << layout.document.toStdString() << ": " << doc.error.toStdString();
        ASSERT_TRUE(doc.hasTable(layout.table))
            << layout.document.toStdString() << " has no T_" << layout.table.toStdString();
        const auto rows = doc.rows(layout.table);
        EXPECT_GE(static_cast<int>(rows.size()), layout.minRows) << layout.table.toStdString();
        int index = 0;
        for (const XmlNode* row : rows) {
            expectRowLayout(*row, layout, index++);
        }
    }
}

TEST(ShippedLayout, ConfigurationTemplateIsAFreshDataFolder) {
    const XmlDocument config = loadShipped(u"ConfigXML/ConfigXML.xml"_qs);
    ASSERT_TRUE(config.root) << config.error.toStdString();
    // No administrator yet, no special-subject teacher, no class; not a take-out copy.
    for (const QString table : {u"管理者情報"_qs, u"専科情報"_qs, u"クラス情報"_qs}) {
        ASSERT_TRUE(config.hasTable(table)) << table.toStdString();
        EXPECT_TRUE(config.rows(table).empty()) << table.toStdString();
    }
    ASSERT_EQ(config.rows(u"環境情報"_qs).size(), 1u);
    EXPECT_EQ(config.rows(u"環境情報"_qs).front()->field(u"外部作業フラグ"_qs), u"0"_qs);
    // Secret questions are listed by code and chosen by text: both must be unique.
    std::set<QString> codes, texts;
    for (const XmlNode* row : config.rows(u"秘密の質問"_qs)) {
        EXPECT_TRUE(codes.insert(row->field(u"秘密の質問コード"_qs)).second);
        EXPECT_TRUE(texts.insert(row->field(u"質問文"_qs)).second);
        EXPECT_NE(row->field(u"秘密の質問コード"_qs), u"0"_qs);  // 0 means no question
    }
    const XmlDocument common = loadShipped(u"ConfigXML/CommonXML.xml"_qs);
    ASSERT_EQ(common.rows(u"DBコード"_qs).size(), 1u);
    EXPECT_EQ(common.rows(u"DBコード"_qs).front()->field(u"コード"_qs), u"1"_qs);
}

TEST(ShippedLayout, ClassTemplateHoldsEveryTableOfAClass) {
    const XmlDocument cls = loadShipped(u"ClassXMLTemp/class.xml"_qs);
    ASSERT_TRUE(cls.root) << cls.error.toStdString();
    // The table cursor never creates a T_ element: a class can hold rows only of the tables of its template.
    const char16_t* const tables[] = {u"クラス設定",
                                      u"アプリケーション状態",
                                      u"画面設定値",
                                      u"道徳教科書選択設定値",
                                      u"ハートチェック出力文字数20文字",
                                      u"道徳単元有り",
                                      u"持出し状態",
                                      u"名簿",
                                      u"テスト種類",
                                      u"観点種類",
                                      u"期種類",
                                      u"教科種類",
                                      u"教科書出版社",
                                      u"指導要録評価段階",
                                      u"道徳教科書会社",
                                      u"テスト情報",
                                      u"テスト設定",
                                      u"期末観点評価",
                                      u"期末教科評価",
                                      u"評価の観点",
                                      u"評価項目",
                                      u"単元情報",
                                      u"単元観点評価",
                                      u"標準単元所見文",
                                      u"標準期末所見文",
                                      u"単元別得点",
                                      u"単元別出欠",
                                      u"単元別関意態",
                                      u"単元別関意態総評価",
                                      u"個別単元所見文1例",
                                      u"個別単元所見文2例",
                                      u"個別期末所見文1例",
                                      u"個別期末所見文2例",
                                      u"学習の記録評価",
                                      u"学習の記録ロック",
                                      u"指導要録評定",
                                      u"学級集計得点表示",
                                      u"学年集計設定",
                                      u"校務支援連携教科",
                                      u"校務支援連携観点",
                                      u"児童所見",
                                      u"ポートフォリオ所見",
                                      u"道徳総評価"};
    for (const char16_t* table : tables) {
        const QString name = QString::fromUtf16(table);
        ASSERT_TRUE(cls.hasTable(name)) << "class.xml lacks T_" << name.toStdString();
        if (name != u"学級集計得点表示"_qs) {
            EXPECT_TRUE(cls.rows(name).empty()) << name.toStdString();
        }
    }
    // The evaluation marks are only ever updated: the template brings the row with the plain marks.
    const auto marks = cls.rows(u"学級集計得点表示"_qs);
    ASSERT_EQ(marks.size(), 1u);
    for (const QString mark : {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs}) {
        EXPECT_EQ(marks.front()->field(mark), mark);
    }
    // Class creation registers the class teacher into an empty list and rewrites the DB code of an existing row.
    const XmlDocument mini = loadShipped(u"ClassXMLTemp/mini_class.xml"_qs);
    ASSERT_TRUE(mini.hasTable(u"クラス情報"_qs));
    EXPECT_TRUE(mini.rows(u"クラス情報"_qs).empty());
    EXPECT_EQ(loadShipped(u"ClassXMLTemp/CommonXML.xml"_qs).rows(u"DBコード"_qs).size(), 1u);
}

TEST(ShippedLayout, MasterHoldsTheCodesTheProgramNames) {
    const XmlDocument base = loadShipped(u"BaseXML/BaseXML.xml"_qs);
    ASSERT_TRUE(base.root) << base.error.toStdString();
    auto column = [&](const QString& table, const QString& field) {
        std::set<QString> values;
        for (const XmlNode* row : base.rows(table)) {
            values.insert(row->field(field));
        }
        return values;
    };
    EXPECT_EQ(column(u"期種類"_qs, u"期コード"_qs),
              (std::set<QString>{u"0"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs}));
    const std::set<QString> subjects = column(u"教科種類"_qs, u"教科コード"_qs);
    for (const QString code : {u"10"_qs, u"20"_qs, u"30"_qs, u"40"_qs, u"50"_qs, u"48"_qs, u"60"_qs, u"70"_qs, u"90"_qs,
                               u"80"_qs, u"15"_qs, u"35"_qs, u"99"_qs}) {
        EXPECT_TRUE(subjects.count(code)) << "subject " << code.toStdString();
    }
    EXPECT_TRUE(column(u"教科書出版社"_qs, u"教科書出版社名"_qs).count(u"なし"_qs));
    EXPECT_EQ(column(u"指導要録評価段階"_qs, u"評価段階"_qs), (std::set<QString>{u"3"_qs, u"5"_qs}));

    // Each subject with units has exactly one attitude viewpoint, named 態度 in 英語 and 関意態 elsewhere; 国語 has
    // 言語 (105), which the unit screen makes from 言葉 and 漢字.
    std::map<QString, std::vector<QString>> attitudes;
    std::set<QString> japanese;
    for (const XmlNode* row : base.rows(u"観点種類"_qs)) {
        const QString name = row->field(u"観点名"_qs);
        if (name == u"関意態"_qs || name == u"態度"_qs) {
            attitudes[row->field(u"教科コード"_qs)].push_back(name);
        }
        if (row->field(u"教科コード"_qs) == u"10"_qs) {
            japanese.insert(row->field(u"観点コード"_qs) + u':' + name);
        }
        EXPECT_LE(name.size(), 5) << name.toStdString();  // the unit screen's viewpoint cell
    }
    for (const QString code :
         {u"10"_qs, u"20"_qs, u"30"_qs, u"40"_qs, u"48"_qs, u"60"_qs, u"70"_qs, u"90"_qs, u"80"_qs}) {
        EXPECT_EQ(attitudes[code], std::vector<QString>{u"関意態"_qs}) << "subject " << code.toStdString();
    }
    EXPECT_EQ(attitudes[u"50"_qs], std::vector<QString>{u"態度"_qs});
    EXPECT_TRUE(japanese.count(u"105:言語"_qs));
    EXPECT_TRUE(japanese.count(u"151:漢字"_qs));
    EXPECT_TRUE(japanese.count(u"152:言葉"_qs));
}

TEST(ShippedLayout, PerGradeMastersNestUnitsViewpointsAndSentencesUnderTheirTest) {
    for (int grade = 1; grade <= 6; ++grade) {
        const QString g = QString::number(grade);
        const XmlDocument units = loadShipped(u"BaseXML/BaseXML_tangen_"_qs + g + u".xml"_qs);
        ASSERT_TRUE(units.root) << units.error.toStdString();
        ASSERT_TRUE(units.hasTable(u"単元情報"_qs)) << grade;
        for (const XmlNode* row : units.rows(u"単元情報"_qs)) {
            ASSERT_TRUE(row->attribute(u"テストコード"_qs));
            for (const XmlNode* unit : row->childrenNamed(u"単元情報"_qs)) {
                // Positions 0 to 25 are read; the attributes are tested by the unit selections.
                EXPECT_GE(unit->children.size(), 26u);
                for (const QString key : {u"単元コード"_qs, u"サブテスト"_qs, u"実施時期三学期制"_qs,
                                          u"実施時期前後期制"_qs, u"教科コード"_qs, u"テストコード"_qs}) {
                    EXPECT_TRUE(unit->attribute(key)) << key.toStdString();
                }
            }
        }
        const XmlDocument points = loadShipped(u"BaseXML/BaseXML_tangenkanten_"_qs + g + u".xml"_qs);
        ASSERT_TRUE(points.hasTable(u"単元観点評価"_qs)) << grade;
        for (const XmlNode* row : points.rows(u"単元観点評価"_qs)) {
            ASSERT_TRUE(row->attribute(u"テストコード"_qs));
            for (const XmlNode* viewpoint : row->childrenNamed(u"単元観点評価"_qs)) {
                EXPECT_GE(viewpoint->children.size(), 15u);
                EXPECT_TRUE(viewpoint->attribute(u"単元コード"_qs));
            }
        }
        const XmlDocument sentences = loadShipped(u"BaseXML/BaseXML_tangensyoken_"_qs + g + u".xml"_qs);
        for (const QString table : {u"三段階単元所見文"_qs, u"五段階単元所見文"_qs}) {
            ASSERT_TRUE(sentences.hasTable(table)) << grade << table.toStdString();
            for (const XmlNode* row : sentences.rows(table)) {
                ASSERT_TRUE(row->attribute(u"テストコード"_qs));
                for (const XmlNode* sentence : row->childrenNamed(table)) {
                    ASSERT_GE(sentence->children.size(), 5u);
                    EXPECT_TRUE(sentence->attribute(u"単元コード"_qs));
                }
            }
        }
    }
}

}  // namespace
