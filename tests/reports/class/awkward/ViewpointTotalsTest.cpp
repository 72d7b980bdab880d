// 観点別得点集計表 of the awkward class in each of its variants, every figure worked out a second time from the
// class's tables by the tally rules (TalliesByHand.h), for every subject, every term and the year, on the screen, in
// the CSV, in the workbook and on the printed paper.

#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/Dialog.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/class/definitions/CReportClsPoint.h"
#include "reports/class/screens/CClsRepPoint.h"
#include "reports/class/screens/ClsRepPointIds.h"
#include "tests/reports/class/awkward/TallyLayouts.h"

#include <QComboBox>

#include <vector>

namespace tests::awkward {
namespace {

using namespace reports::classscreens;
const QString kPointReport = u"観点別得点集計表"_qs;

class ViewpointTotalsTest : public AwkwardFrameTest {
protected:
    // The options the screen opens with.
    void keepOptions(const PointOptions& o, bool pupilsDown) {
        classcontext::ClassScreenSettings& s = context().screen();
        s.values.SetNumber(classcontext::kRowClassReportPeriod, 1);
        s.values.SetFlag(classcontext::kRowPointAttitude, o.attitude);
        s.values.SetNumber(classcontext::kRowPointScoreDisplay, o.display);
        s.values.SetNumber(classcontext::kRowPointOrder, o.order);
        s.values.SetFlag(classcontext::kRowPointUnitScores, o.units);
        s.values.SetFlag(classcontext::kRowPointTotals, o.totals);
        s.values.SetFlag(classcontext::kRowPointRates, o.rates);
        s.values.SetFlag(classcontext::kRowPointMarks, o.marks);
        s.values.SetFlag(classcontext::kRowPointViewpointsOnTop, pupilsDown);
    }
    CClsRepPoint* open(const PointOptions& o, bool pupilsDown = true, int subject = kJapaneseCode) {
        keepOptions(o, pupilsDown);
        chooseSubjectAndTerm(subject, 0);
        return dynamic_cast<CClsRepPoint*>(openClassReport(clspoint::kPageButton));
    }
    Table shown(const CClsRepPoint& screen) const { return PageTable(*screen.definition()->book()->GetPage(0)); }
    // The subject of the list's entry.
    int subjectOf(const CClsRepPoint& screen, int index) const {
        const QString name = screen.itemAs<QComboBox>(clspoint::kSubjectList)->itemText(index);
        for (const int code : hand->subjects()) {
            if (SubjectCaption(*hand, code, {}).contains(u'【' + name + u'】') || (hand->subjectName(code) == name)) {
                return code;
            }
        }
        return 0;
    }
    void chooseSubject(CClsRepPoint& screen, int subject) {
        auto* list = screen.itemAs<QComboBox>(clspoint::kSubjectList);
        for (int i = 0; i < list->count(); ++i) {
            if (list->itemText(i) == hand->subjectName(subject)) {
                choose(screen, clspoint::kSubjectList, i);
                return;
            }
        }
        ADD_FAILURE() << "no subject " << subject;
    }
    void expectOutputs(const std::vector<Output>& outputs, const std::vector<int>& subjects,
                       const std::vector<bool>& years);
};

// Every subject the list offers, in every term and the year, with every column shown, numbers, attendance order.
TEST_P(ViewpointTotalsTest, EveryFigureOfEverySubjectAndPeriodFollowsTheTallyRules) {
    const PointOptions o;
    CClsRepPoint* screen = open(o);
    ASSERT_NE(screen, nullptr);
    auto* subjects = screen->itemAs<QComboBox>(clspoint::kSubjectList);
    ASSERT_GT(subjects->count(), 0);
    const std::vector<int> terms = hand->termCodes();
    for (int s = 0; s < subjects->count(); ++s) {
        choose(*screen, clspoint::kSubjectList, s);
        const int subject = subjectOf(*screen, s);
        ASSERT_NE(subject, 0) << subjects->itemText(s).toStdString();
        for (size_t t = 0; t < terms.size(); ++t) {
            choose(*screen, clspoint::kTermList, static_cast<int>(t));
            const QString where = subjects->itemText(s) + u' ' + hand->termName(terms[t]);
            ExpectPupilsDown(shown(*screen), ViewpointTotalsByHand(*hand, subject, terms[t], o), kPointReport,
                             u"screen"_qs, where);
        }
        click(*screen, clspoint::kYearRadio);
        ExpectPupilsDown(shown(*screen), ViewpointTotalsByHand(*hand, subject, 0, o), kPointReport, u"screen"_qs,
                         subjects->itemText(s) + u" 年間"_qs);
        click(*screen, clspoint::kTermRadio);
    }
}

// Marks in place of points, pupils by the subject's rate.
TEST_P(ViewpointTotalsTest, MarksAndTheRateOrderFollowTheTallyRules) {
    PointOptions o;
    o.display = 1;
    o.order = 1;
    CClsRepPoint* screen = open(o);
    ASSERT_NE(screen, nullptr);
    for (const int subject : {kJapaneseCode, kArithmeticCode}) {
        chooseSubject(*screen, subject);
        for (size_t t = 0; t < hand->termCodes().size(); ++t) {
            const int term = hand->termCodes()[t];
            choose(*screen, clspoint::kTermList, static_cast<int>(t));
            ExpectPupilsDown(shown(*screen), ViewpointTotalsByHand(*hand, subject, term, o), kPointReport, u"screen"_qs,
                             hand->subjectName(subject) + u' ' + hand->termName(term));
        }
        click(*screen, clspoint::kYearRadio);
        ExpectPupilsDown(shown(*screen), ViewpointTotalsByHand(*hand, subject, 0, o), kPointReport, u"screen"_qs,
                         hand->subjectName(subject) + u" 年間"_qs);
        click(*screen, clspoint::kTermRadio);
    }
}

// The pupils across the page: the same figures, transposed.
TEST_P(ViewpointTotalsTest, ThePupilsAcrossThePageReadTheSameFigures) {
    const PointOptions o;
    CClsRepPoint* screen = open(o, false);
    ASSERT_NE(screen, nullptr);
    for (const int subject : {kJapaneseCode, kArithmeticCode}) {
        chooseSubject(*screen, subject);
        const int first = hand->termCodes().front();
        choose(*screen, clspoint::kTermList, 0);
        const HandSheet term = ViewpointTotalsByHand(*hand, subject, first, o);
        const QString where = hand->subjectName(subject) + u' ' + hand->termName(first);
        ExpectPupilsAcross(shown(*screen), term, kPointReport, u"screen"_qs, where);
        exportCsvThen(*screen, clspoint::kCsvButton, u"point_across_%1_%2"_qs.arg(GetParam().name).arg(subject),
                      [=](const Table& rows) { ExpectPupilsAcross(rows, term, kPointReport, u"CSV"_qs, where); });
        click(*screen, clspoint::kYearRadio);
        ExpectPupilsAcross(shown(*screen), ViewpointTotalsByHand(*hand, subject, 0, o), kPointReport, u"screen"_qs,
                           hand->subjectName(subject) + u" 年間"_qs);
        click(*screen, clspoint::kTermRadio);
    }
    readBack();
}

// The subjects in the first term or the year (0), as the CSV, the workbook or the paper holds them.
void ViewpointTotalsTest::expectOutputs(const std::vector<Output>& outputs, const std::vector<int>& subjects,
                                        const std::vector<bool>& years) {
    const PointOptions o;
    CClsRepPoint* screen = open(o);
    ASSERT_NE(screen, nullptr);
    for (const int subject : subjects) {
        chooseSubject(*screen, subject);
        for (const bool year : years) {
            const int term = year ? 0 : hand->termCodes().front();
            if (year) {
                click(*screen, clspoint::kYearRadio);
            } else {
                choose(*screen, clspoint::kTermList, 0);
            }
            const HandSheet sheet = ViewpointTotalsByHand(*hand, subject, term, o);
            const QString name = u"point_%1_%2_%3"_qs.arg(GetParam().name).arg(subject).arg(term);
            const QString where = hand->subjectName(subject) + u' ' + (term ? hand->termName(term) : u"年間"_qs);
            for (const Output output : outputs) {
                switch (output) {
                    case Output::Csv:
                        exportCsvThen(*screen, clspoint::kCsvButton, name, [=](const Table& rows) {
                            ExpectPupilsDown(rows, sheet, kPointReport, u"CSV"_qs, where);
                        });
                        break;
                    case Output::Workbook:
                        exportWorkbookThen(*screen, clspoint::kWorkbookButton, name, [=](const Table& rows) {
                            ExpectPupilsDown(rows, sheet, kPointReport, u"workbook"_qs, where);
                        });
                        break;
                    case Output::Paper:
                        ExpectPrintedPupilsDown(printPreview(*screen, clspoint::kPreviewButton, name), sheet,
                                                kPointReport, where);
                        break;
                }
            }
        }
        click(*screen, clspoint::kTermRadio);
    }
    readBack();
}

// Both subjects in the first term and the year: every CSV and workbook is read back at once, the workbooks by one run
// of the office program.
TEST_P(ViewpointTotalsTest, TheCsvAndTheWorkbookHoldTheSameFigures) {
    expectOutputs({Output::Csv, Output::Workbook}, {kJapaneseCode, kArithmeticCode}, {false, true});
}

INSTANTIATE_TEST_SUITE_P(Awkward, ViewpointTotalsTest, testing::ValuesIn(kVariants), VariantName);
INSTANTIATE_TEST_SUITE_P(Generated, ViewpointTotalsTest, testing::ValuesIn(SeedVariants()), VariantName);

// The paper of the awkward classes. The generated classes' wide weighted figures (145 beside 107.5 in a year's
// columns) are squeezed against their neighbours so that the printed line reads two cells as one word: their paper
// comes in with a reading that parts the cells.
class ViewpointTotalsPaperTest : public ViewpointTotalsTest {};

TEST_P(ViewpointTotalsPaperTest, ThePaperHoldsTheSameFigures) {
    expectOutputs({Output::Paper}, {kJapaneseCode, kArithmeticCode}, {false, true});
}

INSTANTIATE_TEST_SUITE_P(Awkward, ViewpointTotalsPaperTest, testing::ValuesIn(kVariants), VariantName);

}  // namespace
}  // namespace tests::awkward
