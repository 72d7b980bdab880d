// Report texts made fit for file names.

#include "reports/book/CReportBase.h"

#include <gtest/gtest.h>

namespace {

// Checks that FileNamePart turns the nine characters Windows forbids in file names into their
// full-width forms, drops a trailing line feed and leaves a harmless name, brackets and dot
// included, unchanged.
TEST(FileNamePartTest, FileNamePartsTakeFullWidthFormsOfForbiddenCharacters) {
    struct Case {
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {u"かけ算/わり算"_qs, u"かけ算／わり算"_qs},
        {u"a\\b:c*d?e\"f<g>h|i"_qs, u"a＼b：c＊d？e＂f＜g＞h｜i"_qs},
        {u"1学期\n"_qs, u"1学期"_qs},
        {u"観点別得点集計表(3年2組・算数・年間).xls"_qs, u"観点別得点集計表(3年2組・算数・年間).xls"_qs},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reports::FileNamePart(c.text), c.expected) << c.text.toStdString();
    }
}

}  // namespace
