// Every per-pupil screen the personal-report page offers, the moral page's per-pupil sheet and the year comparison's
// performance transition, stepped pupil by pupil through the whole roster by each of its controls: the number typed,
// the ＞ and ＜ buttons, the spin's arrows and the name list. After every step the screen shows the pupil stepped to,
// his own name and the very page the screen shows when it is opened afresh on him. The classes are numbered with gaps,
// one of them up to 100. The table of what was stepped goes to build/test-output/pupil_by_pupil/table, a file per case.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SpinButton.h"
#include "pupils/CChildSelectBaseDlg.h"
#include "records/views/CViewIndBase.h"
#include "records/views/IndividualViewIds.h"
#include "tests/reports/print/PrintTable.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"
#include "totals/screens/CYearComparisonPerformanceTransition.h"
#include "totals/screens/YearComparisonIds.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace tests::pupilbypupil {

const QString kPupilSuite = u"pupil_by_pupil"_qs;
constexpr int kStepMs = 10000;

// The screens of the personal-report page swept, by their place in the page's band; the sweep covers as many as the
// page offers (the count is checked against the page below), and the transition after them.
constexpr int kPersonalScreens = 8;
constexpr int kMoral = kPersonalScreens;
constexpr int kTransition = kMoral + 1;

// The classes stepped through: one pupil, two numbered 1 and 100, twelve and nineteen numbered with gaps, fifty.
const char* const kSizes[] = {"Class1", "Class2", "Class12", "Class19", "Class50"};

using StepCase = std::tuple<int, const char*>;

// What a step shows: the pupil's number the screen holds and the texts of its page.
struct Shown {
    int number = -1;
    QString page;
};

QString PageText(QWidget& screen) {
    QStringList lines;
    for (const OutputSheet& sheet : ScreenSheets(screen)) {
        for (const QStringList& row : sheet.rows) {
            lines << row.join(u'\t');
        }
    }
    return lines.join(u'\n');
}

// One control's pass through the roster: the pupils it reached, the steps it took and those that showed the pupil's
// own page.
struct Pass {
    QString control;
    std::set<int> reached;
    int steps = 0;
    int ownPages = 0;
};

class PupilByPupil : public testing::TestWithParam<StepCase> {
protected:
    void SetUp() override {
        table = std::make_unique<PrintTableClass>(SchoolSizeNamed(QString::fromUtf8(std::get<1>(GetParam()))));
        ASSERT_TRUE(table->error().isEmpty()) << table->error().toStdString();
        numbers = table->PupilNumbers();
        ASSERT_FALSE(numbers.empty());
    }

    // Checks what a step showed against the pupil's own page; counts it into the pass.
    void expectOwn(Pass& pass, int number, const Shown& shown, const std::map<int, QString>& own) {
        ++pass.steps;
        pass.reached.insert(shown.number);
        const QString name = table->PupilName(number);
        EXPECT_EQ(shown.number, number) << pass.control.toStdString() << ": the screen holds another pupil";
        const bool named = Plain(shown.page).contains(Plain(name));
        EXPECT_TRUE(named) << pass.control.toStdString() << ": " << number << " " << name.toStdString()
                           << " is not named on his page";
        const auto found = own.find(number);
        const bool same = found != own.end() && found->second == shown.page;
        EXPECT_TRUE(same) << pass.control.toStdString() << ": " << number << " " << name.toStdString()
                          << " shows another page than his own:\n"
                          << shown.page.left(600).toStdString() << "\nwhere opened afresh on him:\n"
                          << (found == own.end() ? std::string("(none)") : found->second.left(600).toStdString());
        if (shown.number == number && named && same) {
            ++pass.ownPages;
        }
    }

    // A screen of the personal-report page, by its place in the page's band; the moral page's screens that show a
    // pupil's page; the transition.
    void StepPersonal(int position);
    void StepMoral();
    void StepTransition();
    // The screen of the page's button, stepped by each control of its pupil selector.
    void StepSelector(int pageId, int button);

