// 児童成績一覧表 of the awkward class in each of its variants: every pupil's cell of every subject, viewpoint and
// period, the 評定 of each subject and the 評定集計 worked out a second time from the class's tables by the tally
// rules, on the screen in every period, in the CSV, the workbook and on the printed paper.

#include "app/CMainFrame.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/Dialog.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/class/definitions/CReportClsScore.h"
#include "reports/class/screens/CClsRepScore.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "tests/reports/class/awkward/AwkwardFrame.h"
#include "tests/reports/class/awkward/HandSheets.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TermResultsByHand.h"

#include <QComboBox>

#include <cmath>

namespace tests::awkward {
namespace {

using namespace reports::classscreens;
const QString kScoreReport = u"児童成績一覧表"_qs;
constexpr int kGradeColumn = 999;

// The 評定 of the guidance record: the grade levels in use and their minimums (指導要録評価段階), the grades set by
// hand (指導要録評定).
struct GuideGrades {
    explicit GuideGrades(const QString& archive, int classLevels) {
        std::map<int, bool> chosen;
        for (const ClassTableRow& row : ReadClassTable(archive, u"指導要録評価段階"_qs)) {
            const int levels = row.value(u"評価段階"_qs).toInt();
            minimums.try_emplace(levels, std::array<double, 4>{row.value(u"評定2最小値"_qs).toDouble(),
                                                               row.value(u"評定3最小値"_qs).toDouble(),
                                                               row.value(u"評定4最小値"_qs).toDouble(),
                                                               row.value(u"評定5最小値"_qs).toDouble()});
            chosen.try_emplace(levels, row.value(u"選択フラグ"_qs) == u"1");
        }
        const auto selected = std::find_if(chosen.begin(), chosen.end(), [](const auto& c) { return c.second; });
        levels = selected != chosen.end() ? selected->first : classLevels;
        for (const ClassTableRow& row : ReadClassTable(archive, u"指導要録評定"_qs)) {
            stored[{row.value(u"児童管理番号"_qs).toInt(), row.value(u"教科コード"_qs).toInt(),
                    row.value(u"期コード"_qs).toInt()}] = row.value(u"評定"_qs).toInt();
        }
    }
    // The grade of the mean points, the levels in use, the class's own levels.
    int FromPoints(const std::vector<int>& points, int classLevels) const {
        if (points.empty()) {
            return -1;
        }
        double sum = 0;
        for (const int p : points) {
            sum += p;
        }
        const double average = sum * levels / classLevels / static_cast<double>(points.size());
        const auto found = minimums.find(levels);
        const std::array<double, 4> m = found != minimums.end() ? found->second : std::array<double, 4>{};
        const int top = levels == 5 ? 5 : 3;
        int grade = 1;
        while (grade < top && average >= m[static_cast<size_t>(grade - 1)]) {
            ++grade;
        }
        return grade;
    }
    int levels = 3;
    std::map<int, std::array<double, 4>> minimums;
    std::map<std::tuple<int, int, int>, int> stored;  // pupil, subject, 期コード
};

class ScoreListTest : public AwkwardFrameTest {
protected:
    void SetUp() override {
        AwkwardFrameTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        guide = std::make_unique<GuideGrades>(archive, hand->levels());
        byHand = std::make_unique<TermResultsByHand>(archive);
    }
    reports::classscreens::CClsRepScore* open(bool marks, bool across, int order = 0) {
        // The list reads its options when it opens: a list still open is left first.
        OpenMenuScreen(*frame, app::kClassReportPage);
        classcontext::ScreenSettingValues& v = context().screen().values;
        v.SetNumber(classcontext::kRowScoreShowMarks, marks ? 1 : 0);
        v.SetNumber(classcontext::kRowScorePupilOrder, order);
        v.SetFlag(classcontext::kRowScoreViewpointsOnTop, across);
        v.SetFlag(classcontext::kRowScoreGradeTally, true);
        chooseSubjectAndTerm(10, 0);
        return dynamic_cast<reports::classscreens::CClsRepScore*>(openScoreList());
    }
    // The period codes of the list in order: the terms, then the year.
    std::vector<int> periods() const {
        std::vector<int> codes = hand->termCodes();
        codes.push_back(0);
        return codes;
    }
    int viewpointCode(int subject, const QString& name) const {
        for (const auto& [code, n] : byHand->Viewpoints(subject)) {
            if (n == name) {
                return code;
            }
        }
        return -1;
    }
    int subjectCode(const QString& name) const {
        for (const ClassTableRow& row : ReadClassTable(archive, u"教科種類"_qs)) {
            if (row.value(u"教科名"_qs) == name) {
                return row.value(u"教科コード"_qs).toInt();
            }
        }
        return -1;
    }
    // The cell of a pupil's subject, viewpoint and period by the tally rules.
    QString cell(int pupil, int subject, int period, int viewpoint, const QString& name, bool marks) const {
        if (name == u"関意態" || name == u"態度") {
            if (period == 0) {
                // The year's attitude mark, as the term-end results hold it.
                const QString mark = byHand->Mark(pupil, subject, viewpoint, 0);
                const QString letters = u"ABCDE"_qs;
                return mark == u"-" ? QString() : hand->mark(static_cast<int>(letters.indexOf(mark)));
            }
            const auto term = hand->termResult(pupil, subject, period);
            const auto a = hand->attitude(pupil, subject, period);
            if (!term || !a || a->level < 0) {
                return {};
            }
            return marks ? hand->mark(a->level)
                         : (a->count > 0 ? QString::number(a->numericSum / a->count) : QString());
        }
        if ((viewpoint == 151 || viewpoint == 152) && hand->merged()) {
            return {};
        }
        const auto r = hand->viewpointResult(pupil, subject, period, viewpoint);
        if (!r || r->score < 0) {
            return {};
        }
        return marks ? hand->mark(r->level) : QString::number(static_cast<int>(r->rate));
    }
    // The 評定 of the subject in the period (its position in the list), -1 none.
    int grade(int pupil, int subject, int position, const std::vector<int>& viewpoints) const {
        const std::vector<int> codes = periods();
        const int period = codes[static_cast<size_t>(position)];
        int storedCode = period;
        if (period != 0 && hand->terms() == 2) {
            storedCode = period;  // 前期 4, 後期 5
        }
        if (const auto s = guide->stored.find({pupil, subject, storedCode}); s != guide->stored.end()) {
            return s->second;
        }
        const int c = hand->levels();
        std::vector<int> points;
        for (const int v : viewpoints) {
            if (v > 1000 || (hand->merged() ? (v == 151 || v == 152) : v == 105)) {
                continue;
            }
            const auto r = hand->viewpointResult(pupil, subject, period, v);
            if (r && r->level >= 0) {
                points.push_back(c - r->level);
            }
        }
        if (const auto a = hand->attitude(pupil, subject, 0); a && a->level >= 0 && hand->yearResult(pupil, subject)) {
            points.push_back(c - a->level);
        }
        return guide->FromPoints(points, c);
    }

