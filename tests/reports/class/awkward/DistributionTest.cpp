// 得点分布表 of the awkward class in each of its variants: by unit, by viewpoint and overall, for every term and the
// year, every pupil's place (the 5 % band of the rate, stacked from the bottom), colour and the legend's counts
// worked out a second time from the class's tables, on the screen, in the CSV, the workbook and on paper.

#include "app/CMainFrame.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/Dialog.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportCell.h"
#include "reports/book/CReportPage.h"
#include "reports/class/screens/CClsRepDistribution.h"
#include "reports/class/screens/DistributionScreenIds.h"
#include "tests/reports/class/awkward/AwkwardFrame.h"
#include "tests/support/TermResultsByHand.h"

#include <QComboBox>

namespace tests::awkward {
namespace {

using namespace reports::classscreens;
const QString kDistributionReport = u"得点分布表"_qs;
constexpr int kBottomRow = 32;
const unsigned kMarkColours[] = {0x0000FF, 0x008000, 0x8B0000, 0x802EAB, 0x2A4ABD};

// A pupil on the chart.
struct Placed {
    int id;
    QString name;
    double rate;
    double score;
    QString mark;
};

class DistributionTest : public AwkwardFrameTest {
protected:
    void SetUp() override {
        AwkwardFrameTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        byHand = std::make_unique<TermResultsByHand>(archive);
        names.clear();
        for (const TalliesByHand::Pupil& p : hand->roster()) {
            names[p.id] = p.name;
        }
    }
    reports::classscreens::CClsRepDistribution* open(int subject) {
        chooseSubjectAndTerm(subject, 0);
        classcontext::ScreenSettingValues& v = context().screen().values;
        v.SetNumber(classcontext::kRowDistributionPeriod, 1);
        v.SetNumber(classcontext::kRowDistributionMode, 0);
        v.SetNumber(classcontext::kRowDistributionViewpoint, 0);
        auto* screen =
            dynamic_cast<reports::classscreens::CClsRepDistribution*>(openClassReport(distribution::kPageButton));
        if (!screen) {
            return nullptr;
        }
        // The chart's list holds the subjects of the textbooks' tests only: the subject is chosen by its name.
        auto* list = screen->itemAs<QComboBox>(distribution::kSubjectCombo);
        for (int i = 0; list && i < list->count(); ++i) {
            if (list->itemText(i) == hand->subjectName(subject) && list->currentIndex() != i) {
                choose(*screen, distribution::kSubjectCombo, i);
            }
        }
        return screen;
    }
    QString markOfSubject(int term, int subject, int rate) const {
        const auto t = hand->subjectThresholds(subject, term);
        if (!t) {
            return u"-"_qs;
        }
        if (rate >= (*t)[0]) {
            return u"A"_qs;
        }
        if (rate >= (*t)[1]) {
            return u"B"_qs;
        }
        if (hand->levels() != 5 || rate >= (*t)[2]) {
            return u"C"_qs;
        }
        return rate >= (*t)[3] ? u"D"_qs : u"E"_qs;
    }
    std::vector<Placed> byUnit(const QString& unit) const {
        std::vector<Placed> placed;
        for (const TalliesByHand::Pupil& p : hand->activePupils()) {
            // A pupil with a score of the unit stands at the unit's own rate, marked by the unit's thresholds,
            // whatever its weight.
            const auto r = hand->unitResult(p.id, unit);
            if (!r || r->score < 0) {
                continue;
            }
            // The unit's own points, unweighted as its rate is: a unit weighted 0 orders its pupils too.
            int points = 0;
            for (const TalliesByHand::Allotment& a : hand->unit(unit)->allotments) {
                const auto e = hand->entry(p.id, unit, a.viewpoint);
                if (e && a.viewpoint != kKanjiCode && a.viewpoint != kWordsCode) {
                    points += e->points;
                }
            }
            placed.push_back({p.id, p.name, static_cast<double>(r->percent()), static_cast<double>(points),
                              QString(QChar(u'A' + r->level))});
        }
        return placed;
    }
    std::vector<Placed> byViewpoint(int subject, int viewpoint, int term) const {
        std::vector<Placed> placed;
        for (const TalliesByHand::Pupil& p : hand->activePupils()) {
            const auto r = byHand->Result(p.id, subject, viewpoint, term);
            if (r && r->rate >= 0) {
                placed.push_back({p.id, p.name, static_cast<double>(r->rate), static_cast<double>(r->score), r->mark});
            }
        }
        return placed;
    }
    std::vector<Placed> overall(int subject, int term) const {
        std::vector<Placed> placed;
        for (const TalliesByHand::Pupil& p : hand->activePupils()) {
            int score = 0;
            int full = 0;
            bool found = false;
            for (const auto& [code, name] : hand->kindViewpoints(subject)) {
                if (code == 105) {
                    continue;
                }
                const auto r = byHand->Result(p.id, subject, code, term);
                if (r && r->score >= 0) {
                    score += r->score;
                    found = true;
                }
                if (r && r->fullMarks >= 0) {
                    full += r->fullMarks;
                }
            }
            // Without full marks there is nothing to rate: the pupil stands nowhere.
            if (!found || full == 0) {
                continue;
            }
            const int rate = score * 100 / full;
            placed.push_back({p.id, p.name, static_cast<double>(rate), static_cast<double>(score),
                              markOfSubject(term, subject, rate)});
        }
        return placed;
    }
    // Compares the chart's names, their colours and the legend with the pupils placed by hand.
    void expectChart(const reports::CReportPage* page, const Table& table, std::vector<Placed> placed,
                     const QString& output, const QString& where) {
        // Each pupil stands in the band of his rate: up to 5 % the first, each next 5 % the next, over 95 % the
        // last. Within a band the lowest stands at the bottom, by points where absences count 0 (the band's pupils
        // missed different full marks), else by rate; among equals the larger 児童管理番号 lower.
        const auto bandOf = [](const Placed& p) {
            const int v = static_cast<int>(p.rate);
            return v <= 5 ? 1 : std::min(20, (v + 4) / 5);
        };
        std::stable_sort(placed.begin(), placed.end(), [&](const Placed& a, const Placed& b) {
            if (bandOf(a) != bandOf(b)) {
                return bandOf(a) < bandOf(b);
            }
            const double va = hand->absentAsZero() ? a.score : a.rate;
            const double vb = hand->absentAsZero() ? b.score : b.rate;
            return va != vb ? va < vb : a.id > b.id;
        });
        std::map<std::pair<int, int>, const Placed*> cells;
        int band = 0;
        int row = kBottomRow;
        std::array<int, 5> counts{};
        const QString letters = u"ABCDE"_qs;
        for (const Placed& p : placed) {
            if (bandOf(p) != band) {
                band = bandOf(p);
                row = kBottomRow;
            }
            const qsizetype level = letters.indexOf(p.mark);
            if (p.mark.size() == 1 && level >= 0) {
                ++counts[static_cast<size_t>(level)];
            }
            if (row > 2) {
                cells[{band, row}] = &p;
                --row;
            }
        }
        for (int r = 3; r <= kBottomRow; ++r) {
            QStringList expected;
            QStringList shown;
            for (int c = 1; c <= 20; ++c) {
                const auto found = cells.find({c, r});
                expected << (found != cells.end() ? found->second->name : QString());
                shown << (static_cast<size_t>(r) < table.size() ? table[static_cast<size_t>(r)].value(c) : QString());
                if (page && found != cells.end()) {
                    const reports::CReportCell* cell = page->cellAt(c, r);
                    const qsizetype level = letters.indexOf(found->second->mark);
                    const unsigned colour =
                        level >= 0 && found->second->mark.size() == 1 ? kMarkColours[level] : static_cast<unsigned>(-1);
                    CountFigures(kDistributionReport, u"screen colour"_qs, 1,
                                 cell && cell->textColour == colour ? 0 : 1);
                    EXPECT_TRUE(cell && cell->textColour == colour)
                        << where.toStdString() << " " << found->second->name.toStdString() << " mark "
                        << found->second->mark.toStdString();
                }
            }
            ExpectRow(kDistributionReport, output, expected, shown, where + u" row "_qs + QString::number(r));
        }
        QStringList legend;
        QStringList shownLegend;
        for (int k = 0; k < hand->levels(); ++k) {
            legend << u"%1:%2人"_qs.arg(hand->mark(k)).arg(counts[static_cast<size_t>(k)]);
            // The legend floats at the right; the CSV writes floating cells from the first column.
            const int column = output == u"CSV" ? k : 21 - hand->levels() + k;
            shownLegend << (table.size() > 1 ? table[1].value(column) : QString());
        }
        ExpectRow(kDistributionReport, output, legend, shownLegend, where + u" legend"_qs);
    }
    void expectScreen(reports::classscreens::CClsRepDistribution& screen, const std::vector<Placed>& placed,
                      const QString& where) {
        const reports::CReportPage* page = screen.definition()->book()->pageAt(0);
        ASSERT_NE(page, nullptr);
        expectChart(page, PageTable(*page), placed, u"screen"_qs, where);
    }
    QString unitCodeOf(int subject, const QString& name) const {
        for (const int term : hand->termCodes()) {
            for (const TalliesByHand::Unit* u : hand->units(subject, term)) {
                if (u->name == name) {
                    return u->code;
                }
            }
        }
        return {};
    }

