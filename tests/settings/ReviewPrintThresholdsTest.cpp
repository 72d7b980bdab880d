// The term-end thresholds of the review prints ＜形成プリント＞ (15 of 国語, 35 of 算数): a new class gets them from
// the masters for the viewpoints their units carry; a class made before the masters listed them gets them, with the
// reviewed subject's own thresholds, when its teacher logs in.

#include "platform/xml/XPathText.h"
#include "settings/ReviewPrintThresholds.h"
#include "store/MyXmlRWApp.h"
#include "tests/settings/ClassFromTemplate.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ScriptedPrompter.h"

#include <set>

using platform::xml::attributeCondition;
using tests::TableRow;

namespace reviewprints {
namespace {

QString field(const TableRow& row, const QString& name) {
    const auto found = row.find(name);
    return found == row.end() ? u"<none>"_qs : found->second;
}

QString ofSubject(int subject) {
    return attributeCondition(u"教科コード"_qs, subject);
}

class ReviewPrintThresholds : public tests::ClassFromTemplate {
protected:
    // The third-grade class with 国語 for the year, 算数 per term and their review prints for the year.
    void makeClass() {
        addSubjectRows({10, 30, 15, 35});
        m_model.LoadForNewClass(3);
        m_model.SetTermDivision(3);
        m_model.SetEvaluationLevels(3);
        chooseYearly(m_model, 10, u"1310101"_qs);
        chooseSlots(m_model, 30, settings::kTermMode, {{1, u"1330203"_qs}, {2, u"1330103"_qs}, {3, u"1330203"_qs}});
        chooseYearly(m_model, 15, u"1315199"_qs);
        chooseYearly(m_model, 35, u"1335199"_qs);
        ASSERT_TRUE(m_model.CheckSelections());
        ASSERT_TRUE(m_model.ApplyToClass(m_class, 3, 3, 3));
    }
    // As made by earlier masters: no term-end rows for the review prints; the teacher set 国語's first term.
    void makeOldClass() {
        makeClass();
        for (const int subject : {15, 35}) {
            ASSERT_TRUE(classCursor().Delete(u"期末教科評価"_qs, ofSubject(subject)));
            ASSERT_TRUE(classCursor().Delete(u"期末観点評価"_qs, ofSubject(subject)));
        }
        const QString firstTerm = ofSubject(10) + attributeCondition(u"期コード"_qs, 1);
        ASSERT_TRUE(classCursor().Update(u"A評価"_qs, u"85"_qs, u"期末教科評価"_qs, firstTerm));
        ASSERT_TRUE(classCursor().Update(u"A評価"_qs, u"88"_qs, u"期末観点評価"_qs,
                                         firstTerm + attributeCondition(u"観点コード"_qs, 105)));
        ASSERT_TRUE(classCursor().Save());
    }
    // The viewpoints the subject's units carry, worked out from the class's units.
    std::set<QString> carried(int subject) const {
        std::set<QString> units;
        for (const TableRow& u : rows(u"単元情報"_qs, ofSubject(subject))) {
            units.insert(field(u, u"単元コード"_qs));
        }
        std::set<QString> viewpoints;
        for (const TableRow& v : rows(u"単元観点評価"_qs)) {
            if (units.count(field(v, u"単元コード"_qs))) {
                viewpoints.insert(field(v, u"観点コード"_qs));
            }
        }
        return viewpoints;
    }
    // (期コード, A評価, B評価) of the subject's rows; of one viewpoint's when given.
    std::set<QStringList> thresholds(int subject, int viewpoint = 0) const {
        std::set<QStringList> out;
        const QString table = viewpoint ? u"期末観点評価"_qs : u"期末教科評価"_qs;
        const QString condition =
            ofSubject(subject) + (viewpoint ? attributeCondition(u"観点コード"_qs, viewpoint) : QString());
        for (const TableRow& row : rows(table, condition)) {
            out.insert({field(row, u"期コード"_qs), field(row, u"A評価"_qs), field(row, u"B評価"_qs)});
        }
        return out;
    }
    std::set<QString> viewpointsOf(int subject) const {
        std::set<QString> out;
        for (const TableRow& row : rows(u"期末観点評価"_qs, ofSubject(subject))) {
            out.insert(field(row, u"観点コード"_qs));
        }
        return out;
    }

