// 観点別単元別一覧表 prints a pupil's terms side by side and the year beside them. On classes with a pupil who joined
// in the second term, a pupil whose whole second term of 算数 is blank and one absent from it, in two and three terms
// with 欠席の扱い off and on, every row of every pupil's page reads the second computation's figures, and the year
// totals what its terms show: 総配点 the sum of the terms' 配点 shown, 観点総合計 the sum of their 観点合計, the rate
// cut from those sums. A term shown empty adds nothing to the year.

#include "app/CMainFrame.h"
#include "app/FrameResources.h"
#include "app/PrintPreviewPanel.h"
#include "classcontext/CClassContext.h"
#include "common/HundredthsText.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Dialog.h"
#include "program/ProgramScreens.h"
#include "records/views/CViewIndScoreStats.h"
#include "records/views/ScoreStatsIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/CExReport.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/records/views/PageCells.h"
#include "tests/support/FigureTable.h"
#include "tests/support/FullClass.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TeacherGradebook.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <optional>

// A namespace of its own: the test programs are built in batches of sources.
namespace tests::yeartotals {
namespace {

using namespace records::views;

constexpr int kMaths = 30;
constexpr int kJoined = 2;      // 得点入力順 of the pupil who joined in the second term
constexpr int kBlankTerm = 3;   // of the pupil whose second term of 算数 is not entered
constexpr int kAbsentTerm = 4;  // of the pupil absent from every 算数 unit of the second term

struct YearCase {
    const char* name;
    int termDivision;
    bool absentCountsAsZero;
};

void PrintTo(const YearCase& c, std::ostream* out) {
    *out << c.name;
}

const YearCase kYearCases[] = {
    {"ThreeTermsAbsenceLeftOut", 3, false},
    {"ThreeTermsAbsenceAsZero", 3, true},
    {"TwoTermsAbsenceLeftOut", 2, false},
    {"TwoTermsAbsenceAsZero", 2, true},
};

// A weighted figure as printed (exact, its decimals when it has any) in hundredths; none for an empty cell.
std::optional<long long> hundredths(const QString& text) {
    static const QRegularExpression kFigure(u"^(\\d+)(?:\\.(\\d{1,2}))?$"_qs);
    const QRegularExpressionMatch m = kFigure.match(text.trimmed());
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const QString decimals = m.captured(2).leftJustified(2, u'0');
    return m.captured(1).toLongLong() * 100 + decimals.toLongLong();
}

// The four cells of a summary group: points, full marks, rate, mark.
struct Group {
    QString points, fullMarks, rate, mark;
    bool empty() const { return points.isEmpty() && fullMarks.isEmpty() && rate.isEmpty() && mark.isEmpty(); }
};

class YearTotalsOfTermsTest : public testing::TestWithParam<YearCase> {
protected:
    static FullClassFolder& folder() {
        static FullClassFolder made;
        made.Use();
        return made;
    }
    void SetUp() override {
        const YearCase& c = GetParam();
        ASSERT_TRUE(folder().ok()) << folder().lastError().toStdString();
        FullClassOptions o;
        o.pupils = 6;
        o.termDivision = c.termDivision;
        o.evaluationLevels = 5;
        o.absentCountsAsZero = c.absentCountsAsZero;
        o.absencePercent = 0;
        o.missingScorePercent = 0;
        o.joined = {{kJoined, UnitPick{kMaths, 1, 0}}};
        o.blankTerms = {{kBlankTerm, {kMaths, 1}}};
        o.absentTerms = {{kAbsentTerm, {kMaths, 1}}};
        static int classes = 0;
        o.className = u"Y"_qs + QString::number(++classes);
        const auto made = folder().MakeClass(o);
        ASSERT_TRUE(made) << folder().lastError().toStdString();
        contents = *made;
        frame = OpenClassForPupilScreens(contents.archive);
        ASSERT_NE(frame, nullptr);
        classcontext::CClassContext& context = frame->ClassContext();
        for (int i = 0; i < classcontext::kSubjectSelections; ++i) {
            context.screen().values.SetSubjectSelected(classcontext::kScoreStatsSelection, i, true);
        }
        context.screen().values.SetNumber(classcontext::kRowScoreStatsDisplay, 0);
        context.screen().values.SetFlag(classcontext::kRowScoreStatsAttitude, false);
    }
    void TearDown() override {
        screen.reset();
        frame.reset();
        ForgetProgramFrameServices();
        app::InstallPrintPreviewFactory({});
        subjectdata::ClearUnitDataCaches();
    }
    CViewIndScoreStats* openList() {
        owner = std::make_unique<platform::ui::Dialog>(scorestats::kTemplate, platform::ui::WindowKind::Screen);
        return OpenScreenInFrame<CViewIndScoreStats>(*frame, scorestats::kTemplate, *owner, screen);
    }

    FullClassContents contents;
    std::unique_ptr<app::CMainFrame> frame;
    std::unique_ptr<platform::ui::Dialog> owner;
    std::unique_ptr<platform::ui::Dialog> screen;
};

TEST_P(YearTotalsOfTermsTest, TheYearTotalsWhatItsTermsShow) {
    const TeacherGradebook hand(contents.archive);
    ASSERT_TRUE(hand.ok());
    const std::vector<int> terms = hand.termCodes();
    CViewIndScoreStats* view = openList();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->report(), nullptr);
    const reports::CReportBook& book = *view->report()->book();