    // The list across the page: the subjects' columns found by their headings, each pupil's rows of the chosen
    // period (every period with the year chosen), the tally after the subjects.
    void expectAcross(const Table& table, int position, bool marks, const QString& output, const QString& where) {
        ASSERT_GT(table.size(), 4u) << where.toStdString();
        struct Column {
            int subject;
            int viewpoint;
            QString name;
        };
        std::vector<Column> columns;
        int tallyColumn = -1;
        QString subjectName;
        const QStringList& subjects = table[2];
        const QStringList& names = table[3];
        for (int c = 2; c < names.size(); ++c) {
            if (!subjects.value(c).isEmpty()) {
                subjectName = subjects.value(c);
            }
            if (names.value(c).isEmpty()) {
                continue;
            }
            if (subjectName == u"評定集計"_qs) {
                tallyColumn = tallyColumn < 0 ? c : tallyColumn;
                continue;
            }
            const int subject = subjectCode(subjectName);
            const int viewpoint = names[c] == u"評定"_qs ? kGradeColumn
                                  : names[c] == u"関意態"_qs || names[c] == u"態度"_qs
                                      ? byHand->AttitudeViewpoint(subject)
                                      : viewpointCode(subject, names[c]);
            EXPECT_GE(viewpoint, 0) << where.toStdString() << ": " << names[c].toStdString();
            columns.push_back({subject, viewpoint, names[c]});
        }
        ASSERT_FALSE(columns.empty()) << where.toStdString();
        // Every subject with 期末教科評価 in the class's grade is there with its viewpoints, 言語 by the setting.
        for (const int subject : hand->subjects()) {
            if (subject == 15 || subject == 35) {
                continue;
            }
            for (const auto& [code, name] : hand->viewpoints(subject)) {
                const bool laidOut = !(hand->merged() && (code == 151 || code == 152));
                bool setting = false;
                for (const int t : periods()) {
                    setting = setting || hand->viewpointThresholds(subject, t, code).has_value();
                }
                const bool present = std::any_of(columns.begin(), columns.end(), [&](const Column& c) {
                    return c.subject == subject && c.viewpoint == code;
                });
                if (setting && std::any_of(columns.begin(), columns.end(),
                                           [&](const Column& c) { return c.subject == subject; })) {
                    EXPECT_EQ(present, laidOut)
                        << where.toStdString() << ": " << hand->subjectName(subject).toStdString() << " "
                        << name.toStdString();
                }
            }
        }
        const std::vector<int> codes = periods();
        const bool year = position == static_cast<int>(codes.size()) - 1;
        const std::vector<TalliesByHand::Pupil> pupils = hand->activePupils();
        int row = 4;
        for (const TalliesByHand::Pupil& p : pupils) {
            EXPECT_EQ(table[static_cast<size_t>(row)].value(0), QString::number(p.number)) << where.toStdString();
            EXPECT_EQ(table[static_cast<size_t>(row)].value(1), p.name) << where.toStdString();
            std::vector<int> counts(static_cast<size_t>(guide->levels), 0);
            for (int i = 0; i < static_cast<int>(codes.size()); ++i) {
                if (!year && i != position) {
                    continue;
                }
                QStringList expected;
                QStringList shown;
                for (size_t c = 0; c < columns.size(); ++c) {
                    const Column& column = columns[c];
                    std::vector<int> subjectViewpoints;
                    for (const Column& other : columns) {
                        if (other.subject == column.subject) {
                            subjectViewpoints.push_back(other.viewpoint);
                        }
                    }
                    QString text;
                    if (column.viewpoint == kGradeColumn) {
                        const int g = hand->grade() <= 2 ? -1 : grade(p.id, column.subject, i, subjectViewpoints);
                        text = g >= 0 ? QString::number(g) : QString();
                    } else {
                        text = cell(p.id, column.subject, codes[static_cast<size_t>(i)], column.viewpoint, column.name,
                                    marks);
                    }
                    expected << text;
                    shown << table[static_cast<size_t>(row)].value(2 + static_cast<int>(c));
                }
                ExpectRow(kScoreReport, output, expected, shown,
                          where + u" "_qs + p.name + u" "_qs + QString::number(codes[static_cast<size_t>(i)]));
                ++row;
            }
            // The tally of the chosen period's grades, highest first, empty without any grade.
            QString lastSubject;
            for (const Column& column : columns) {
                if (column.viewpoint != kGradeColumn) {
                    continue;
                }
                std::vector<int> subjectViewpoints;
                for (const Column& other : columns) {
                    if (other.subject == column.subject) {
                        subjectViewpoints.push_back(other.viewpoint);
                    }
                }
                const int g = grade(p.id, column.subject, position, subjectViewpoints);
                if (g >= 1 && g <= guide->levels) {
                    ++counts[static_cast<size_t>(guide->levels - g)];
                }
            }
            if (tallyColumn >= 0 && hand->grade() > 2) {
                const bool any = std::any_of(counts.begin(), counts.end(), [](int n) { return n > 0; });
                QStringList expected;
                for (const int n : counts) {
                    expected << (any ? QString::number(n) : QString());
                }
                const int first = row - (year ? static_cast<int>(codes.size()) : 1);
                ExpectRow(kScoreReport, output, expected,
                          table[static_cast<size_t>(first)].mid(tallyColumn, guide->levels),
                          where + u" "_qs + p.name + u" 評定集計"_qs);
            }
        }
    }

