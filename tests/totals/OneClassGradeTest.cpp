// A grade whose only class takes part: its 学年平均 is the class's own figure. On the class list the grade's line
// reads as the class's 年間 line, rate and mark, in every column; on the pupil list the grade's rate of each subject
// and term is the class's, to the one decimal it prints. With 欠席の扱い on, a class's rate is its points over its
// pupils' full marks, and pupils who joined in the last term bring fewer full marks than the others: a mean of the
// pupils' rates would differ.

#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "tests/support/FullClass.h"
#include "tests/totals/GradeClasses.h"
#include "totals/screens/GradeTotalListScreen.h"

#include <gtest/gtest.h>

#include <map>

namespace totals {
namespace {

struct OneClassCase {
    const char* name;
    bool absentCountsAsZero;
    bool joinedInTheLastTerm;
};

class OneClassGrade : public testing::TestWithParam<OneClassCase> {};

// The first row whose cell in the column reads the label; the page's length when none does.
size_t rowLabelled(const std::vector<QStringList>& page, int column, const QString& label) {
    for (size_t r = 0; r < page.size(); ++r) {
        if (page[r].value(column) == label) {
            return r;
        }
    }
    return page.size();
}

TEST_P(OneClassGrade, TheGradeLineIsTheClassLine) {
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok());
    tests::FullClassOptions options;
    options.pupils = 12;
    options.absentCountsAsZero = GetParam().absentCountsAsZero;
    options.absencePercent = 10;
    options.seed += 19;
    if (GetParam().joinedInTheLastTerm) {
        for (int pupil = 1; pupil <= 4; ++pupil) {
            options.joined.push_back({pupil, {30, 2, 0}});
        }
    }
    const auto made = folder.MakeClass(options);
    ASSERT_TRUE(made) << folder.lastError().toStdString();
    ASSERT_TRUE(folder.LinkGradeTotal(made->archive, options.className, {}));
    GradeTotalFrame opened = OpenGradeTotalPage(made->archive);
    ASSERT_NE(opened.settings, nullptr);

    screens::GradeTotalListScreen* screen = OpenGradeTotalList(opened, app::kGradeClassList);
    ASSERT_NE(screen, nullptr);
    const std::vector<QStringList> classes = ShownPage(*screen);
    const size_t year = rowLabelled(classes, 1, u"年間"_qs);
    const size_t grade = rowLabelled(classes, 0, u"学年平均"_qs);
    ASSERT_LT(grade + 1, classes.size());
    ASSERT_LT(year, grade);
    int figures = 0;
    for (qsizetype c = 2; c < classes[year].size(); ++c) {
        figures += classes[year][c] == u"-"_qs ? 0 : 1;
        EXPECT_EQ(classes[grade].value(c), classes[year][c])
            << "column " << c << " " << classes[3].value(c).toStdString() << classes[4].value(c).toStdString();
        EXPECT_EQ(classes[grade + 1].value(c), classes[year + 1][c]) << "mark, column " << c;
    }
    EXPECT_GT(figures, 10);

    // The pupil list's grade line: each subject's rate of each term and the year, cut to a whole, is the class's
    // 学級平均 of the term on the class list (the pupil list rounds to a tenth, half up: it may read one more).
    std::map<QString, qsizetype> averageColumns;  // subject name → its 学級平均 column on the class list
    QString subject;
    for (qsizetype c = 2; c < classes[2].size(); ++c) {
        subject = classes[2][c].isEmpty() ? subject : classes[2][c];
        if (classes[3].value(c) == u"学級平均"_qs) {
            averageColumns[subject] = c;
        }
    }
    screen = OpenGradeTotalList(opened, app::kGradePupilList);
    ASSERT_NE(screen, nullptr);
    const std::vector<QStringList> pupils = ShownPage(*screen);
    ASSERT_GT(pupils.size(), 5u);
    const QStringList periods = {u"1"_qs, u"2"_qs, u"3"_qs, u"年間"_qs};
    int compared = 0;
    for (qsizetype c = 8; c < pupils[3].size(); c += 4) {
        const auto column = averageColumns.find(pupils[3][c]);
        ASSERT_NE(column, averageColumns.end()) << pupils[3][c].toStdString();
        for (int t = 0; t < 4; ++t) {
            const size_t classRow = rowLabelled(classes, 1, periods[t]);
            const QString classFigure = classes[classRow].value(column->second);
            const QString gradeFigure = pupils[5].value(c + t);
            if (classFigure == u"-"_qs) {
                EXPECT_TRUE(gradeFigure.isEmpty()) << pupils[3][c].toStdString() << " " << t;
                continue;
            }
            ++compared;
            EXPECT_GE(gradeFigure.toDouble(), classFigure.toDouble())
                << pupils[3][c].toStdString() << " " << periods[t].toStdString() << ": " << gradeFigure.toStdString();
            EXPECT_LE(gradeFigure.toDouble(), classFigure.toDouble() + 1.0)
                << pupils[3][c].toStdString() << " " << periods[t].toStdString() << ": " << gradeFigure.toStdString();
        }
    }
    EXPECT_GE(compared, 12);
    CloseGradeTotalFrame(opened);
}

INSTANTIATE_TEST_SUITE_P(Settings, OneClassGrade,
                         testing::Values(OneClassCase{"AbsencesAsZero", true, false},
                                         OneClassCase{"AbsencesAsZeroAndLateJoiners", true, true},
                                         OneClassCase{"AbsencesLeftOut", false, false},
                                         OneClassCase{"AbsencesLeftOutAndLateJoiners", false, true}),
                         [](const testing::TestParamInfo<OneClassCase>& info) { return info.param.name; });

}  // namespace
}  // namespace totals
