// 単元別得点集計表 of the awkward class in each of its variants, every figure worked out a second time from the class's
// tables by the tally rules, for every subject and term, on the screen, in the CSV, the workbook and on paper.

#include "app/CMainFrame.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/Dialog.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/class/definitions/CReportClsUnit.h"
#include "reports/class/screens/CClsRepUnit.h"
#include "reports/class/screens/UnitTotalsIds.h"
#include "tests/reports/class/awkward/TallyLayouts.h"

#include <QComboBox>

namespace tests::awkward {
namespace {

using namespace reports::classscreens;
const QString kUnitReport = u"単元別得点集計表"_qs;

class UnitTotalsTest : public AwkwardFrameTest {
protected:
    // Writes the options to the screen settings before the report opens, so that the page starts
    // out with them. Gives null when the opened page is of another type, which is why each test
    // asserts the result.
    reports::classscreens::CClsRepUnit* open(const PointOptions& o, int subject = 10) {
        classcontext::ScreenSettingValues& v = context().screen().values;
        v.SetFlag(classcontext::kRowUnitAttitude, o.attitude);
        v.SetNumber(classcontext::kRowUnitScoreDisplay, o.display);
        v.SetNumber(classcontext::kRowUnitOrder, o.order);
        chooseSubjectAndTerm(subject, 0);
        return dynamic_cast<reports::classscreens::CClsRepUnit*>(openClassReport(app::kClassUnitReportButton));
    }
    // Reads the first page afresh at each call, so it has to be called again after every choice on
    // the screen.
    Table shown(const reports::classscreens::CClsRepUnit& screen) const {
        return PageTable(*screen.definition()->book()->GetPage(0));
    }
    // 0 stands for a name that isn't among the class's subjects; the caller relies on no subject
    // having that code.
    int subjectOf(const QString& name) const {
        for (const int code : hand->subjects()) {
            if (hand->subjectName(code) == name) {
                return code;
            }
        }
        return 0;
    }
    // Looks the subject up by its shown name, because a code such as 30 says nothing about the
    // position in the list. A missing name fails the test without stopping it.
    void chooseSubject(reports::classscreens::CClsRepUnit& screen, int subject) {
        auto* list = screen.itemAs<QComboBox>(unittotals::kSubjectList);
        for (int i = 0; i < list->count(); ++i) {
            if (list->itemText(i) == hand->subjectName(subject)) {
                choose(screen, unittotals::kSubjectList, i);
                return;
            }
        }
        ADD_FAILURE() << "no subject " << subject;
    }
};

TEST_P(UnitTotalsTest, EveryFigureOfEverySubjectAndTermFollowsTheTallyRules) {
    auto* screen = open(PointOptions{});
    ASSERT_NE(screen, nullptr);
    for (const int display : {0, 1}) {
        // `o` steers only the hand's calculation, while the click below switches the screen. The
        // two must agree: display 1 goes with kMarkRadio.
        PointOptions o;
        o.display = display;
        // The screen stays open: the radio button switches the display.
        click(*screen, display ? unittotals::kMarkRadio : unittotals::kScoreRadio);
        auto* subjects = screen->itemAs<QComboBox>(unittotals::kSubjectList);
        // With an empty list the loops would pass without comparing a single figure.
        ASSERT_GT(subjects->count(), 0);
        for (int s = 0; s < subjects->count(); ++s) {
            choose(*screen, unittotals::kSubjectList, s);
            const int subject = subjectOf(subjects->itemText(s));
            if (subject == 0) {
                // The review prints: named for the subject they review.
                continue;
            }
            const std::vector<int> terms = hand->termCodes();
            for (size_t t = 0; t < terms.size(); ++t) {
                // Position t in the screen's list is taken to be terms[t], so both must be in the
                // same order.
                choose(*screen, unittotals::kTermList, static_cast<int>(t));
                ExpectPupilsDown(
                    shown(*screen), UnitTotalsByHand(*hand, subject, terms[t], o), kUnitReport, u"screen"_qs,
                    subjects->itemText(s) + u' ' + hand->termName(terms[t]) + (display ? u" marks"_qs : u" points"_qs));
            }
        }
    }
}

TEST_P(UnitTotalsTest, TheRateOrderFollowsTheTallyRules) {
    PointOptions o;
    // The order is set through open, and the same `o` goes to the hand's calculation, so screen
    // and hand follow one setting.
    o.order = 1;
    auto* screen = open(o, 30);
    ASSERT_NE(screen, nullptr);
    for (size_t t = 0; t < hand->termCodes().size(); ++t) {
        choose(*screen, unittotals::kTermList, static_cast<int>(t));
        const int term = hand->termCodes()[t];
        ExpectPupilsDown(shown(*screen), UnitTotalsByHand(*hand, 30, term, o), kUnitReport, u"screen"_qs,
                         u"算数 "_qs + hand->termName(term));
    }
}

TEST_P(UnitTotalsTest, TheCsvTheWorkbookAndThePaperHoldTheSameFigures) {
    const PointOptions o;
    auto* screen = open(o);
    ASSERT_NE(screen, nullptr);
    for (const int subject : {10, 30}) {
        chooseSubject(*screen, subject);
        choose(*screen, unittotals::kTermList, 0);
        const int term = hand->termCodes().front();
        const HandSheet sheet = UnitTotalsByHand(*hand, subject, term, o);
        // The name holds both variant and subject, so the exports of 10 and 30, which are read
        // back together, don't share one.
        const QString name = u"units_%1_%2"_qs.arg(GetParam().name).arg(subject);
        const QString where = hand->subjectName(subject) + u' ' + hand->termName(term);
        // The comparison waits for the read-back after the loop, so the lambda copies the sheet
        // and the label; references to them would be dangling by then.
        exportCsvThen(*screen, unittotals::kCsvButton, name,
                      [=](const Table& rows) { ExpectPupilsDown(rows, sheet, kUnitReport, u"CSV"_qs, where); });
        // The output's name is more than a label: "CSV" has the caption looked up in column 1, any
        // other name in column 5.
        exportWorkbookThen(*screen, unittotals::kWorkbookButton, name, [=](const Table& rows) {
            ExpectPupilsDown(rows, sheet, kUnitReport, u"workbook"_qs, where);
        });
        // The preview's sheets are compared at once, within the loop, and don't depend on the
        // read-back.
        ExpectPrintedPupilsDown(printPreview(*screen, unittotals::kPreviewButton, name), sheet, kUnitReport, where);
    }
    // Both subjects' CSVs and workbooks at once: one run of the office program.
    readBack();
}

// Each test runs once for every entry of kVariants, and VariantName supplies the ending of its
// name. The prefixes keep these runs apart from the generated ones, even where a variant's name
// occurs in both.
INSTANTIATE_TEST_SUITE_P(Awkward, UnitTotalsTest, testing::ValuesIn(kVariants), VariantName);
INSTANTIATE_TEST_SUITE_P(Generated, UnitTotalsTest, testing::ValuesIn(SeedVariants()), VariantName);

}  // namespace
}  // namespace tests::awkward
