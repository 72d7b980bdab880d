// The texts of the class's rows as the login reads them into the context: a unit's name and a viewpoint's name count
// characters as the teacher sees them, as the settings that stored them did, so a name at its longest comes back whole
// and a longer one is cut between characters, never inside one.
#include "classcontext/CClassContext.h"
#include "platform/text/WholeCharacters.h"
#include "tests/classdata/FixtureClass.h"

#include <gtest/gtest.h>

namespace {

const QString kKichi = QStringLiteral("𠮷");
const QString kKuzu = QStringLiteral("葛\U000E0100");
const QString kGa = QStringLiteral("か\u3099");

class ClassRowsTest : public tests::OpenClassTest {};

}  // namespace

TEST_F(ClassRowsTest, NamesAreReadInWholeCharacters) {
    struct Case {
        const char* name;
        QString unitName;       // at most 30 characters
        QString viewpointName;  // at most 12
        QString unitRead;
        QString viewpointRead;
    };
    const QString unit29 = QString(29, u'あ');
    const QString viewpoint11 = QString(11, u'い');
    const Case cases[] = {
        {"𠮷 first, at the longest", kKichi + unit29, kKichi + viewpoint11, kKichi + unit29, kKichi + viewpoint11},
        {"𠮷 last, at the longest", unit29 + kKichi, viewpoint11 + kKichi, unit29 + kKichi, viewpoint11 + kKichi},
        {"葛󠄀 and が last", unit29 + kKuzu, viewpoint11 + kGa, unit29 + kKuzu, viewpoint11 + kGa},
        {"one character too many", unit29 + kKuzu + kKichi, viewpoint11 + kGa + kKuzu, unit29 + kKuzu,
         viewpoint11 + kGa},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tests::FixtureClassOptions options;
        options.extraUnitRows = tests::UnitRow(u"U99"_qs, 20, 9, 1, 4).replace(u"単元U99"_qs, c.unitName);
        options.extraCriteriaRows = tests::CriteriaRow(u"U99"_qs, 201, 9, c.viewpointName, 20, 50);
        openClass(options);

        const classcontext::_stClassUnit* unit = context->units().FindUnit(u"U99"_qs);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->unitName, c.unitRead);
        const auto& criteria = context->criteria();
        const auto row = std::find_if(criteria.begin(), criteria.end(),
                                      [](const classcontext::_stUnitPointEval& r) { return r.unitCode == u"U99"_qs; });
        ASSERT_NE(row, criteria.end());
        EXPECT_EQ(row->viewpointName, c.viewpointRead);
        EXPECT_FALSE(platform::text::hasLoneSurrogate(unit->unitName + row->viewpointName));
    }
}
