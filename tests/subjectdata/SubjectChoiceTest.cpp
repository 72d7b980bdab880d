// The subjects' viewpoint lists and the subject, term and unit choice of the per-pupil screens.

#include "subjectdata/CIndRepCommonUtility.h"
#include "subjectdata/SubjectPointLists.h"
#include "tests/classdata/FixtureClass.h"

#include <gtest/gtest.h>

#include <optional>

namespace tests {
namespace {

QStringList describe(const std::vector<subjectdata::_stIndSubjectPointList>& lists) {
    QStringList out;
    for (const subjectdata::_stIndSubjectPointList& s : lists) {
        QStringList points;
        for (const subjectdata::_stIndPointName& p : s.points) {
            points << u"%1 %2"_qs.arg(p.viewpointCode).arg(p.viewpointName);
        }
        out << u"%1 %2: %3"_qs.arg(s.subjectCode).arg(s.subjectName, points.join(u", "_qs));
    }
    return out;
}

class SubjectChoiceTest : public OpenClassTest {};

TEST_F(SubjectChoiceTest, ViewpointListsFollowTheGradeAndTheCodeOrder) {
    FixtureClassOptions o;
    // 305 of 算数 is not used in the third grade; 国語's 300 lies between 算数's 299 and 301, so 算数 splits.
    o.extraViewpointKindRows = ViewpointKindRow(302, u"知識"_qs, 30) + ViewpointKindRow(305, u"思考"_qs, 30, false) +
                               ViewpointKindRow(299, u"技能"_qs, 30) + ViewpointKindRow(103, u"話す"_qs, 10) +
                               ViewpointKindRow(300, u"読む"_qs, 10) + ViewpointKindRow(901, u"不明"_qs, 90);
    openClass(o);
    std::vector<subjectdata::_stIndSubjectPointList> lists(3);
    subjectdata::LoadSubjectPointLists(*context, lists);
    EXPECT_EQ(describe(lists), (QStringList{u"10 国語: 101 関意態, 102 話・聞, 103 話す"_qs, u"30 算数: 299 技能"_qs,
                                            u"10 国語: 300 読む"_qs, u"30 算数: 301 関意態, 302 知識"_qs}));
    // A grade outside 1 to 6 lists every viewpoint of every subject in 教科種類.
    context->screen().classSetting.grade = 0;
    subjectdata::LoadSubjectPointLists(*context, lists);
    EXPECT_TRUE(describe(lists).join(u'\n').contains(u"305 思考"_qs));
}

TEST_F(SubjectChoiceTest, TheListOffersAssignedPublishedSubjectsAndKeepsTheChoiceInRange) {
    openClass();
    subjectdata::CIndRepCommonUtility utility(*context);
    const subjectdata::ComboChoice subjects = utility.ListSubjects();
    // 社会 is tested with self-made tests only, 音楽 belongs to another teacher, 理科 has no used test.
    EXPECT_EQ(subjects.items, (QStringList{u"国語"_qs, u"算数"_qs}));
    EXPECT_EQ(context->screen().currentSubjectCode, utility.GetSubjectCode(subjects.current));

    // The current subject is found by its code, though 社会 has a place among the class's subjects before it; it
    // stays current at its own place.
    ASSERT_TRUE(context->SelectSubject(30));
    const int mathsPosition = context->screen().currentSubjectPosition();
    EXPECT_EQ(utility.ListSubjects().current, 1);
    EXPECT_EQ(context->screen().currentSubjectCode, 30);
    EXPECT_EQ(context->screen().currentSubjectPosition(), mathsPosition);
    // 社会 itself is not listed: the first listed subject becomes current.
    ASSERT_TRUE(context->SelectSubject(20));
    EXPECT_EQ(utility.ListSubjects().current, 0);
    EXPECT_EQ(context->screen().currentSubjectCode, 10);

    // A position at or past the class's subjects selects the first.
    context->screen().setCurrentSubjectPosition(9);
    EXPECT_EQ(utility.ListSubjects().current, 0);
    EXPECT_EQ(context->screen().currentSubjectCode, utility.GetSubjectCode(0));
    EXPECT_EQ(context->GetHeaderTexts().subjectName, u"国語"_qs) << "every screen reads the same subject";

    // The second listed subject is 算数, though 社会 stands between them among the subjects.
    context->screen().values.SetNumber(classcontext::kRowCurrentUnitIndex, 4);
    utility.SelectSubject(1);
    EXPECT_EQ(context->screen().values.Number(classcontext::kRowCurrentUnitIndex), 0);
    EXPECT_EQ(context->screen().currentSubjectCode, 30);
    EXPECT_EQ(context->screen().currentSubjectPosition(), mathsPosition);
    EXPECT_EQ(utility.GetSubjectCode(0), 10);
    EXPECT_EQ(utility.GetSubjectCode(42), -1);
}

TEST_F(SubjectChoiceTest, TheUnitListSelectsTheCurrentUnitOrTheFirst) {
    openClass();
    subjectdata::CIndRepCommonUtility utility(*context);
    utility.SelectSubject(1);
    context->screen().setCurrentTermPosition(0);
    context->SetCurrentUnitCode(u"U30-2"_qs);
    const subjectdata::ComboChoice units = utility.ListTermUnits();
    ASSERT_EQ(units.items.size(), 2);
    const int second = static_cast<int>(units.items.indexOf(u"単元U30-2"_qs));
    EXPECT_EQ(units.current, second);
    EXPECT_EQ(context->screen().values.Number(classcontext::kRowCurrentUnitIndex), second);

    context->SetCurrentUnitCode(u"U10-1"_qs);
    EXPECT_EQ(utility.ListTermUnits().current, 0) << "a unit of another subject is not among them";
    EXPECT_EQ(context->screen().values.Number(classcontext::kRowCurrentUnitIndex), 0);
}

TEST_F(SubjectChoiceTest, ASubjectBoxIsOnlyEverCheckedForASubjectTheClassUses) {
    openClass();
    context->gradeSubjects().push_back({1, 77, u"教科77"_qs, true, 0});
    struct Case {
        int subject;
        std::optional<QString> caption;
        bool checked;
        bool enabled;
    };
    for (const Case& c : {Case{30, u"算数"_qs, true, true}, Case{77, u"教科77"_qs, false, false},
                          Case{88, std::nullopt, false, false}}) {
        SCOPED_TRACE(c.subject);
        const subjectdata::SubjectCheckState state =
            subjectdata::CIndRepCommonUtility::SubjectCheckOf(*context, c.subject, true);
        EXPECT_EQ(state.caption, c.caption);
        EXPECT_EQ(state.checked, c.checked);
        EXPECT_EQ(state.enabled, c.enabled);
    }
}

}  // namespace
}  // namespace tests
