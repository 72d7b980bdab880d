// Every screen the program registers that chooses a pupil (the per-pupil views and editors), opened in a class whose
// pupils have all transferred out: its pupil spin has no number to show, so the number stays empty on opening, the
// arrows are greyed and a click on either leaves the number empty; where the number can still be typed into (most
// editors), a number typed there is cleared when it is left.

#include "app/ScreenRegistry.h"
#include "platform/ui/SpinButton.h"
#include "pupils/CChildSelectBaseDlg.h"
#include "records/views/CViewIndBase.h"
#include "tests/records/views/PupilRecordClass.h"
#include "tests/records/views/PupilScreenFixture.h"
#include "tests/support/ProgramFrame.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <iostream>

#include <gtest/gtest.h>

namespace tests {
namespace {

class EmptyRosterSpins : public PupilScreenTest {
protected:
    void SetUp() override {
        FixtureClassOptions o = PupilRecordClass();
        o.rosterRows = PupilRow(2, 3, u"1"_qs, u"上田"_qs, true) + PupilRow(3, 4, u"2"_qs, u"江藤"_qs, true);
        SetUpScreen(o, classcontext::kUnitDiagnosisSelection, kRecordMaths);
    }
};

// The spin buttons of a screen. SpinButton has no meta-object of its own, so findChildren<SpinButton*> would hand
// back every widget: each is asked with dynamic_cast.
std::vector<platform::ui::SpinButton*> spinsOf(QWidget& screen) {
    std::vector<platform::ui::SpinButton*> spins;
    for (QWidget* w : screen.findChildren<QWidget*>()) {
        if (auto* spin = dynamic_cast<platform::ui::SpinButton*>(w)) {
            spins.push_back(spin);
        }
    }
    return spins;
}

// The registered screens that choose a pupil: the per-pupil views and the per-pupil editors.
std::vector<int> screensWithAPupilSelector() {
    std::vector<int> ids;
    for (const int id : app::RegisteredScreenIds()) {
        platform::ui::Dialog asking{id, platform::ui::WindowKind::Screen};
        const std::unique_ptr<platform::ui::Dialog> made = app::MakeScreen(id, asking);
        if (dynamic_cast<records::views::CViewIndBase*>(made.get()) ||
            dynamic_cast<pupils::CChildSelectBaseDlg*>(made.get())) {
            ids.push_back(id);
        }
    }
    return ids;
}

TEST_F(EmptyRosterSpins, NoSpinShowsANumberNoPupilHas) {
    const std::vector<int> ids = screensWithAPupilSelector();
    for (const int view : PerPupilScreenIds()) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), view), ids.end()) << "the per-pupil view " << view;
    }
    for (const int id : ids) {
        SCOPED_TRACE(testing::Message() << "screen " << id);
        platform::ui::Dialog& shown = openScreen(id);
        const std::vector<platform::ui::SpinButton*> spins = spinsOf(shown);
        EXPECT_FALSE(spins.empty()) << "its pupil selector's spin";
        for (platform::ui::SpinButton* spin : spins) {
            QLineEdit* number = spin->buddy();
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->text(), QString()) << "on opening";
            const QList<QToolButton*> arrows = spin->findChildren<QToolButton*>();
            ASSERT_EQ(arrows.size(), 2);
            for (QToolButton* arrow : arrows) {
                EXPECT_FALSE(arrow->isEnabled()) << "an arrow with nowhere to go is greyed";
                QTest::mouseClick(arrow, Qt::LeftButton);
                SettleEvents();
                EXPECT_EQ(number->text(), QString()) << "after an arrow";
            }
            // A view without pupils greys its controls, the number too: nothing can be typed there.
            if (number->isEnabled()) {
                number->setText(u"1"_qs);
                QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                QApplication::sendEvent(number, &out);
                SettleEvents();
                EXPECT_EQ(number->text(), QString()) << "after a number typed and left";
            }
        }
        screen.reset();
        owner.reset();
    }
    std::cout << "[ empty roster ] " << ids.size() << " screens with a pupil selector\n";
}

}  // namespace
}  // namespace tests
