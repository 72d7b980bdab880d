// The name list's CSV file of generated classes (numbers with gaps, a pupil transferred out, pupils with school
// codes, more pupils than the page's 45 rows) read back unchanged and saved as the page saves it: every table of
// the class is as it was, the school codes the file does not carry included.
#include "classcontext/CClassContext.h"
#include "classdata/CDbNameList.h"
#include "settings/NameListExchange.h"
#include "settings/NameListIds.h"
#include "tests/support/ClassTables.h"
#include "tests/support/FullClass.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tests {
namespace {

class NameListCsv : public testing::TestWithParam<const char*> {};

TEST_P(NameListCsv, AFileReadBackUnchangedLeavesEveryTableAsItWas) {
    const QString name = QString::fromUtf8(GetParam());
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    const FullClassOptions options =
        name == u"Awkward"_qs ? AwkwardClass(3, 5, false, true) : SchoolSizeNamed(name).options;
    const auto made = folder.MakeClass(options);
    ASSERT_TRUE(made) << folder.lastError().toStdString();
    classcontext::CClassContext context;
    ASSERT_TRUE(folder.OpenClass(context, made->archive));
    const ClassTables before = ReadClassTables(made->archive);

    // The page's rows: the roster as the page loads it.
    classdata::CDbNameList names(&context);
    ASSERT_GT(names.Load(), 0);
    const std::vector<classcontext::_stPupilInfo> listed = names.pupils();
    ASSERT_TRUE(std::any_of(listed.begin(), listed.end(),
                            [](const classcontext::_stPupilInfo& p) { return !p.schoolPupilNo.isEmpty(); }));
    const int capacity = std::max(settings::namelist::kRows, static_cast<int>(listed.size()));

    auto read = settings::namelist::ReadNameListCsv(settings::namelist::WriteNameListCsv(listed), capacity);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->refused.empty());
    EXPECT_TRUE(settings::namelist::AssignCsvIdentities(*read, listed).empty());
    // The page numbers its rows as it saves them.
    std::vector<classcontext::_stPupilInfo> rows = read->accepted;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].entryOrder = static_cast<int>(i) + 1;
    }
    ASSERT_TRUE(names.Save(rows));

    const TableComparison comparison = CompareTables(before, ReadClassTables(made->archive));
    RecordRoundTrip(u"児童名簿 CSV"_qs, name, comparison);
    EXPECT_TRUE(comparison.differences.isEmpty()) << comparison.differences.mid(0, 12).join(u'\n').toStdString();
    EXPECT_GT(comparison.fields, 0);
}

INSTANTIATE_TEST_SUITE_P(GeneratedClasses, NameListCsv, testing::Values("Awkward", "Class12", "Class50", "Grade5"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace tests
