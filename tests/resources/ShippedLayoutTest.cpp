// The shipped documents against what their readers need: the layout table, the roots, and the contents that
// a fresh data folder and class creation rely on.

#include "tests/resources/ShippedData.h"
#include "tests/resources/ShippedLayouts.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using tests::loadShipped;
using tests::XmlDocument;
using tests::XmlNode;

namespace {

// The root element each document must have, by the prefix of its file name.
QString expectedRoot(const QString& relativePath) {
    // The last path section is the bare file name: "BaseXML/BaseXML_tangen_1.xml" becomes
    // "BaseXML_tangen_1.xml", which the prefix Base maps to 基本.
    const QString name = relativePath.section(u'/', -1);
    // The first matching prefix wins, so BaseReport must stand before Base; the other way round,
    // BaseReportXML.xml would be expected to have the root 基本 instead of 帳票.
    const struct {
        const char16_t* prefix;
        const char16_t* root;
    } roots[] = {{u"BaseReport", u"帳票"}, {u"Config", u"設定"}, {u"Class", u"クラス"},     {u"Mini", u"クラス"},
                 {u"Base", u"基本"},       {u"Common", u"共通"}, {u"Interannual", u"経年"}, {u"Matching", u"照合"}};
    for (const auto& r : roots) {
        // Case is ignored because some files are in lower case: class.xml and mini_class.xml must
        // match Class and Mini.
        if (name.startsWith(QString::fromUtf16(r.prefix), Qt::CaseInsensitive)) {
            return QString::fromUtf16(r.root);
        }
    }
    // A file with an unlisted prefix gets an empty name, which no element can have, so the root
    // comparison fails until its prefix is added above.
    return {};
}

TEST(ShippedLayout, EveryDocumentParsesWithTheRootOfItsName) {
    const QStringList documents = tests::shippedDocuments();
    // With no documents the loop below would check nothing and the test would pass.
    ASSERT_FALSE(documents.isEmpty());
    for (const QString& path : documents) {
        const XmlDocument doc = loadShipped(path);
        // A document that does not parse ends the test here, since the lines below dereference
        // root; a wrong root or table name is only recorded and the loop goes on.
        ASSERT_TRUE(doc.root) << path.toStdString() << ": " << doc.error.toStdString();
        EXPECT_EQ(doc.root->name, expectedRoot(path)) << path.toStdString();
        for (const XmlNode& table : doc.root->children) {
            EXPECT_TRUE(table.name.startsWith(u"T_"_qs)) << path.toStdString() << " " << table.name.toStdString();
        }
    }
}

TEST(ShippedLayout, TablesHaveTheFieldsAndKeysTheirReadersUse) {
    // The loader is passed as a function, so here the layouts are checked against the source files
    // themselves.
    tests::expectShippedLayouts(loadShipped);
}

TEST(ShippedLayout, ConfigurationTemplateIsAFreshDataFolder) {
    const XmlDocument config = loadShipped(u"ConfigXML/ConfigXML.xml"_qs);
    ASSERT_TRUE(config.root) << config.error.toStdString();
    // No administrator yet, no special-subject teacher, no class; not a take-out copy.
    for (const QString& table : {u"管理者情報"_qs, u"専科情報"_qs, u"クラス情報"_qs}) {
        // rows() is also empty when the table element is missing, so its presence has to be
        // established before emptiness means anything.
        ASSERT_TRUE(config.hasTable(table)) << table.toStdString();
        EXPECT_TRUE(config.rows(table).empty()) << table.toStdString();
    }
    // The count is asserted first because front() on an empty vector is undefined.
    ASSERT_EQ(config.rows(u"環境情報"_qs).size(), 1u);
    EXPECT_EQ(config.rows(u"環境情報"_qs).front()->field(u"外部作業フラグ"_qs), u"0"_qs);
    // Secret questions are listed by code and chosen by text: both must be unique.
    std::set<QString> codes, texts;
    // insert() reports false for a value already in the set, so a duplicate fails at the row that
    // repeats it. A missing field reads as an empty string and is caught only when a second row
    // lacks it too.
    for (const XmlNode* row : config.rows(u"秘密の質問"_qs)) {
        EXPECT_TRUE(codes.insert(row->field(u"秘密の質問コード"_qs)).second);
        EXPECT_TRUE(texts.insert(row->field(u"質問文"_qs)).second);
        EXPECT_NE(row->field(u"秘密の質問コード"_qs), u"0"_qs);  // 0 means no question
    }
    const XmlDocument common = loadShipped(u"ConfigXML/CommonXML.xml"_qs);
    // The root needs no check of its own: a document that failed to load has no rows, so the count
    // is 0 and the test stops here.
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
    // Adding a table to a class means adding it both to class.xml and to this list; a table in the
    // template but not listed here goes unnoticed.
    for (const char16_t* table : tables) {
        const QString name = QString::fromUtf16(table);
        ASSERT_TRUE(cls.hasTable(name)) << "class.xml lacks T_" << name.toStdString();
        // This table is the only one allowed a row; its content is checked after the loop.
        if (name != u"学級集計得点表示"_qs) {
            EXPECT_TRUE(cls.rows(name).empty()) << name.toStdString();
        }
    }
    // The evaluation marks are only ever updated: the template brings the row with the plain marks.
    const auto marks = cls.rows(u"学級集計得点表示"_qs);
    ASSERT_EQ(marks.size(), 1u);
    for (const QString& mark : {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs}) {
        // Each mark is the text of the child element of the same name: the element A holds "A".
        EXPECT_EQ(marks.front()->field(mark), mark);
    }
    // Class creation registers the class teacher into an empty list and rewrites the DB code of an existing row.
    const XmlDocument mini = loadShipped(u"ClassXMLTemp/mini_class.xml"_qs);
    // hasTable() is false without a root as well, so this also catches a file that cannot be read.
    ASSERT_TRUE(mini.hasTable(u"クラス情報"_qs));
    EXPECT_TRUE(mini.rows(u"クラス情報"_qs).empty());
    // Only the count is taken: the row pointers die with the temporary document at the end of the
    // statement.
    EXPECT_EQ(loadShipped(u"ClassXMLTemp/CommonXML.xml"_qs).rows(u"DBコード"_qs).size(), 1u);
}

TEST(ShippedLayout, MasterHoldsTheCodesTheProgramNames) {
    const XmlDocument base = loadShipped(u"BaseXML/BaseXML.xml"_qs);
    ASSERT_TRUE(base.root) << base.error.toStdString();
    // Gathers the distinct texts of one field over all rows. Duplicates collapse, so comparing
    // sets does not show a repeated code, and a row without the field adds an empty string.
    auto column = [&](const QString& table, const QString& field) {
        std::set<QString> values;
        for (const XmlNode* row : base.rows(table)) {
            values.insert(row->field(field));
        }
        return values;
    };
    // The terms must be exactly these six, so an extra code fails too. The subjects below need
    // only include the listed codes.
    EXPECT_EQ(column(u"期種類"_qs, u"期コード"_qs),
              (std::set<QString>{u"0"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs}));
    const std::set<QString> subjects = column(u"教科種類"_qs, u"教科コード"_qs);
    for (const QString& code : {u"10"_qs, u"20"_qs, u"30"_qs, u"40"_qs, u"50"_qs, u"48"_qs, u"60"_qs, u"70"_qs,
                                u"90"_qs, u"80"_qs, u"15"_qs, u"35"_qs, u"99"_qs}) {
        EXPECT_TRUE(subjects.count(code)) << "subject " << code.toStdString();
    }
    EXPECT_TRUE(column(u"教科書出版社"_qs, u"教科書出版社名"_qs).count(u"なし"_qs));
    EXPECT_EQ(column(u"指導要録評価段階"_qs, u"評価段階"_qs), (std::set<QString>{u"3"_qs, u"5"_qs}));

    // Each subject with units has exactly one attitude viewpoint, named 態度 in 英語 and 関意態 elsewhere; 国語 has
    // 言語 (105), which the unit screen makes from 言葉 and 漢字.
    std::map<QString, std::vector<QString>> attitudes;
    // Holds "code:name" pairs of subject 10, so that a right name under a wrong code is not found.
    std::set<QString> japanese;
    for (const XmlNode* row : base.rows(u"観点種類"_qs)) {
        const QString name = row->field(u"観点名"_qs);
        if (name == u"関意態"_qs || name == u"態度"_qs) {
            // A list and not a set: a second attitude viewpoint of the same subject, even with the
            // same name, makes the comparison below fail.
            attitudes[row->field(u"教科コード"_qs)].push_back(name);
        }
        if (row->field(u"教科コード"_qs) == u"10"_qs) {
            japanese.insert(row->field(u"観点コード"_qs) + u':' + name);
        }
        // size() counts UTF-16 units, one for each of the usual kana and kanji.
        EXPECT_LE(name.size(), 5) << name.toStdString();  // the unit screen's viewpoint cell
    }
    for (const QString& code :
         {u"10"_qs, u"20"_qs, u"30"_qs, u"40"_qs, u"48"_qs, u"60"_qs, u"70"_qs, u"90"_qs, u"80"_qs}) {
        // For a subject without an attitude viewpoint, operator[] creates an empty list, which
        // fails the comparison instead of being skipped.
        EXPECT_EQ(attitudes[code], std::vector<QString>{u"関意態"_qs}) << "subject " << code.toStdString();
    }
    EXPECT_EQ(attitudes[u"50"_qs], std::vector<QString>{u"態度"_qs});
    EXPECT_TRUE(japanese.count(u"105:言語"_qs));
    EXPECT_TRUE(japanese.count(u"151:漢字"_qs));
    EXPECT_TRUE(japanese.count(u"152:言葉"_qs));
}

TEST(ShippedLayout, PerGradeMastersNestUnitsViewpointsAndSentencesUnderTheirTest) {
    // Each grade has three documents: units, viewpoints and sentences. A failed ASSERT in one of
    // them ends the test, so later grades are then not checked.
    for (int grade = 1; grade <= 6; ++grade) {
        const QString g = QString::number(grade);
        const XmlDocument units = loadShipped(u"BaseXML/BaseXML_tangen_"_qs + g + u".xml"_qs);
        ASSERT_TRUE(units.root) << units.error.toStdString();
        ASSERT_TRUE(units.hasTable(u"単元情報"_qs)) << grade;
        for (const XmlNode* row : units.rows(u"単元情報"_qs)) {
            ASSERT_TRUE(row->attribute(u"テストコード"_qs));
            // The table name appears at two levels: rows() finds the R_単元情報 elements, one step
            // below T_単元情報, and the units inside them carry the bare name 単元情報. The test code is
            // an attribute of the outer row.
            for (const XmlNode* unit : row->childrenNamed(u"単元情報"_qs)) {
                // Positions 0 to 25 are read; the attributes are tested by the unit selections.
                EXPECT_GE(unit->children.size(), 26u);
                // Only the presence of these attributes is required; an empty value passes.
                for (const QString& key : {u"単元コード"_qs, u"サブテスト"_qs, u"実施時期三学期制"_qs,
                                           u"実施時期前後期制"_qs, u"教科コード"_qs, u"テストコード"_qs}) {
                    EXPECT_TRUE(unit->attribute(key)) << key.toStdString();
                }
            }
        }
        const XmlDocument points = loadShipped(u"BaseXML/BaseXML_tangenkanten_"_qs + g + u".xml"_qs);
        // This also covers a load failure, because a document without a root has no tables.
        ASSERT_TRUE(points.hasTable(u"単元観点評価"_qs)) << grade;
        for (const XmlNode* row : points.rows(u"単元観点評価"_qs)) {
            ASSERT_TRUE(row->attribute(u"テストコード"_qs));
            for (const XmlNode* viewpoint : row->childrenNamed(u"単元観点評価"_qs)) {
                // Positions 0 to 14 must exist; more children are allowed.
                EXPECT_GE(viewpoint->children.size(), 15u);
                EXPECT_TRUE(viewpoint->attribute(u"単元コード"_qs));
            }
        }
        const XmlDocument sentences = loadShipped(u"BaseXML/BaseXML_tangensyoken_"_qs + g + u".xml"_qs);
        // Three-level and five-level sentences share one document per grade, each in its own
        // table, whose nested sentence elements again carry the bare table name.
        for (const QString& table : {u"三段階単元所見文"_qs, u"五段階単元所見文"_qs}) {
            ASSERT_TRUE(sentences.hasTable(table)) << grade << table.toStdString();
            for (const XmlNode* row : sentences.rows(table)) {
                ASSERT_TRUE(row->attribute(u"テストコード"_qs));
                for (const XmlNode* sentence : row->childrenNamed(table)) {
                    // At least positions 0 to 4 must exist; a shorter sentence ends the whole
                    // test.
                    ASSERT_GE(sentence->children.size(), 5u);
                    EXPECT_TRUE(sentence->attribute(u"単元コード"_qs));
                }
            }
        }
    }
}

}  // namespace
