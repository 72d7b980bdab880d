/*
 * Builds a fixture class, opens it in a program frame, then opens, drives and reads per-pupil
 * screens there. SetUpScreen has to come before openScreen, which needs the frame and leaves its
 * results in owner and screen; typeAndLeave then works on that screen. TearDown drops the screen
 * and frame and resets the printer, preview and unit data state, so that the next test starts from
 * its own class.
 */
#include "tests/records/views/PupilScreenFixture.h"

#include "app/FrameResources.h"
#include "app/PrintPreviewPanel.h"
#include "classcontext/CClassContext.h"
#include "platform/print/PrinterSystem.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "program/ProgramScreens.h"
#include "records/views/CViewIndBase.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/ProgramFrame.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tests {

QString PupilScreenRoster() {
    // Place and number part company in the last row: place 5 holds number 12, so code that mixes
    // up the two gives a wrong pupil.
    return PupilRow(0, 1, u"1"_qs, u"青木"_qs, false) + PupilRow(1, 2, u"2"_qs, u"伊藤"_qs, false) +
           PupilRow(2, 3, u"3"_qs, u"上田"_qs, false) + PupilRow(3, 4, u"4"_qs, u"江藤"_qs, true) +
           PupilRow(4, 5, u"5"_qs, u"大野"_qs, false) + PupilRow(5, 12, u"6"_qs, kLongPupilName, false);
}

std::vector<int> PerPupilScreenIds() {
    std::vector<int> views;
    for (const int id : app::RegisteredScreenIds()) {
        platform::ui::Dialog asking{id, platform::ui::WindowKind::Screen};
        // The screen made here is gone once its type is tested; asking is declared first and so
        // outlives it.
        if (dynamic_cast<records::views::CViewIndBase*>(app::MakeScreen(id, asking).get())) {
            views.push_back(id);
        }
    }
    EXPECT_GE(views.size(), 8u) << "the per-pupil screens of the personal-report page";
    return views;
}

void ShowPupil(records::views::CViewIndBase& view, int number) {
    view.selector().numberEdit().setText(QString::number(number));
    // Setting the text sends no Return by itself, so the key press is what submits the number.
    QTest::keyClick(&view.selector().numberEdit(), Qt::Key_Return);
    SettleEvents();
}

void PupilScreenTest::SetUpScreen(const FixtureClassOptions& options, int selection, int subjectCode) {
    ClassFixtureTest::SetUp();
    if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
        platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
    }
    subjectdata::ClearUnitDataCaches();
    program::RegisterProgramScreens();
    classArchive = writeFixtureClass(options);
    frame = MakeProgramFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(OpenClassInFrame(*frame, classArchive));
    classcontext::CClassContext& context = frame->ClassContext();
    context.screen().setCurrentTermPosition(0);
    context.screen().values.SetNumber(classcontext::kRowCurrentPupil, 0);
    for (int i = 0; i < classcontext::kSubjectSelections; ++i) {
        // Writes every position, clearing as well as setting: with subjectCode 30, only positions
        // whose subject is 30 stay selected.
        context.screen().values.SetSubjectSelected(selection, i, classcontext::kSelectionSubjects[i] == subjectCode);
    }
    frame->resize(app::kClientWidth, app::kClientHeight + 24);
    frame->show();
    platform::print::installPrinterSystem(&printers);
}

void PupilScreenTest::TearDown() {
    screen.reset();
    frame.reset();
    // The installed pointer refers to the member printers, so it must be withdrawn before the
    // fixture is destroyed.
    platform::print::installPrinterSystem(nullptr);
    ForgetProgramFrameServices();
    app::InstallPrintPreviewFactory({});
    subjectdata::ClearUnitDataCaches();
    ClassFixtureTest::TearDown();
}

platform::ui::Dialog& PupilScreenTest::openScreen(int templateId) {
    // The personal-report page that asks for the screen (the factories need none of it).
    owner = std::make_unique<platform::ui::Dialog>(templateId, platform::ui::WindowKind::Screen);
    // EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_NE(OpenScreenInFrame(*frame, templateId, *owner, screen), nullptr);
    return *screen;
}

void PupilScreenTest::typeAndLeave(int id, const QString& text) {
    screen->setItemText(id, text);
    // Text set by code moves no focus, so the notification of leaving the field is sent by hand.
    screen->notifyCommand(id, platform::ui::EN_KILLFOCUS);
}

QStringList PupilScreenTest::texts(const reports::CReportPage& page) {
    QStringList all;
    for (const auto& row : page.rows) {
        for (const auto& cell : row) {
            if (cell && cell->used && !cell->text.isEmpty()) {
                all << cell->text;
            }
        }
    }
    return all;
}

}  // namespace tests
