/*
 * Opens a class file written for the test in a full program frame, then lets a test open one
 * screen at a time and work it through control ids and notifications. SetUp() builds the frame and
 * its class context, and open() makes a screen from them, so choices kept in the context, such as
 * those of chooseMaths(), belong before open(). The static helpers read results back from the
 * screen's buttons and from report pages.
 */
#pragma once

// A per-pupil screen of the personal-report page on the program's frame with the record class open: made through
// the screen registry as the page makes it, driven as the teacher drives it.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/FrameResources.h"
#include "app/PrintPreviewPanel.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "program/ProgramScreens.h"
#include "records/views/CViewIndBase.h"
#include "records/views/IndividualViewIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/records/views/PupilRecordClass.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace tests {

inline const QString kRecordScreenSuite = u"records_views"_qs;

class PerPupilScreenTest : public ClassFixtureTest {
protected:
    void SetUp() override {
        ClassFixtureTest::SetUp();
        // TearDown() leaves the registration in place, so a later test in the same process finds
        // the class registered and skips this.
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        subjectdata::ClearUnitDataCaches();
        program::RegisterProgramScreens();
        classArchive = writeFixtureClass(PupilRecordClass());
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*frame, classArchive));
        classcontext::CClassContext& context = frame->ClassContext();
        context.screen().values.SetNumber(classcontext::kRowCurrentPupil, 0);
        frame->resize(app::kClientWidth, app::kClientHeight + 24);
        frame->show();
    }
    // Runs even when an assertion cut SetUp() short, so the pointers may still be null here. The
    // screen goes before the frame it was opened in, and the empty preview factory keeps one
    // installed by a test from reaching the next.
    void TearDown() override {
        screen.reset();
        frame.reset();
        ForgetProgramFrameServices();
        app::InstallPrintPreviewFactory({});
        subjectdata::ClearUnitDataCaches();
        ClassFixtureTest::TearDown();
    }

    // Only 算数 chosen on the screen of the selection.
    void chooseMaths(int selection) {
        for (int i = 0; i < classcontext::kSubjectSelections; ++i) {
            frame->ClassContext().screen().values.SetSubjectSelected(
                selection, i, classcontext::kSelectionSubjects[i] == kRecordMaths);
        }
    }

    template <typename Screen>
    Screen& open(int templateId) {
        auto* view = OpenScreenInFrame<Screen>(*frame, templateId, owner, screen);
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // Setting the text is followed by an explicit focus-loss notification, which stands in for the
    // teacher leaving the field. Needs a screen from open().
    void typeAndLeave(int id, const QString& text) {
        screen->setItemText(id, text);
        screen->notifyCommand(id, platform::ui::EN_KILLFOCUS);
    }
    // A missing id or a control that is no button also gives false, so a false result alone
    // doesn't prove an unchecked box.
    static bool checked(platform::ui::Dialog& view, int id) {
        const auto* box = view.itemAs<QAbstractButton>(id);
        return box && box->isChecked();
    }
    // Goes row by row, left to right, and drops blank cells, so positions are lost: a row of "A",
    // blank, "B" gives two entries.
    static QStringList texts(const reports::CReportPage& page) {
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

    ScriptedPrompter prompts;
    std::unique_ptr<app::CMainFrame> frame;
    platform::ui::Dialog owner{5172, platform::ui::WindowKind::Screen};
    // Declared after the frame and the owner, so it is destroyed before both.
    std::unique_ptr<platform::ui::Dialog> screen;
};

}  // namespace tests