    std::unique_ptr<GuideGrades> guide;
    std::unique_ptr<TermResultsByHand> byHand;
};

// Numbers, then marks, in every period of the list.
TEST_P(ScoreListTest, EveryCellOfEveryPeriodFollowsTheTallyRules) {
    for (const bool marks : {false, true}) {
        auto* screen = open(marks, true);
        ASSERT_NE(screen, nullptr);
        auto* periodList = screen->itemAs<QComboBox>(scorelist::kPeriodCombo);
        ASSERT_EQ(periodList->count(), static_cast<int>(periods().size()));
        for (int i = 0; i < periodList->count(); ++i) {
            choose(*screen, scorelist::kPeriodCombo, i);
            expectAcross(PageTable(*screen->definition()->book()->pageAt(0)), i, marks, u"screen"_qs,
                         periodList->itemText(i) + (marks ? u" marks"_qs : u" numbers"_qs));
        }
        choose(*screen, scorelist::kPeriodCombo, 0);
    }
}

// The first term and the year in the CSV, the workbook and on paper.
TEST_P(ScoreListTest, TheCsvTheWorkbookAndThePaperHoldTheSameCells) {
    auto* screen = open(true, true);
    ASSERT_NE(screen, nullptr);
    const int year = static_cast<int>(periods().size()) - 1;
    for (const int position : {0, year}) {
        choose(*screen, scorelist::kPeriodCombo, position);
        const QString name = u"score_%1_%2"_qs.arg(GetParam().name).arg(position);
        const QString where = position == year ? u"年間"_qs : hand->termName(hand->termCodes().front());
        expectAcross(exportCsv(*screen, scorelist::kCsv, name), position, true, u"CSV"_qs, where);
        expectAcross(exportWorkbook(*screen, scorelist::kWorkbook, name), position, true, u"workbook"_qs, where);
        // On paper every pupil's line reads the screen's cells.
        const Table table = PageTable(*screen->definition()->book()->pageAt(0));
        const std::vector<PrintedSheet> sheets = printPreview(*screen, scorelist::kPreview, name);
        for (size_t r = 4; r < table.size(); ++r) {
            if (table[r].value(1).isEmpty()) {
                continue;
            }
            const QStringList head = PrintedWords({table[r].value(0), table[r].value(1)});
            ExpectRow(kScoreReport, u"PDF"_qs, head + PrintedWords(table[r].mid(2)), PrintedRow(sheets, head),
                      where + u" "_qs + table[r].value(1));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Awkward, ScoreListTest, testing::ValuesIn(kVariants), VariantName);

}  // namespace
}  // namespace tests::awkward