    const auto groupAt = [](const reports::CReportPage& page, int column, int row) {
        return Group{PageCellText(page, column, row).trimmed(), PageCellText(page, column + 1, row).trimmed(),
                     PageCellText(page, column + 2, row).trimmed(), PageCellText(page, column + 3, row).trimmed()};
    };
    // What the hand prints for a figure: the four cells, all empty when there is nothing to rate.
    const auto handGroup = [&](const std::optional<HandRate>& r) {
        if (!r || r->score < 0) {
            return Group{};
        }
        return Group{common::HundredthsText(r->score), common::HundredthsText(r->fullMarks),
                     QString::number(r->percent()), hand.mark(r->level)};
    };

    int compared = 0;
    const FigureBlock figures(kFigureSuite, u"観点別単元別一覧表"_qs, QString::fromLatin1(GetParam().name), compared);
    std::map<int, int> rowsOfPupil;
    for (const TeacherGradebook::Pupil& p : hand.activePupils()) {
        ASSERT_EQ(view->BuildReportPage(p.number - 1), 0);
        const reports::CReportPage* page = book.pageAt(p.number - 1);
        ASSERT_NE(page, nullptr);
        int subject = 0;
        int yearColumn = -1;
        std::vector<int> termColumns;
        for (int row = 0; row <= page->lastUsedRow; ++row) {
            // A block's heading: the subject's name, then the summary groups of its terms and its year.
            for (int c = 0; c <= 2; ++c) {
                for (const int s : hand.subjects()) {
                    // The block's label spaces its name out: 国　語.
                    if (PageCellText(*page, c, row).remove(u'\u3000').trimmed() == hand.subjectName(s)) {
                        subject = s;
                        yearColumn = -1;
                        termColumns.clear();
                    }
                }
            }
            if (const int y = PageColumnOf(*page, row, u"観点総合計"_qs); y >= 0 && yearColumn < 0) {
                yearColumn = y;
                for (int c = 0; c < y; ++c) {
                    if (PageCellText(*page, c, row) == u"観点合計") {
                        termColumns.push_back(c);
                    }
                }
                ASSERT_EQ(termColumns.size(), terms.size()) << "pupil " << p.number << " row " << row;
                continue;
            }
            if (subject == 0 || yearColumn < 0) {
                continue;
            }
            QString name;
            for (int c = 0; c <= 2 && name.isEmpty(); ++c) {
                name = PageCellText(*page, c, row).trimmed();
            }
            std::optional<int> viewpoint;
            if (name == u"合計") {
                viewpoint = 0;
            } else {
                for (const auto& [code, kindName] : hand.Viewpoints(subject)) {
                    if (kindName == name) {
                        viewpoint = code;
                    }
                }
            }
            if (!viewpoint) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "pupil numbered " << p.number << ", "
                                            << hand.subjectName(subject).toStdString() << ", " << name.toStdString());
            ++rowsOfPupil[p.id];

            // Each term and the year read the second computation's figures.
            long long points = 0;
            long long fullMarks = 0;
            bool anyTerm = false;
            for (size_t t = 0; t < terms.size(); ++t) {
                const Group shown = groupAt(*page, termColumns[t], row);
                const Group expected =
                    handGroup(*viewpoint == 0 ? hand.termResult(p.id, subject, terms[t])
                                              : hand.viewpointResult(p.id, subject, terms[t], *viewpoint));
                EXPECT_EQ(shown.points, expected.points) << "term " << terms[t];
                EXPECT_EQ(shown.fullMarks, expected.fullMarks) << "term " << terms[t];
                EXPECT_EQ(shown.rate, expected.rate) << "term " << terms[t];
                EXPECT_EQ(shown.mark, expected.mark) << "term " << terms[t];
                compared += 4;
                if (!shown.empty()) {
                    anyTerm = true;
                    points += hundredths(shown.points).value_or(-1);
                    fullMarks += hundredths(shown.fullMarks).value_or(-1);
                }
            }
            const Group year = groupAt(*page, yearColumn, row);
            const Group expected = handGroup(*viewpoint == 0 ? hand.yearResult(p.id, subject)
                                                             : hand.viewpointResult(p.id, subject, 0, *viewpoint));
            EXPECT_EQ(year.points, expected.points) << "year";
            EXPECT_EQ(year.fullMarks, expected.fullMarks) << "year";
            EXPECT_EQ(year.rate, expected.rate) << "year";
            EXPECT_EQ(year.mark, expected.mark) << "year";
            compared += 4;

            // The year is the sum of what its terms show.
            if (!anyTerm) {
                EXPECT_TRUE(year.empty()) << "a year beside terms shown empty";
                continue;
            }
            EXPECT_EQ(hundredths(year.points), points) << "観点総合計 is not the sum of the terms' 観点合計";
            EXPECT_EQ(hundredths(year.fullMarks), fullMarks) << "総配点 is not the sum of the terms' 配点";
            if (fullMarks > 0) {
                EXPECT_EQ(year.rate, QString::number(points * 100 / fullMarks)) << "総合到達度";
            }
            compared += 3;
        }
    }
    // Every pupil's page holds rows of 算数, the joined pupil's and the blank term's too.
    for (const int entryOrder : {kJoined, kBlankTerm, kAbsentTerm}) {
        EXPECT_GT(rowsOfPupil[contents.pupilIds[static_cast<size_t>(entryOrder - 1)]], 0) << entryOrder;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, YearTotalsOfTermsTest, testing::ValuesIn(kYearCases),
                         [](const testing::TestParamInfo<YearCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tests::yeartotals