    void writeTable(const QString& screen, const std::vector<Pass>& passes) {
        const QString folder = testOutputFolder(kPupilSuite) + u"/table"_qs;
        QDir().mkpath(folder);
        const QString size = QString::fromUtf8(std::get<1>(GetParam()));
        QFile file(folder + u'/' + screen + u'-' + size + u".tsv"_qs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const Pass& pass : passes) {
            file.write(u"%1\t%2\t%3\t%4/%5\t%6\t%7\n"_qs.arg(screen, size, pass.control)
                           .arg(pass.reached.size())
                           .arg(numbers.size())
                           .arg(pass.steps)
                           .arg(pass.ownPages)
                           .toUtf8());
        }
    }

    std::unique_ptr<PrintTableClass> table;
    std::vector<int> numbers;
};

// ---- the personal-report page's screens

app::CMainBase& Menu(PrintTableClass& table) {
    return *table.frame().ShellState().mainMenu();
}

QToolButton* Arrow(QWidget& spin, Qt::ArrowType type) {
    for (QToolButton* button : spin.findChildren<QToolButton*>()) {
        if (button->arrowType() == type) {
            return button;
        }
    }
    return nullptr;
}

// A screen with the pupil selector, of a page of the menu: the per-pupil screens and the moral per-pupil sheet.
struct SelectorScreen {
    pupils::CChildGroupCtrl* selector = nullptr;
    int shown = -1;  // the number of the pupil the screen shows
};

SelectorScreen SelectorOf(platform::ui::Dialog* screen) {
    if (auto* view = dynamic_cast<records::views::CViewIndBase*>(screen)) {
        return {&view->selector(), view->shownNumber()};
    }
    if (auto* moral = dynamic_cast<pupils::CChildSelectBaseDlg*>(screen)) {
        return {&moral->selector(), moral->selector().currentNumber()};
    }
    return {};
}

void PupilByPupil::StepPersonal(int position) {
    ASSERT_NE(table->Open(app::kPersonReportPage), nullptr);
    app::CMenuPage* page = Menu(*table).pageOfId(app::kPersonReportPage);
    ASSERT_NE(page, nullptr);
    const auto& screens = page->screens();
    ASSERT_EQ(screens.size(), static_cast<size_t>(kPersonalScreens)) << "the sweep covers every screen of the page";
    StepSelector(app::kPersonReportPage, screens[static_cast<size_t>(position)].command);
}

void PupilByPupil::StepMoral() {
    ASSERT_NE(table->Open(app::kMoralPage), nullptr);
    app::CMenuPage* page = Menu(*table).pageOfId(app::kMoralPage);
    ASSERT_NE(page, nullptr);
    int stepped = 0;
    for (const app::CMenuPage::PageScreen& entry : page->screens()) {
        Menu(*table).SetCurrentSubScreen(0);
        platform::ui::Dialog* screen = table->Open(app::kMoralPage, entry.command);
        // The moral screens that show a pupil's page (the questionnaire is an entry screen).
        if (SelectorOf(screen).selector && !ScreenSheets(*screen).empty()) {
            StepSelector(app::kMoralPage, entry.command);
            ++stepped;
        }
    }
    EXPECT_GT(stepped, 0) << "no moral screen shows a pupil's page";
}