    settings::CTestSettings m_model;
};

TEST_F(ReviewPrintThresholds, ANewClassGetsThemForTheViewpointsItsUnitsCarry) {
    makeClass();
    for (const int subject : {15, 35}) {
        const std::set<QString> viewpoints = carried(subject);
        ASSERT_FALSE(viewpoints.empty()) << subject;
        EXPECT_EQ(viewpointsOf(subject), viewpoints) << subject;
        EXPECT_EQ(thresholds(subject).size(), 6u) << "the year, three terms, two halves: " << subject;
        for (const QString& v : viewpoints) {
            EXPECT_EQ(thresholds(subject, v.toInt()), thresholds(subject)) << subject << " " << v.toStdString();
        }
    }
    EXPECT_FALSE(viewpointsOf(15).count(u"101"_qs)) << "the review prints have no attitude viewpoint";
    // The guidance record's wording knows no review print.
    EXPECT_EQ(count(u"評価の観点"_qs, ofSubject(15)), 0);
    EXPECT_EQ(settings::AddReviewPrintThresholds(classCursor()), 0) << "nothing is missing";
}

TEST_F(ReviewPrintThresholds, AnOldClassGetsThemWithTheReviewedSubjectsThresholdsOnce) {
    makeOldClass();
    ASSERT_TRUE(thresholds(15).empty());
    const int others = count(u"期末観点評価"_qs);

    ASSERT_TRUE(settings::RepairReviewPrintThresholds(classArchive()));
    store::MyXmlRWApp::ReLoadXML(classArchive(), u"class.xml"_qs);
    for (const auto& [subject, reviewed] : {std::pair{15, 10}, std::pair{35, 30}}) {
        EXPECT_EQ(thresholds(subject), thresholds(reviewed)) << subject;
        EXPECT_EQ(viewpointsOf(subject), carried(subject)) << subject;
        for (const QString& v : carried(subject)) {
            // The reviewed subject's thresholds of the viewpoint where it has the viewpoint.
            const std::set<QStringList> own = thresholds(reviewed, v.toInt());
            EXPECT_EQ(thresholds(subject, v.toInt()), own.empty() ? thresholds(reviewed) : own)
                << subject << " " << v.toStdString();
        }
    }
    EXPECT_TRUE(thresholds(15, 105).count({u"1"_qs, u"88"_qs, u"60"_qs})) << "国語's own 言語 of the first term";
    EXPECT_TRUE(thresholds(15).count({u"1"_qs, u"85"_qs, u"60"_qs}));

    // A second login adds nothing; the other subjects are left as they were.
    const int repaired = count(u"期末観点評価"_qs);
    EXPECT_EQ(repaired - others, static_cast<int>(6 * (carried(15).size() + carried(35).size())));
    ASSERT_TRUE(settings::RepairReviewPrintThresholds(classArchive()));
    EXPECT_EQ(count(u"期末観点評価"_qs), repaired);
}

TEST_F(ReviewPrintThresholds, AFailedSaveLeavesNothingOfTheAdditionBehind) {
    makeOldClass();
    {
        tests::ScriptedPrompter prompts;
        prompts.answerMessage();
        store::ScopedStoreFault fault(tests::Failing({store::StoreWrite::Save, classArchive(), u"class.xml"_qs}));
        EXPECT_FALSE(settings::RepairReviewPrintThresholds(classArchive()));
        EXPECT_EQ(prompts.messages().size(), 1u) << "the save says it failed, once";
    }
    EXPECT_TRUE(thresholds(15).empty());
    store::MyXmlRWApp::ReLoadXML(classArchive(), u"class.xml"_qs);
    EXPECT_TRUE(thresholds(15).empty());
    EXPECT_TRUE(settings::RepairReviewPrintThresholds(classArchive()));
    EXPECT_EQ(thresholds(15), thresholds(10));
}

}  // namespace
}  // namespace reviewprints
