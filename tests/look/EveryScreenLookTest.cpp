// Every screen of the main menu's pages as the teacher sees it, at the frame's real size: the background its
// window takes, every caption whole and no control over another. Known faults stand in a list by window, so that
// a new one fails, and so does one that is gone and still listed.
#include "app/CMainFrame.h"
#include "platform/ui/Dialog.h"
#include "tests/look/LookFrame.h"
#include "tests/support/KnownLayoutFaults.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/TestOutput.h"
#include "tests/support/WindowBrushes.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace tests {

namespace {

// The pages and their buttons.
constexpr int kScorePage = 106;
constexpr int kEvaluationPage = 119;
constexpr int kClassReportPage = 120;
constexpr int kPersonReportPage = 121;
constexpr int kSettingPage = 122;
constexpr int kOtherPcPage = 123;
constexpr int kMasterDataPage = 124;
constexpr int kGradeTotalPage = 113;
constexpr int kSchoolSupportPage = 378;
constexpr int kSealPage = 275;
constexpr int kMoralPage = 10234;
constexpr int kInputModeChoice = 7097;

// One way to a screen: the page, the button pressed there, and the template number the screen must
// then report. The number is checked before anything else, so that faults are not noted against
// the wrong window.
struct ScreenCase {
    const char* name;
    int page;
    int button;  // 0: the screen the page opens itself
    int templateId;
    // A step on the screen before it is looked at (the score screen's input mode).
    std::function<void(platform::ui::Dialog&)> then = {};
};

// Works the combo by keyboard: Down moves to the next mode, End to the last. On a screen without
// this combo nothing happens, and the template check in the test then finds the old screen.
void chooseInputMode(platform::ui::Dialog& screen, Qt::Key key) {
    if (auto* modes = screen.itemAs<QComboBox>(kInputModeChoice)) {
        QTest::keyClick(modes, key);
    }
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<ScreenCase>& screenCases() {
    static const std::vector<ScreenCase> cases = {
        {"score entry per test", kScorePage, 0, 107},
        {"score entry by unit tally", kScorePage, 0, 8074,
         [](platform::ui::Dialog& s) { chooseInputMode(s, Qt::Key_Down); }},
        {"score entry by viewpoint tally", kScorePage, 0, 8051,
         [](platform::ui::Dialog& s) { chooseInputMode(s, Qt::Key_End); }},
        {"attitude entry", kEvaluationPage, 0, 5010},
        {"portfolio", kMoralPage, 10233, 371},
        {"questionnaire", kMoralPage, 10235, 372},
        {"questionnaire sheet", kMoralPage, 10236, 10235},
        {"class analysis", kMoralPage, 10237, 10236},
        {"viewpoint totals", kClassReportPage, 1157, 200},
        {"unit totals", kClassReportPage, 2139, 201},
        {"score distribution", kClassReportPage, 1164, 6007},
        {"grade list", kClassReportPage, 1186, 8076},
        {"viewpoint diagnosis", kPersonReportPage, 1165, 5999},
        {"unit diagnosis", kPersonReportPage, 1167, 5172},
        {"score statistics", kPersonReportPage, 1514, 8052},
        {"transcript", kPersonReportPage, 1010, 5173},
        {"study record", kPersonReportPage, 1011, 5174},
        {"yearly results", kPersonReportPage, 1012, 5175},
        {"mini report card", kPersonReportPage, 1013, 5502},
        {"guidance record", kPersonReportPage, 1610, 230},
        {"pupil result list", kGradeTotalPage, 1006, 131},
        {"class result list", kGradeTotalPage, 1008, 136},
        {"grade-total classes", kGradeTotalPage, 1504, 115},
        {"class score list", kSchoolSupportPage, 1161, 6006},
        {"pupil opinion list", kSchoolSupportPage, 10648, 380},
        {"class settings", kSettingPage, 1168, 140},
        {"name list", kSettingPage, 1169, 141},
        {"test settings", kSettingPage, 1170, 108},
        {"unit settings", kSettingPage, 1171, 6008},
        {"evaluation criteria", kSettingPage, 1092, 6009},
        {"opinion sentences", kSettingPage, 1094, 6011},
        {"file settings", kSettingPage, 1096, 116},
        {"take-out", kOtherPcPage, 1162, 204},
        {"master data", kMasterDataPage, 0, 506},
        {"seals", kSealPage, 9980, 276},
    };
    return cases;
}

}  // namespace

TEST(EveryScreenLook, EachScreenTakesItsBrushShowsItsCaptionsWholeAndKeepsItsControlsApart) {
    // One frame serves all the cases, so each screen opens in the state the cases before it have
    // left. The order of the table therefore matters, above all for the three score entry rows,
    // which share a page and differ by input mode.
    LookFrame look;
    ASSERT_TRUE(look.error().isEmpty()) << look.error().toStdString();
    std::vector<LayoutFault> found;
    std::set<int> pagesSeen;
    for (const ScreenCase& c : screenCases()) {
        platform::ui::Dialog* screen = look.open(c.page, c.button);
        ASSERT_NE(screen, nullptr) << c.name;
        if (c.then) {
            c.then(*screen);
            // A new input mode brings a screen with another template, such as 8074 after 107, so
            // the pointer from before the step must not be used again. Button 0 fetches the screen
            // the page shows now.
            screen = look.open(c.page, 0);
            ASSERT_NE(screen, nullptr) << c.name;
        }
        ASSERT_EQ(screen->templateId(), c.templateId) << c.name;
        // Grabs the whole frame, with the menu around the screen, and names the picture by
        // template. It comes before the checks, so a screen that fails them has its picture too.
        saveTestPicture(look.frame().grab().toImage(), u"look"_qs, QString::number(c.templateId));
        const QString brush = backgroundFault(*screen);
        EXPECT_TRUE(brush.isEmpty()) << c.name << ": " << brush.toStdString();
        for (const LayoutFault& fault : findLayoutFaults(*screen)) {
            found.push_back(fault);
        }
        // The page's own band of buttons above the screen.
        if (auto* page = dynamic_cast<platform::ui::Dialog*>(screen->parentWidget());
            page && pagesSeen.insert(page->templateId()).second) {
            for (const LayoutFault& fault : findLayoutFaults(*page)) {
                found.push_back(fault);
            }
        }
    }
    // Compared once, after the loop, because the list is checked in both directions. A comparison
    // screen by screen would take the listed faults of all other windows for gone.
    expectOnlyKnownFaults(found, knownScreenFaults());
}

}  // namespace tests