void PupilByPupil::StepSelector(int pageId, int button) {
    classcontext::CClassContext& context = table->context();
    const auto open = [&]() -> platform::ui::Dialog* {
        // Asked again, the page makes the screen anew.
        Menu(*table).SetCurrentSubScreen(0);
        return table->Open(pageId, button);
    };

    // Each pupil's own page: the screen opened afresh on him.
    std::map<int, QString> own;
    for (const int number : numbers) {
        context.screen().values.SetNumber(classcontext::kRowCurrentPupil,
                                          context.roster().FindByAttendanceNo(number).pupilId);
        platform::ui::Dialog* fresh = open();
        ASSERT_NE(SelectorOf(fresh).selector, nullptr) << "screen " << button;
        ASSERT_EQ(SelectorOf(fresh).shown, number) << "the screen opens on the pupil chosen";
        own[number] = PageText(*fresh);
    }
    const QString screenName = Plain(Menu(*table).pageOfId(pageId)->itemText(button));
    context.screen().values.SetNumber(classcontext::kRowCurrentPupil,
                                      context.roster().FindByAttendanceNo(numbers.front()).pupilId);
    platform::ui::Dialog* view = open();
    ASSERT_NE(SelectorOf(view).selector, nullptr);
    ASSERT_EQ(SelectorOf(view).shown, numbers.front());
    const auto shown = [&] { return Shown{SelectorOf(view).shown, PageText(*view)}; };
    pupils::CChildGroupCtrl& selector = *SelectorOf(view).selector;
    std::vector<Pass> passes;

    // The number typed, as the teacher types it, then Enter.
    Pass typed{u"number"_qs, {}, 0, 0};
    for (const int number : numbers) {
        QLineEdit& edit = selector.numberEdit();
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Delete);
        QTest::keyClicks(&edit, QString::number(number));
        QTest::keyClick(&edit, Qt::Key_Return);
        SettleEvents();
        expectOwn(typed, number, shown(), own);
    }
    passes.push_back(typed);

    // ＜ from the last pupil to the first, ＞ back to the last.
    Pass buttons{u"＞/＜"_qs, {}, 0, 0};
    for (auto n = numbers.rbegin() + 1; n != numbers.rend(); ++n) {
        ASSERT_TRUE(selector.prevButton().isEnabled()) << "＜ at " << *(n - 1);
        QTest::mouseClick(&selector.prevButton(), Qt::LeftButton);
        SettleEvents();
        expectOwn(buttons, *n, shown(), own);
    }
    for (auto n = numbers.begin() + 1; n != numbers.end(); ++n) {
        ASSERT_TRUE(selector.nextButton().isEnabled()) << "＞ at " << *(n - 1);
        QTest::mouseClick(&selector.nextButton(), Qt::LeftButton);
        SettleEvents();
        expectOwn(buttons, *n, shown(), own);
    }
    EXPECT_FALSE(selector.nextButton().isEnabled()) << "＞ past the last pupil";
    passes.push_back(buttons);

    // The spin's arrows: down from the last pupil to the first, up back to the last.
    Pass spin{u"spin"_qs, {}, 0, 0};
    QToolButton* down = Arrow(selector.spin(), Qt::DownArrow);
    QToolButton* up = Arrow(selector.spin(), Qt::UpArrow);
    ASSERT_TRUE(down && up);
    for (auto n = numbers.rbegin() + 1; n != numbers.rend(); ++n) {
        QTest::mouseClick(down, Qt::LeftButton);
        SettleEvents();
        expectOwn(spin, *n, shown(), own);
    }
    for (auto n = numbers.begin() + 1; n != numbers.end(); ++n) {
        QTest::mouseClick(up, Qt::LeftButton);
        SettleEvents();
        expectOwn(spin, *n, shown(), own);
    }
    passes.push_back(spin);

    // The name list: each pupil chosen by name, from the first.
    Pass list{u"list"_qs, {}, 0, 0};
    QComboBox& names = selector.nameCombo();
    ASSERT_EQ(names.count(), static_cast<int>(numbers.size()));
    for (size_t i = 0; i < numbers.size(); ++i) {
        names.setCurrentIndex(static_cast<int>(i));
        EXPECT_TRUE(QTest::qWaitFor([&] { return SelectorOf(view).shown == numbers[i]; }, kStepMs))
            << "the list's choice " << numbers[i];
        SettleEvents();
        expectOwn(list, numbers[i], shown(), own);
    }
    passes.push_back(list);
    writeTable(screenName, passes);
}

// ---- the year comparison's performance transition

