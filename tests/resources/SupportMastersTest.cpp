// The school-support masters against their readers: the boilerplate picker selects sentences by one item key, the
// opinion list stores sentence codes, and the master-data list shows texts only up to its limits. The empty output
// format is the template of every imported format and must never pass for one.

#include "tests/resources/ShippedData.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using tests::loadShipped;
using tests::XmlDocument;
using tests::XmlNode;

namespace {

constexpr int kSupportMastersMaxSentence = 68;  // the master-data list's sentence column
constexpr int kMaxFilterText = 12;              // its filter combos
constexpr int kMaxFilterCode = 3;               // and their item codes
constexpr int kForeignLanguage = 75;            // 外国語活動

bool offeredIn(const XmlNode* example, int grade) {
    return example->at(2 + grade) == u"1"_qs;  // 一年 .. 六年 at 3 .. 8
}

class SupportMasters : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tests::baseMaster().root) << tests::baseMaster().error.toStdString(); }

    static std::vector<const XmlNode*> rows(const QString& table) { return tests::baseMaster().rows(table); }
    // Sentences of one item key (観点コード) per grade.
    static std::map<int, int> sentencesPerGrade(const QString& key) {
        std::map<int, int> count;
        for (const XmlNode* row : rows(u"所見文例"_qs)) {
            if (row->attribute(u"観点コード"_qs) == key) {
                for (int grade = 1; grade <= 6; ++grade) {
                    count[grade] += offeredIn(row, grade);
                }
            }
        }
        return count;
    }
};

TEST_F(SupportMasters, KindsComeInRankOrder) {
    std::vector<std::pair<int, QString>> kinds;
    for (const XmlNode* row : rows(u"所見文種類"_qs)) {
        kinds.emplace_back(row->field(u"ランク"_qs).toInt(), row->field(u"所見文種類コード"_qs));
        EXPECT_LE(row->field(u"所見文種類"_qs).size(), 10);
    }
    std::sort(kinds.begin(), kinds.end());
    std::vector<QString> codes;
    for (const auto& k : kinds) {
        codes.push_back(k.second);
    }
    EXPECT_EQ(codes, (std::vector<QString>{u"701"_qs, u"702"_qs, u"703"_qs, u"704"_qs}));
}

// A pupil's opinion stores the codes of its sentences, from either table: a code names one sentence.
TEST_F(SupportMasters, SentenceCodesAreUniqueAcrossBothTables) {
    std::set<QString> codes;
    for (const QString& table : {u"所見文例"_qs, u"総合所見文"_qs}) {
        for (const XmlNode* row : rows(table)) {
            const QString code = row->at(0);
            EXPECT_GT(code.toInt(), 0) << table.toStdString();
            EXPECT_TRUE(codes.insert(code).second) << table.toStdString() << " code " << code.toStdString();
        }
    }
    EXPECT_GT(codes.size(), 500u);
}

TEST_F(SupportMasters, TextsStayWithinWhatTheListsShow) {
    std::map<QString, QString> owner;  // 観点コード -> subject and kind of its sentences
    for (const XmlNode* row : rows(u"所見文例"_qs)) {
        const QString key = *row->attribute(u"観点コード"_qs);
        EXPECT_LE(row->at(9).size(), kSupportMastersMaxSentence) << row->at(9).toStdString();
        EXPECT_FALSE(row->at(9).isEmpty());
        EXPECT_LE(key.size(), kMaxFilterCode) << key.toStdString();
        for (const int position : {11, 13, 15, 17}) {
            EXPECT_LE(row->at(position).size(), kMaxFilterText) << row->at(position).toStdString();
        }
        // The picker selects a key's sentences by 観点コード alone: one key, one subject and kind.
        const QString kindOf = *row->attribute(u"教科コード"_qs) + u'/' + *row->attribute(u"所見文種類コード"_qs);
        EXPECT_EQ(owner.emplace(key, kindOf).first->second, kindOf) << "key " << key.toStdString();
    }
    for (const XmlNode* row : rows(u"総合所見文"_qs)) {
        EXPECT_LE(row->at(5).size(), kSupportMastersMaxSentence) << row->at(5).toStdString();
    }
    for (const auto& [table, name] :
         {std::pair{u"所見文内容"_qs, u"所見文内容名"_qs}, std::pair{u"外国語観点名"_qs, u"外国語観点名"_qs},
          std::pair{u"総合テーマ"_qs, u"総合テーマ名"_qs}, std::pair{u"総合観点"_qs, u"総合観点名"_qs}}) {
        for (const XmlNode* row : rows(table)) {
            EXPECT_LE(row->field(name).size(), kMaxFilterText) << row->field(name).toStdString();
        }
    }
}

TEST_F(SupportMasters, EverySubjectViewpointHasSentencesInEveryGradeOfItsSubject) {
    for (const XmlNode* viewpoint : rows(u"観点種類"_qs)) {
        const QString code = viewpoint->field(u"観点コード"_qs);
        const QString name = viewpoint->field(u"観点名"_qs);
        if (name == u"言葉"_qs || name == u"漢字"_qs) {
            continue;  // the lists offer 言語 in their place
        }
        const auto count = sentencesPerGrade(code);
        for (int grade = 1; grade <= 6; ++grade) {
            const bool taught = viewpoint->field(u"使用区分%1年"_qs.arg(grade)) == u"1"_qs;
            EXPECT_EQ(count.at(grade) > 0, taught) << "viewpoint " << code.toStdString() << " grade " << grade;
        }
    }
}

