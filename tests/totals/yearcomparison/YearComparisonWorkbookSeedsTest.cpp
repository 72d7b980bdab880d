// This year's figures of the year-comparison workbook on the generated classes of grades 1 to 5: every pupil of the
// class has his row on the sheet of his grade, and in the column of his school year each item of every subject holds
// the teacher's year mark of the viewpoint, and 評定 the year's grade of those marks (a grade set by hand in its
// place) from the third grade on, as the second computation (tests/support/TeacherGradebook) works them out from the
// class's tables. The other school years' columns stay empty.
#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "common/ConfigPaths.h"
#include "gridloom/CGridloomBuilder.h"
#include "records/data/TermViewpointComputation.h"
#include "reports/engine/BookPrinter.h"
#include "tests/support/ClassArchiveCache.h"
#include "tests/support/FigureTable.h"
#include "tests/support/FullClass.h"
#include "tests/support/FullClassKey.h"
#include "tests/support/TeacherGradebook.h"
#include "totals/YearComparisonFiles.h"
#include "totals/YearComparisonWorkbook.h"

#include <QTemporaryDir>

#include <iostream>
#include <map>
#include <set>

#include <gtest/gtest.h>

// A namespace of its own: the test programs are built in batches of sources.
namespace totals::workbookseeds {
namespace {

// The sheet's rows and columns (1-based): the subjects' names, the items' names, the school years; the pupils below.
constexpr unsigned kSubjectRow = 1;
constexpr unsigned kItemRow = 2;
constexpr unsigned kYearRow = 3;
constexpr unsigned kFirstPupilRow = 4;
constexpr unsigned kGradeColumn = 1;
constexpr unsigned kNumberColumn = 3;
constexpr unsigned kNameColumn = 5;
constexpr unsigned kFirstItemColumn = 6;
// The school years each item spans.
constexpr unsigned kYearsPerItem = 5;
constexpr int kCellLength = 64;
const QString kRating = u"評定"_qs;
constexpr int kFirstGradedGrade = 3;

// The generated classes the workbook holds: those of grades 1 to 5 (a sixth grade has no sheet).
std::vector<quint64> workbookSeeds() {
    std::vector<quint64> seeds;
    for (const quint64 seed : tests::FigureSeeds()) {
        if (tests::GeneratedClass(seed).grade <= static_cast<int>(kYearsPerItem)) {
            seeds.push_back(seed);
        }
    }
    return seeds;
}

class YearComparisonWorkbookSeedsTest : public ::testing::TestWithParam<quint64> {
protected:
    void SetUp() override { records::InstallTermViewpointComputation(); }
    void TearDown() override { classdata::InstallTermViewpointComputation({}); }
};

TEST_P(YearComparisonWorkbookSeedsTest, ThisYearsMarksAndGradesAreTheTeachers) {
    const tests::FullClassOptions options = tests::GeneratedClass(GetParam());
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    QString error;
    const auto archives = tests::CachedClassArchives(
        tests::FullClassKey(options), folder.dataFolder(),
        [&]() -> std::optional<QStringList> {
            const auto made = folder.MakeClass(options);
            return made ? std::optional<QStringList>(QStringList{made->archive}) : std::nullopt;
        },
        error);
    ASSERT_TRUE(archives && !archives->isEmpty()) << error.toStdString() << folder.lastError().toStdString();
    const tests::TeacherGradebook hand(archives->front());
    ASSERT_TRUE(hand.ok());
    const int grade = options.grade;
    // The first two grades have no 評定 (rule 13).
    const bool graded = grade >= kFirstGradedGrade;

    // No match of an earlier year: those years' columns stay empty.
    ASSERT_TRUE(ResetYearComparisonFiles(common::GetInterannualArchivePath()));
    classcontext::CClassContext context;
    reports::BookPrinter printer;
    YearComparisonWorkbook workbook(printer, context, {{grade, u"1"_qs, archives->front()}},
                                    common::GetInterannualArchivePath());
    workbook.CollectData();
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString path = out.filePath(u"経年比較.xlsx"_qs);
    ASSERT_TRUE(workbook.Write(path));
    gridloom::CGridloomBuilder book(path);
    ASSERT_TRUE(book.SelectSheet(u"%1年"_qs.arg(grade)));
    const auto cell = [&](unsigned row, unsigned column) { return book.CellText(row, column, kCellLength).trimmed(); };

    // The items of the sheet: the subject and viewpoint (0 for 評定) of each item's first column.
    struct Item {
        int subject = 0;
        int viewpoint = 0;
        QString name;
    };
    std::map<unsigned, Item> items;
    int subject = 0;
    for (unsigned c = kFirstItemColumn; !cell(kYearRow, c).isEmpty(); c += kYearsPerItem) {
        if (const QString name = cell(kSubjectRow, c); !name.isEmpty()) {
            // A subject the class keeps no evaluation of shows nothing.
            subject = 0;
            for (const int s : hand.subjects()) {
                subject = hand.subjectName(s) == name ? s : subject;
            }
        }
        Item item{subject, 0, cell(kItemRow, c)};
        for (const auto& [code, viewpoint] : hand.Viewpoints(subject)) {
            item.viewpoint = viewpoint == item.name ? code : item.viewpoint;
        }
        // The blocks stand where the masters place them: a viewpoint the class does not have leaves its item
        // nameless and empty.
        ASSERT_TRUE(subject == 0 || item.viewpoint != 0 || item.name == kRating || item.name.isEmpty())
            << "an item of no viewpoint: " << item.name.toStdString();
        items[c] = item;
    }
    ASSERT_FALSE(items.empty()) << "no item on the sheet";

    int compared = 0;
    int marked = 0;
    int rated = 0;
    {
        const tests::FigureBlock figures(tests::kFigureSuite, u"経年比較 (this year's workbook)"_qs,
                                         u"Seed%1"_qs.arg(GetParam()), compared);
        std::set<int> seen;
        for (unsigned row = kFirstPupilRow; !cell(row, kNameColumn).isEmpty(); ++row) {
            const int number = cell(row, kNumberColumn).toInt();
            const tests::TeacherGradebook::Pupil* pupil = hand.pupil(hand.PupilId(number));
            ASSERT_NE(pupil, nullptr) << "row " << row << " numbered " << number;
            SCOPED_TRACE(testing::Message() << "pupil " << number);
            EXPECT_FALSE(pupil->transferred);
            EXPECT_TRUE(seen.insert(pupil->id).second) << "a second row";
            EXPECT_EQ(cell(row, kGradeColumn), QString::number(grade));
            EXPECT_EQ(cell(row, kNameColumn), pupil->name);
            for (const auto& [column, item] : items) {
                SCOPED_TRACE(item.name.toStdString());
                QString expected;
                if (item.subject != 0 && (item.viewpoint != 0 || (item.name == kRating && graded))) {
                    expected = item.viewpoint != 0
                                   ? hand.Mark(pupil->id, item.subject, item.viewpoint, 0)
                                   : hand.GuideGrade(pupil->id, item.subject, hand.GradedViewpoints(item.subject));
                }
                expected = expected == u"-"_qs ? QString() : expected;
                for (unsigned y = 1; y <= kYearsPerItem; ++y) {
                    EXPECT_EQ(cell(row, column + y - 1), static_cast<int>(y) == grade ? expected : QString())
                        << "subject " << item.subject << ", school year " << y;
                }
                ++compared;
                marked += item.viewpoint != 0 && !expected.isEmpty() ? 1 : 0;
                rated += item.viewpoint == 0 && !expected.isEmpty() ? 1 : 0;
            }
        }
        EXPECT_EQ(seen.size(), hand.activePupils().size()) << "every pupil of the class";
    }
    std::cout << "compared " << compared << " figures of 経年比較 (this year's workbook) on seed " << GetParam() << " ("
              << marked << " marks and " << rated << " grades set)\n";
    EXPECT_GT(marked, 0) << "marks to compare";
}

INSTANTIATE_TEST_SUITE_P(Seeds, YearComparisonWorkbookSeedsTest, ::testing::ValuesIn(workbookSeeds()),
                         [](const ::testing::TestParamInfo<quint64>& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace totals::workbookseeds