void PupilByPupil::StepTransition() {
    if (table->grade() < 2) {
        GTEST_SKIP() << "the first grade has no performance transition";
    }
    namespace ids = totals::screens::yearids;
    using Transition = totals::screens::CYearComparisonPerformanceTransition;
    const auto numberOf = [](Transition& t) { return t.currentPupil() ? t.currentPupil()->number : -1; };
    // Each pupil's own page: the transition opened afresh, the pupil chosen by name.
    std::map<int, QString> own;
    for (size_t i = 0; i < numbers.size(); ++i) {
        auto* fresh = dynamic_cast<Transition*>(table->OpenTransition());
        ASSERT_NE(fresh, nullptr);
        auto* names = fresh->itemAs<QComboBox>(ids::kTransitionName);
        ASSERT_NE(names, nullptr);
        if (i > 0) {
            names->setCurrentIndex(static_cast<int>(i));
            emit names->activated(static_cast<int>(i));
            SettleEvents();
        }
        ASSERT_EQ(numberOf(*fresh), numbers[i]);
        own[numbers[i]] = PageText(*fresh);
    }
    auto* view = dynamic_cast<Transition*>(table->OpenTransition());
    ASSERT_NE(view, nullptr);
    const auto shown = [&] { return Shown{numberOf(*view), PageText(*view)}; };
    std::vector<Pass> passes;

    Pass typed{u"number"_qs, {}, 0, 0};
    auto* edit = view->itemAs<QLineEdit>(ids::kTransitionNumber);
    ASSERT_NE(edit, nullptr);
    for (const int number : numbers) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::number(number));
        QTest::keyClick(edit, Qt::Key_Return);
        SettleEvents();
        expectOwn(typed, number, shown(), own);
    }
    passes.push_back(typed);

    Pass buttons{u"＞/＜"_qs, {}, 0, 0};
    for (auto n = numbers.rbegin() + 1; n != numbers.rend(); ++n) {
        ASSERT_TRUE(PressButton(*view, ids::kPreviousButton)) << "＜ at " << *(n - 1);
        SettleEvents();
        expectOwn(buttons, *n, shown(), own);
    }
    for (auto n = numbers.begin() + 1; n != numbers.end(); ++n) {
        ASSERT_TRUE(PressButton(*view, ids::kNextButton)) << "＞ at " << *(n - 1);
        SettleEvents();
        expectOwn(buttons, *n, shown(), own);
    }
    passes.push_back(buttons);

    Pass spin{u"spin"_qs, {}, 0, 0};
    auto* arrows = view->itemAs<QSpinBox>(ids::kTransitionNumberSpin);
    ASSERT_NE(arrows, nullptr);
    for (auto n = numbers.rbegin() + 1; n != numbers.rend(); ++n) {
        QTest::keyClick(arrows, Qt::Key_Down);
        SettleEvents();
        expectOwn(spin, *n, shown(), own);
    }
    for (auto n = numbers.begin() + 1; n != numbers.end(); ++n) {
        QTest::keyClick(arrows, Qt::Key_Up);
        SettleEvents();
        expectOwn(spin, *n, shown(), own);
    }
    passes.push_back(spin);

    Pass list{u"list"_qs, {}, 0, 0};
    auto* names = view->itemAs<QComboBox>(ids::kTransitionName);
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->count(), static_cast<int>(numbers.size()));
    for (size_t i = 0; i < numbers.size(); ++i) {
        names->setCurrentIndex(static_cast<int>(i));
        emit names->activated(static_cast<int>(i));
        SettleEvents();
        expectOwn(list, numbers[i], shown(), own);
    }
    passes.push_back(list);
    writeTable(u"成績推移表"_qs, passes);
}

TEST_P(PupilByPupil, EachControlShowsEachPupilsOwnPage) {
    const int position = std::get<0>(GetParam());
    if (position == kTransition) {
        StepTransition();
    } else if (position == kMoral) {
        StepMoral();
    } else {
        StepPersonal(position);
    }
}

std::vector<StepCase> StepCases() {
    std::vector<StepCase> cases;
    for (int position = 0; position <= kTransition; ++position) {
        for (const char* size : kSizes) {
            cases.emplace_back(position, size);
        }
    }
    return cases;
}

std::string StepCaseName(const testing::TestParamInfo<StepCase>& info) {
    const int position = std::get<0>(info.param);
    const std::string screen = position == kTransition ? "Transition"
                               : position == kMoral    ? "Moral"
                                                       : "Screen" + std::to_string(position + 1);
    return screen + '_' + std::get<1>(info.param);
}

INSTANTIATE_TEST_SUITE_P(WholeRoster, PupilByPupil, testing::ValuesIn(StepCases()), StepCaseName);

}  // namespace tests::pupilbypupil