TEST_F(SupportMasters, MoralItemsAndForeignLanguageHaveSentencesInTheirGrades) {
    // Moral rows name the content items of the moral masters (their number beside the short name the lists show).
    std::map<int, std::set<int>> moralGrades;
    for (const XmlNode* row : rows(u"所見文例"_qs)) {
        if (row->at(1) == u"99"_qs) {
            EXPECT_FALSE(row->at(17).isEmpty());
            for (int grade = 1; grade <= 6; ++grade) {
                if (offeredIn(row, grade)) {
                    moralGrades[row->at(14).toInt()].insert(grade);
                }
            }
        }
    }
    const char16_t* const bands[] = {u"低学年", u"中学年", u"高学年"};
    const auto items = rows(u"道徳内容項目"_qs);
    ASSERT_EQ(items.size(), 22u);
    for (const XmlNode* item : items) {
        std::set<int> taught;
        for (int grade = 1; grade <= 6; ++grade) {
            if (item->attribute(QString::fromUtf16(bands[grade <= 2 ? 0 : grade <= 4 ? 1 : 2])) == u"1"_qs) {
                taught.insert(grade);
            }
        }
        EXPECT_EQ(moralGrades[item->at(0).toInt()], taught) << item->at(1).toStdString();
    }
    EXPECT_EQ(moralGrades.size(), 22u);

    int viewpoints = 0;
    for (const XmlNode* row : rows(u"外国語観点名"_qs)) {
        ++viewpoints;
        const auto count = sentencesPerGrade(row->field(u"観点コード"_qs));
        for (int grade = 1; grade <= 6; ++grade) {
            EXPECT_EQ(count.at(grade) > 0, grade == 3 || grade == 4) << "grade " << grade;
        }
    }
    EXPECT_EQ(viewpoints, 3);
    for (const XmlNode* row : rows(u"所見文例"_qs)) {
        if (row->at(1).toInt() == kForeignLanguage) {
            EXPECT_EQ(*row->attribute(u"所見文種類コード"_qs), u"701"_qs);
            EXPECT_FALSE(row->at(15).isEmpty());
        }
    }
}

TEST_F(SupportMasters, ContentItemsHaveSentencesInTheGradesTheyAreOfferedIn) {
    const char16_t* const grades[] = {u"一年", u"二年", u"三年", u"四年", u"五年", u"六年"};
    std::map<QString, int> perKind;
    for (const XmlNode* item : rows(u"所見文内容"_qs)) {
        const QString kind = *item->attribute(u"所見文種類コード"_qs);
        ++perKind[kind];
        const QString code = item->field(u"所見文内容コード"_qs);
        const auto count = sentencesPerGrade(code);
        for (int grade = 1; grade <= 6; ++grade) {
            const bool offered = item->field(QString::fromUtf16(grades[grade - 1])) == u"1"_qs;
            EXPECT_EQ(count.at(grade) > 0, offered) << "item " << code.toStdString() << " grade " << grade;
        }
        for (const XmlNode* row : rows(u"所見文例"_qs)) {
            if (row->attribute(u"観点コード"_qs) == code) {
                // Kinds 702-704 carry no subject, so the subject category never lists them.
                EXPECT_EQ(*row->attribute(u"教科コード"_qs), QString());
                EXPECT_EQ(*row->attribute(u"所見文種類コード"_qs), kind);
                EXPECT_EQ(*row->attribute(u"所見文内容コード"_qs), code);
                EXPECT_EQ(row->at(13), item->field(u"所見文内容名"_qs));
            }
        }
    }
    EXPECT_EQ(perKind.size(), 3u);
    EXPECT_EQ(perKind[u"703"_qs], 10) << "行動 has the ten items of the record of behaviour";
}

TEST_F(SupportMasters, IntegratedStudyHasSentencesForEveryThemeViewpointAndGrade) {
    std::map<QString, int> count;
    for (const XmlNode* row : rows(u"総合所見文"_qs)) {
        count[*row->attribute(u"学年"_qs) + u'/' + row->at(1) + u'/' + row->at(3)] += 1;
    }
    const auto themes = rows(u"総合テーマ"_qs);
    const auto viewpoints = rows(u"総合観点"_qs);
    ASSERT_FALSE(themes.empty());
    ASSERT_FALSE(viewpoints.empty());
    for (int grade = 1; grade <= 6; ++grade) {
        for (const XmlNode* theme : themes) {
            for (const XmlNode* viewpoint : viewpoints) {
                const QString key = QString::number(grade) + u'/' + theme->field(u"総合テーマコード"_qs) + u'/' +
                                    viewpoint->field(u"総合観点コード"_qs);
                EXPECT_EQ(count[key] > 0, grade >= 3) << key.toStdString();
                // The picker keys an item by the two codes written one after the other.
                EXPECT_EQ(theme->field(u"総合テーマコード"_qs).size(), 1);
                EXPECT_EQ(viewpoint->field(u"総合観点コード"_qs).size(), 1);
            }
        }
    }
}

TEST_F(SupportMasters, TheFormatTemplateIsEmptyAndNotAFormat) {
    const XmlDocument common = loadShipped(u"format_Temp/CommonXML.xml"_qs);
    ASSERT_EQ(common.rows(u"DBコード"_qs).size(), 1u);
    // 15 marks a format; the list takes every "format_*.zip" that carries it.
    EXPECT_NE(common.rows(u"DBコード"_qs).front()->field(u"コード"_qs), u"15"_qs);
    const XmlDocument report = loadShipped(u"format_Temp/BaseReportXML.xml"_qs);
    ASSERT_TRUE(report.root) << report.error.toStdString();
    for (const QString& table : {u"帳票情報"_qs, u"セル情報"_qs, u"罫線情報"_qs}) {
        ASSERT_TRUE(report.hasTable(table)) << table.toStdString();
        EXPECT_TRUE(report.rows(table).empty()) << table.toStdString();
    }
}

}  // namespace
