// 国語's term-end thresholds of 言葉 and 漢字: a new class gets them from the masters beside 言語; a class made before
// the masters listed them gets them, with its own 言語 thresholds, when its teacher logs in.

#include "platform/xml/XPathText.h"
#include "settings/LanguagePartThresholds.h"
#include "store/MyXmlRWApp.h"
#include "tests/settings/ClassFromTemplate.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ScriptedPrompter.h"

#include <set>

using platform::xml::attributeCondition;
using tests::TableRow;

namespace {

QString japanese(int viewpoint) {
    return attributeCondition(u"教科コード"_qs, 10) + attributeCondition(u"観点コード"_qs, viewpoint);
}

QString field(const TableRow& row, const QString& name) {
    const auto found = row.find(name);
    return found == row.end() ? u"<none>"_qs : found->second;
}

class LanguagePartThresholds : public tests::ClassFromTemplate {
protected:
    // The third-grade class as made by earlier masters: 言語 alone, its first term's thresholds set by the teacher.
    void makeOldClass() {
        applyThirdGradeClass(m_model, 3);
        ASSERT_TRUE(classCursor().Delete(u"期末観点評価"_qs, japanese(151)));
        ASSERT_TRUE(classCursor().Delete(u"期末観点評価"_qs, japanese(152)));
        ASSERT_TRUE(classCursor().Update(u"A評価"_qs, u"85"_qs, u"期末観点評価"_qs,
                                         japanese(105) + attributeCondition(u"期コード"_qs, 1)));
        ASSERT_TRUE(classCursor().Save());
    }
    // (期コード, A評価, B評価) of the 国語 rows of a viewpoint.
    std::set<QStringList> thresholds(int viewpoint) const {
        std::set<QStringList> out;
        for (const TableRow& row : rows(u"期末観点評価"_qs, japanese(viewpoint))) {
            out.insert({field(row, u"期コード"_qs), field(row, u"A評価"_qs), field(row, u"B評価"_qs)});
        }
        return out;
    }

    settings::CTestSettings m_model;
};

TEST_F(LanguagePartThresholds, ANewClassGetsBothPartsBesideLanguageInEveryPeriod) {
    applyThirdGradeClass(m_model, 3);
    const std::set<QStringList> language = thresholds(105);
    EXPECT_EQ(language.size(), 6u) << "the year, three terms, two halves";
    EXPECT_EQ(thresholds(151), language);
    EXPECT_EQ(thresholds(152), language);
    // The guidance record's wording keeps 言語 alone.
    EXPECT_EQ(count(u"評価の観点"_qs, japanese(151)), 0);
    EXPECT_EQ(count(u"評価の観点"_qs, japanese(105)), 1);
}

TEST_F(LanguagePartThresholds, AnOldClassGetsThePartsWithItsLanguageThresholdsOnce) {
    makeOldClass();
    const std::set<QStringList> language = thresholds(105);
    ASSERT_TRUE(language.count({u"1"_qs, u"85"_qs, u"60"_qs}));
    const int others = count(u"期末観点評価"_qs) - count(u"期末観点評価"_qs, attributeCondition(u"教科コード"_qs, 10));

    ASSERT_TRUE(settings::RepairLanguagePartThresholds(classArchive()));
    EXPECT_EQ(thresholds(151), language);
    EXPECT_EQ(thresholds(152), language);
    // Saved: the stored class holds them.
    store::MyXmlRWApp::ReLoadXML(classArchive(), u"class.xml"_qs);
    EXPECT_EQ(thresholds(152), language);

    // A second login adds nothing; other subjects are left as they were.
    ASSERT_TRUE(settings::RepairLanguagePartThresholds(classArchive()));
    EXPECT_EQ(count(u"期末観点評価"_qs, japanese(151)), 6);
    EXPECT_EQ(count(u"期末観点評価"_qs) - count(u"期末観点評価"_qs, attributeCondition(u"教科コード"_qs, 10)), others);
}

TEST_F(LanguagePartThresholds, AFailedSaveLeavesNothingOfTheAdditionBehind) {
    makeOldClass();
    {
        tests::ScriptedPrompter prompts;
        prompts.answerMessage();
        store::ScopedStoreFault fault(tests::Failing({store::StoreWrite::Save, classArchive(), u"class.xml"_qs}));
        EXPECT_FALSE(settings::RepairLanguagePartThresholds(classArchive()));
        EXPECT_EQ(prompts.messages().size(), 1u) << "the save says it failed, once";
    }
    // Neither the loaded document nor the stored class: a later save of another screen writes nothing of it.
    EXPECT_TRUE(thresholds(151).empty());
    store::MyXmlRWApp::ReLoadXML(classArchive(), u"class.xml"_qs);
    EXPECT_TRUE(thresholds(151).empty());
    // The next login succeeds.
    EXPECT_TRUE(settings::RepairLanguagePartThresholds(classArchive()));
    EXPECT_EQ(thresholds(151), thresholds(105));
}

}  // namespace
