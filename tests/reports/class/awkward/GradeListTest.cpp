// 成績一覧表 of the awkward class in each of its variants: every pupil's three-step grade of every viewpoint, the two
// counts of each pupil, the counts of each viewpoint and step and the steps' shares worked out a second time from
// the class's tables by the tally rules, for every term and the year, on the screen, in the CSV, the workbook and
// on paper.

#include "app/CMainFrame.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/Dialog.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/class/definitions/CReportClsPointTable.h"
#include "reports/class/screens/CClsRepPointTable.h"
#include "reports/class/screens/GradeListIds.h"
#include "tests/reports/class/awkward/AwkwardFrame.h"

#include <QComboBox>

namespace tests::awkward {
namespace {

using namespace reports::classscreens;
const QString kGradeReport = u"成績一覧表"_qs;
constexpr int kFirstPupilRow = 5;
constexpr int kFormRows = 45;

// A column of the list: a viewpoint of a subject.
struct HandColumn {
    int subject;
    int viewpoint;
    QString name;
    QString subjectName;
    bool usedInGrade;
};

class GradeListTest : public AwkwardFrameTest {
protected:
    reports::classscreens::CClsRepPointTable* open(int markStyle) {
        classcontext::ScreenSettingValues& v = context().screen().values;
        v.SetNumber(classcontext::kRowClassReportPeriod, 1);
        v.SetNumber(gradelist::kRowMarkStyle, markStyle);
        v.SetNumber(gradelist::kRowNameDisplay, 1);
        chooseSubjectAndTerm(10, 0);
        return dynamic_cast<reports::classscreens::CClsRepPointTable*>(openClassReport(app::kGradeListReport));
    }
    // The subjects of 教科種類 by ランク (the review prints aside), each with the viewpoints of 観点種類 by ランク,
    // 漢字, 言葉 and 英語's first three left out, 字 after 言語.
    std::vector<HandColumn> columns() const {
        struct Ranked {
            int rank;
            ClassTableRow row;
        };
        const auto ranked = [&](const QString& table) {
            std::vector<Ranked> rows;
            for (const ClassTableRow& row : ReadClassTable(archive, table)) {
                rows.push_back({row.value(u"ランク"_qs).toInt(), row});
            }
            std::stable_sort(rows.begin(), rows.end(),
                             [](const Ranked& a, const Ranked& b) { return a.rank < b.rank; });
            return rows;
        };
        std::vector<HandColumn> out;
        const std::vector<Ranked> kinds = ranked(u"観点種類"_qs);
        for (const Ranked& s : ranked(u"教科種類"_qs)) {
            const int code = s.row.value(u"教科コード"_qs).toInt();
            if (code == 15 || code == 35) {
                continue;
            }
            const bool used = s.row.value(u"使用区分%1年"_qs.arg(hand->grade())) == u"1";
            for (const Ranked& k : kinds) {
                const int v = k.row.value(u"観点コード"_qs).toInt();
                if (k.row.value(u"教科コード"_qs).toInt() != code || v == 151 || v == 152 || (v >= 501 && v <= 503)) {
                    continue;
                }
                out.push_back({code, v, k.row.value(u"観点名"_qs).left(10), s.row.value(u"教科名"_qs).left(10), used});
                if (v == 105) {
                    out.push_back({code, 111, u"字"_qs, s.row.value(u"教科名"_qs).left(10), used});
                }
            }
        }
        return out;
    }
    // The three-step grade, -1 none.
    int gradeOf(int pupil, const HandColumn& c, int term) const {
        const auto toStep = [](int rate) { return rate >= 80 ? 0 : rate >= 60 ? 1 : 2; };
        const auto r = hand->viewpointResult(pupil, c.subject, term, c.viewpoint);
        if (r && r->score >= 0) {
            return hand->levels() == 3 ? r->level : toStep(r->percent());
        }
        if (c.name == (c.subject == 50 ? u"態度"_qs : u"関意態"_qs)) {
            const auto result =
                term == 0 ? hand->yearResult(pupil, c.subject) : hand->termResult(pupil, c.subject, term);
            const auto a = hand->attitude(pupil, c.subject, term);
            if (result && a && a->level >= 0) {
                // Five steps: a term by the mean of the units' 数値総評価, the year by its attitude rate.
                const int q = term == 0 ? a->rate : (a->count > 0 ? a->numericSum / a->count : 0);
                return hand->levels() == 3 ? a->level : toStep(q);
            }
        }
        return -1;
    }
    // The printed line of the pupil: the number, the name (its pieces joined, as a name's kana may print apart) and
    // the words after them; empty when no line has them.
    static QStringList printedPupil(const std::vector<PrintedSheet>& sheets, const TalliesByHand::Pupil& p) {
        const QString name = QString(p.name).remove(u'　').remove(u' ');
        for (const PrintedSheet& sheet : sheets) {
            for (const QStringList& line : PrintedLines(sheet)) {
                if (line.value(0) != QString::number(p.number)) {
                    continue;
                }
                QString joined;
                qsizetype i = 1;
                while (i < line.size() && joined.size() < name.size()) {
                    joined += line[i++];
                }
                if (joined == name) {
                    return QStringList{line[0], p.name} + line.mid(i);
                }
            }
        }
        return {};
    }
    // Compares the list with the grades by the tally rules.
    void expectList(const Table& table, int term, int markStyle, const QString& output, const QString& where) {
        static const QString kSymbols[3][3] = {
            {u"○"_qs, u"・"_qs, u"×"_qs}, {u"◎"_qs, u"○"_qs, u"△"_qs}, {u"A"_qs, u"B"_qs, u"C"_qs}};
        const std::vector<HandColumn> cols = columns();
        const int v = static_cast<int>(cols.size());
        const int t1 = v + 2;
        const std::vector<TalliesByHand::Pupil>& pupils = hand->roster();
        const int rows = std::max(kFormRows, static_cast<int>(pupils.size()));
        ASSERT_GT(table.size(), static_cast<size_t>(kFirstPupilRow + rows + 2)) << where.toStdString();
        // The headings: the viewpoints' names.
        QStringList names;
        for (const HandColumn& c : cols) {
            names << c.name;
        }
        EXPECT_EQ(table[4].mid(2, v), names) << where.toStdString();
        std::array<std::vector<int>, 3> counts;
        for (auto& c : counts) {
            c.assign(static_cast<size_t>(std::max(v, 1)), 0);
        }
        for (int k = 0; k < rows; ++k) {
            const QStringList& line = table[static_cast<size_t>(kFirstPupilRow + k)];
            QStringList expected;
            int top = 0;
            int bottom = 0;
            const TalliesByHand::Pupil* p =
                k < static_cast<int>(pupils.size()) ? &pupils[static_cast<size_t>(k)] : nullptr;
            for (int j = 0; j < v; ++j) {
                const HandColumn& c = cols[static_cast<size_t>(j)];
                if (!c.usedInGrade) {
                    expected << u"／"_qs;
                    continue;
                }
                const int g = p && !p->transferred ? gradeOf(p->id, c, term) : -1;
                if (g >= 0) {
                    ++counts[static_cast<size_t>(g)][static_cast<size_t>(j)];
                    top += g == 0 ? 1 : 0;
                    bottom += g == 2 ? 1 : 0;
                    expected << kSymbols[markStyle][g];
                } else {
                    expected << QString();
                }
            }
            expected << QString::number(top) << QString::number(bottom);
            const QStringList head = p ? QStringList{QString::number(p->number), p->name} : QStringList{{}, {}};
            EXPECT_EQ(line.mid(0, 2), head) << where.toStdString() << " row " << kFirstPupilRow + k;
            ExpectRow(kGradeReport, output, expected, line.mid(2, v + 2),
                      where + u" "_qs + (p ? p->name : u"row %1"_qs.arg(kFirstPupilRow + k)));
        }
        // The counts of each step per viewpoint, their totals and the shares.
        std::array<int, 3> totals{};
        for (int g = 0; g < 3; ++g) {
            QStringList expected;
            for (const int n : counts[static_cast<size_t>(g)]) {
                expected << QString::number(n);
                totals[static_cast<size_t>(g)] += n;
            }
            expected << QString::number(totals[static_cast<size_t>(g)]);
            ExpectRow(kGradeReport, output, expected,
                      table[static_cast<size_t>(kFirstPupilRow + rows + g)].mid(2, std::max(v, 1) + 1),
                      where + u" 計 "_qs + QString::number(g));
        }
        // The shares: the first two steps' pupils over the class's rounded half up (in whole numbers), the third
        // what they leave of 100, never below 0 (where both went up the second gives its point back).
        const int sum = totals[0] + totals[1] + totals[2];
        std::array<int, 3> shares{};
        if (sum > 0) {
            shares[0] = (200 * totals[0] + sum) / (2 * sum);
            shares[1] = std::min(100 - shares[0], (200 * totals[1] + sum) / (2 * sum));
            shares[2] = 100 - shares[0] - shares[1];
        }
        for (int g = 0; g < 3; ++g) {
            const int share = shares[static_cast<size_t>(g)];
            ExpectRow(kGradeReport, output, {QString::number(share)},
                      {table[static_cast<size_t>(kFirstPupilRow + rows + g)].value(t1 + 1)},
                      where + u" share "_qs + QString::number(g));
            EXPECT_GE(share, 0) << where.toStdString() << ": a share below 0";
        }
    }
    // The list of the period (a term's 期コード, 0 the year) in the CSV, the workbook and on paper; the CSV and the
    // workbook are compared by readBack().
    void expectOutputs(platform::ui::Dialog& screen, int term) {
        if (term == 0) {
            click(screen, gradelist::kYearRadio);
        } else {
            choose(screen, gradelist::kTermList, 0);
        }
        const QString name = u"grades_%1_%2"_qs.arg(GetParam().name).arg(term);
        const QString where = term ? hand->termName(term) : u"年間"_qs;
        exportCsvThen(screen, gradelist::kCsvButton, name,
                      [=, this](const Table& rows) { expectList(rows, term, 1, u"CSV"_qs, where); });
        exportWorkbookThen(screen, gradelist::kWorkbookButton, name,
                           [=, this](const Table& rows) { expectList(rows, term, 1, u"workbook"_qs, where); });
        auto* list = dynamic_cast<reports::classscreens::CClsRepPointTable*>(&screen);
        ASSERT_NE(list, nullptr);
        const Table table = PageTable(*list->definition()->book()->pageAt(0));
        const std::vector<PrintedSheet> sheets = printPreview(screen, gradelist::kPreviewButton, name);
        for (const TalliesByHand::Pupil& p : hand->roster()) {
            const auto row = std::find_if(table.begin(), table.end(), [&](const QStringList& r) {
                return r.value(0) == QString::number(p.number) && r.value(1) == p.name;
            });
            ASSERT_NE(row, table.end());
            ExpectRow(kGradeReport, u"PDF"_qs,
                      QStringList{QString::number(p.number), p.name} + PrintedWords(row->mid(2)),
                      printedPupil(sheets, p), where + u" "_qs + p.name);
        }
    }
};

TEST_P(GradeListTest, EveryGradeOfEveryTermAndTheYearFollowsTheTallyRules) {
    auto* screen = open(0);
    ASSERT_NE(screen, nullptr);
    for (const int style : {0, 1, 2}) {
        // The screen stays open: the radio buttons switch the marks.
        click(*screen, style == 0   ? gradelist::kCircleDotRadio
                       : style == 1 ? gradelist::kDoubleRadio
                                    : gradelist::kLettersRadio);
        const std::vector<int> terms = hand->termCodes();
        for (size_t t = 0; t < terms.size(); ++t) {
            choose(*screen, gradelist::kTermList, static_cast<int>(t));
            expectList(PageTable(*screen->definition()->book()->pageAt(0)), terms[t], style, u"screen"_qs,
                       hand->termName(terms[t]) + u" style "_qs + QString::number(style));
        }
        click(*screen, gradelist::kYearRadio);
        expectList(PageTable(*screen->definition()->book()->pageAt(0)), 0, style, u"screen"_qs,
                   u"年間 style "_qs + QString::number(style));
        click(*screen, gradelist::kTermRadio);
    }
}

// The first term and the year in the CSV, the workbook and on paper; the four files read back by one run of the
// office program and one of Python.
TEST_P(GradeListTest, TheCsvTheWorkbookAndThePaperHoldTheSameGradesOfTheFirstTermAndTheYear) {
    auto* screen = open(1);
    ASSERT_NE(screen, nullptr);
    expectOutputs(*screen, hand->termCodes().front());
    expectOutputs(*screen, 0);
    readBack();
}

INSTANTIATE_TEST_SUITE_P(Awkward, GradeListTest, testing::ValuesIn(kVariants), VariantName);
INSTANTIATE_TEST_SUITE_P(Generated, GradeListTest, testing::ValuesIn(SeedVariants()), VariantName);

}  // namespace
}  // namespace tests::awkward