    std::unique_ptr<TermResultsByHand> byHand;
    std::map<int, QString> names;
};

// Every unit of the year, every viewpoint and the subject overall in every term and the year, for 国語 and 算数.
TEST_P(DistributionTest, EveryPupilStandsInTheBandOfTheRateByTheTallyRules) {
    for (const int subject : {10, 30}) {
        auto* screen = open(subject);
        ASSERT_NE(screen, nullptr);
        // By unit, over the year.
        click(*screen, distribution::kYearRadio);
        click(*screen, distribution::kUnitRadio);
        auto* units = screen->itemAs<QComboBox>(distribution::kUnitCombo);
        for (int i = 0; i < units->count(); ++i) {
            choose(*screen, distribution::kUnitCombo, i);
            const QString code = unitCodeOf(subject, units->itemText(i));
            ASSERT_FALSE(code.isEmpty()) << units->itemText(i).toStdString();
            expectScreen(*screen, byUnit(code), hand->subjectName(subject) + u' ' + units->itemText(i));
        }
        // By viewpoint and overall, in every term and the year.
        auto* viewpoints = screen->itemAs<QComboBox>(distribution::kViewpointCombo);
        for (int t = 0; t <= static_cast<int>(hand->termCodes().size()); ++t) {
            const bool year = t == static_cast<int>(hand->termCodes().size());
            const int term = year ? 0 : hand->termCodes()[static_cast<size_t>(t)];
            if (year) {
                click(*screen, distribution::kYearRadio);
            } else {
                choose(*screen, distribution::kTermCombo, t);
            }
            const QString period = year ? u"年間"_qs : hand->termName(term);
            for (int i = 0; i < viewpoints->count(); ++i) {
                choose(*screen, distribution::kViewpointCombo, i);
                int code = -1;
                for (const auto& [c, name] : hand->viewpoints(subject)) {
                    code = name == viewpoints->itemText(i) ? c : code;
                }
                ASSERT_GE(code, 0) << viewpoints->itemText(i).toStdString();
                expectScreen(*screen, byViewpoint(subject, code, term),
                             hand->subjectName(subject) + u' ' + period + u' ' + viewpoints->itemText(i));
            }
            click(*screen, distribution::kOverallRadio);
            expectScreen(*screen, overall(subject, term), hand->subjectName(subject) + u' ' + period + u" 総合"_qs);
        }
    }
}

// 算数's first unit, as the CSV, the workbook and the paper hold it.
TEST_P(DistributionTest, TheCsvTheWorkbookAndThePaperHoldTheSameChart) {
    auto* screen = open(30);
    ASSERT_NE(screen, nullptr);
    click(*screen, distribution::kUnitRadio);
    choose(*screen, distribution::kUnitCombo, 0);
    auto* units = screen->itemAs<QComboBox>(distribution::kUnitCombo);
    const QString code = unitCodeOf(30, units->itemText(0));
    const std::vector<Placed> placed = byUnit(code);
    const QString name = u"distribution_%1"_qs.arg(GetParam().name);
    const QString unit = units->itemText(0);
    // The CSV and the workbook read back by one run of Python.
    exportCsvThen(*screen, distribution::kCsvButton, name,
                  [=, this](const Table& rows) { expectChart(nullptr, rows, placed, u"CSV"_qs, unit); });
    exportWorkbookThen(*screen, distribution::kExcelButton, name,
                       [=, this](const Table& rows) { expectChart(nullptr, rows, placed, u"workbook"_qs, unit); });
    readBack();
    const std::vector<PrintedSheet> sheets = printPreview(*screen, distribution::kPrintButton, name);
    ASSERT_EQ(sheets.size(), 1u);
    // Each line of the sheet as one text: the names of a row of the chart stand in it from the left.
    QStringList lines;
    for (const QStringList& line : PrintedLines(sheets.front())) {
        lines << Squeezed(line.join(QString()));
    }
    for (const Placed& p : placed) {
        // The whole name: a name wider than its band shrinks, it is never cut.
        const QString whole = Squeezed(p.name);
        const bool there =
            std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(whole); });
        CountFigures(kDistributionReport, u"PDF"_qs, 1, there ? 0 : 1);
        EXPECT_TRUE(there) << whole.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Awkward, DistributionTest, testing::ValuesIn(kVariants), VariantName);
INSTANTIATE_TEST_SUITE_P(Generated, DistributionTest, testing::ValuesIn(SeedVariants()), VariantName);

}  // namespace
}  // namespace tests::awkward
