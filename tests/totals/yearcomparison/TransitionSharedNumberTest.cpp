// A class file giving two pupils in the class one 出席番号: the performance transition lists each of them, in number
// order and the file's order within the number, and neither takes the other's place.
#include "classdata/DocumentAccess.h"
#include "store/XmlTableCursor.h"
#include "tests/support/FullClass.h"
#include "totals/CDbYearComparison.h"
#include "totals/PerformanceTransition.h"

#include <gtest/gtest.h>

namespace totals {
namespace {

QStringList listed(const TransitionIndex& index) {
    QStringList names;
    for (const auto& [number, pupil] : index.at(3).at(u"1"_qs).pupils) {
        names << QString::number(number) + u' ' + pupil.name;
    }
    return names;
}

TEST(TransitionSharedNumber, EachPupilOfANumberIsListed) {
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    tests::FullClassOptions options;
    options.grade = 3;
    options.pupils = 4;
    const auto made = folder.MakeClass(options);
    ASSERT_TRUE(made) << folder.lastError().toStdString();
    const std::vector<YearComparisonClass> classes = {{3, u"1"_qs, made->archive}};
    const TransitionIndex before = BuildTransitionIndex(classes);
    const auto& pupils = before.at(3).at(u"1"_qs).pupils;
    ASSERT_EQ(pupils.size(), 4u);
    const TransitionPupil first = pupils.begin()->second;
    const TransitionPupil second = std::next(pupils.begin())->second;

    {
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, made->archive, u"class.xml"_qs));
        ASSERT_TRUE(c.Update(u"出席番号"_qs, QString::number(first.number), u"名簿"_qs,
                             u"[@児童管理番号=\"%1\"]"_qs.arg(second.pupilId), true));
    }
    QStringList expected = listed(before);
    expected[1] = QString::number(first.number) + u' ' + second.name;
    EXPECT_EQ(listed(BuildTransitionIndex(classes)), expected);
}

}  // namespace
}  // namespace totals
