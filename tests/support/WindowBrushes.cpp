#include "tests/support/WindowBrushes.h"

#include "app/CMainFrame.h"
#include "platform/paint/BrushSlots.h"
#include "platform/ui/Dialog.h"
#include "tests/support/KnownLayoutFaults.h"
#include "tests/support/LayoutFaults.h"

#include <QBrush>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace tests {

namespace {

using enum WindowBackground;

// The tests' own templates, which no window of the program uses.
constexpr int kFirstTestTemplate = 9900;
constexpr int kLastTestTemplate = 9999;

// Sorted by template.
constexpr std::array kRows = {
    WindowBrushRow{103, OwnPainting},     // the main menu: its band of buttons
    WindowBrushRow{105, OwnPainting},     // the login screen: it paints the title or the administrator brush itself
    WindowBrushRow{106, OwnPainting},     // the score page: its pink band above the entry screen
    WindowBrushRow{107, ScreenBrush},     // score entry per test
    WindowBrushRow{108, ScreenBrush},     // the test settings screen with its save bar
    WindowBrushRow{109, DialogOrScreen},  // the test settings page
    WindowBrushRow{113, OwnPainting},     // the grade-total page
    WindowBrushRow{115, ScreenBrush},     // the grade-total class settings
    WindowBrushRow{116, ScreenBrush},     // the file and backup settings page
    WindowBrushRow{119, OwnPainting},     // the evaluation page
    WindowBrushRow{120, OwnPainting},     // the class-report page
    WindowBrushRow{121, OwnPainting},     // the personal-report page
    WindowBrushRow{122, OwnPainting},     // the settings page
    WindowBrushRow{123, OwnPainting},     // the other-PC page
    WindowBrushRow{124, OwnPainting},     // the master-data page
    WindowBrushRow{125, DialogBrush},     // the new-class wizard's class page
    WindowBrushRow{127, Framework},       // the evaluation item editor
    WindowBrushRow{128, ScreenBrush},     // the lock editor
    WindowBrushRow{130, Framework},       // the criteria popup
    WindowBrushRow{131, ScreenBrush},     // the pupil result list
    WindowBrushRow{132, DialogBrush},     // the new-class wizard's test page
    WindowBrushRow{133, DialogBrush},     // the new-class wizard
    WindowBrushRow{135, DialogBrush},     // the new-class confirmation
    WindowBrushRow{136, ScreenBrush},     // the class result list
    WindowBrushRow{137, DialogBrush},     // the wait window
    WindowBrushRow{138, Framework},       // restore a class
    WindowBrushRow{139, Framework},       // the secret question
    WindowBrushRow{140, ScreenBrush},     // the class settings page
    WindowBrushRow{141, ScreenBrush},     // the pupil name list page
    WindowBrushRow{142, Framework},       // the master-data update
    WindowBrushRow{143, Framework},       // the update check
    WindowBrushRow{144, Framework},       // the version popup
    WindowBrushRow{200, ScreenBrush},     // viewpoint totals
    WindowBrushRow{201, ScreenBrush},     // unit totals
    WindowBrushRow{202, DialogBrush},     // the tally range
    WindowBrushRow{204, ScreenBrush},     // take-out and take-back
    WindowBrushRow{208, DialogBrush},     // the per-unit sentence editor
    WindowBrushRow{209, ScreenBrush},     // the study record editor
    WindowBrushRow{210, DialogBrush},     // the mini report card's sentence editor
    WindowBrushRow{229, OwnPainting},     // the print preview in the main view
    WindowBrushRow{230, ScreenBrush},     // the guidance record
    WindowBrushRow{234, Framework},       // the guidance record's five-level thresholds
    WindowBrushRow{235, Framework},       // the guidance record's three-level thresholds
    WindowBrushRow{236, DialogBrush},     // the system folder
    WindowBrushRow{237, OwnPainting},     // the splash picture
    WindowBrushRow{266, DialogBrush},     // the per-term test popup
    WindowBrushRow{268, OwnPainting},     // the writing-help page
    WindowBrushRow{274, Framework},       // the mini report's subject and viewpoint switch
    WindowBrushRow{275, OwnPainting},     // the seal page
    WindowBrushRow{276, ScreenBrush},     // the seal screen
    WindowBrushRow{371, DialogBrush},     // the moral portfolio
    WindowBrushRow{372, ScreenBrush},     // the questionnaire
    WindowBrushRow{373, Framework},       // the evaluation marks
    WindowBrushRow{376, Framework},       // the moral sentence editor
    WindowBrushRow{377, DialogBrush},     // the score list's subject names and order
    WindowBrushRow{378, OwnPainting},     // the school-support page
    WindowBrushRow{379, Framework},       // the moral materials
    WindowBrushRow{380, ScreenBrush},     // the pupil opinion list
    WindowBrushRow{381, DialogBrush},     // the boilerplate picker
    WindowBrushRow{382, DialogBrush},     // the per-pupil sheets' print setup
    WindowBrushRow{383, Framework},       // the class analysis's print setup
    WindowBrushRow{384, Framework},       // the data folder
    WindowBrushRow{385, Framework},       // the year comparison
    WindowBrushRow{386, DialogBrush},     // the pupil matching
    WindowBrushRow{387, Framework},       // the match target
    WindowBrushRow{388, DialogBrush},     // the wait window with its stop button
    WindowBrushRow{389, DialogBrush},     // the performance transition
    WindowBrushRow{390, OwnPainting},     // the print preview popup
    WindowBrushRow{391, Framework},       // the administrator's login
    WindowBrushRow{392, DialogBrush},     // the administrator's registration
    WindowBrushRow{393, DialogBrush},     // the administrator's settings
    WindowBrushRow{394, DialogBrush},     // the special-subject teachers
    WindowBrushRow{395, DialogBrush},     // a special-subject teacher's subjects and classes
    WindowBrushRow{402, Framework},       // the special-subject teacher's login
    WindowBrushRow{506, DialogBrush},     // the master-data sentence list
    WindowBrushRow{5010, ScreenBrush},    // attitude entry
    WindowBrushRow{5172, ScreenBrush},    // unit diagnosis
    WindowBrushRow{5173, ScreenBrush},    // transcript
    WindowBrushRow{5174, ScreenBrush},    // study record
    WindowBrushRow{5175, ScreenBrush},    // yearly results
    WindowBrushRow{5502, ScreenBrush},    // mini report card
    WindowBrushRow{5999, ScreenBrush},    // viewpoint diagnosis
    WindowBrushRow{6000, Framework},      // the number keyboard
    WindowBrushRow{6006, ScreenBrush},    // the class score list
    WindowBrushRow{6007, ScreenBrush},    // the score distribution
    WindowBrushRow{6008, ScreenBrush},    // unit settings
    WindowBrushRow{6009, ScreenBrush},    // evaluation criteria
    WindowBrushRow{6011, ScreenBrush},    // standard opinion sentences
    WindowBrushRow{8017, DialogBrush},    // the per-viewpoint sentence editor
    WindowBrushRow{8049, Framework},      // delete a class
    WindowBrushRow{8051, ScreenBrush},    // score entry by viewpoint tally
    WindowBrushRow{8052, ScreenBrush},    // score statistics
    WindowBrushRow{8074, ScreenBrush},    // score entry by unit tally
    WindowBrushRow{8075, Framework},      // the evaluation keyboard
    WindowBrushRow{8076, ScreenBrush},    // the grade list
    WindowBrushRow{8077, OwnPainting},    // the enlarged score popup: drawn with its own frame and background
    WindowBrushRow{8079, DialogBrush},    // the per-term grade editor
    WindowBrushRow{8080, Framework},      // the version dialog under its picture
    WindowBrushRow{10181, Framework},     // the output formats
    WindowBrushRow{10204, ScreenBrush},   // the unit-list workbook
    WindowBrushRow{10234, OwnPainting},   // the moral page
    WindowBrushRow{10235, ScreenBrush},   // the questionnaire's per-pupil sheet
    WindowBrushRow{10236, ScreenBrush},   // the class analysis
};

static_assert(std::is_sorted(kRows.begin(), kRows.end(), [](const WindowBrushRow& a, const WindowBrushRow& b) {
    return a.templateId < b.templateId;
}));

QString slotName(int slot) {
    return QStringLiteral("brush slot %1").arg(slot);
}

}  // namespace

std::span<const WindowBrushRow> windowBrushTable() {
    return kRows;
}

std::optional<WindowBackground> expectedBackground(int templateId) {
    const auto* row = std::lower_bound(kRows.begin(), kRows.end(), templateId,
                                       [](const WindowBrushRow& r, int id) { return r.templateId < id; });
    if (row == kRows.end() || row->templateId != templateId) {
        return std::nullopt;
    }
    return row->background;
}

QString backgroundFault(const platform::ui::Dialog& window) {
    const std::optional<WindowBackground> expected = expectedBackground(window.templateId());
    if (!expected) {
        return QStringLiteral("template %1 has no row in the window brush table").arg(window.templateId());
    }
    const app::CMainFrame* frame = app::GetMainFrame();
    if (!frame || *expected == OwnPainting) {
        return {};
    }
    if (*expected == Framework) {
        return window.autoFillBackground()
                   ? QStringLiteral("window %1 is filled with %2 where it keeps the toolkit's colour")
                         .arg(window.templateId())
                         .arg(window.palette().brush(QPalette::Window).color().name())
                   : QString();
    }
    std::vector<int> accepted;
    switch (*expected) {
        case DialogBrush:
            accepted = {platform::paint::kDialogBackgroundBrush};
            break;
        case ScreenBrush:
            accepted = {platform::paint::kMainBackgroundBrush};
            break;
        case LoginBrush:
            accepted = {platform::paint::kTitleBackgroundBrush, platform::paint::kAdminBackgroundBrush};
            break;
        case DialogOrScreen:
            accepted = {platform::paint::kDialogBackgroundBrush, platform::paint::kMainBackgroundBrush};
            break;
        case Framework:
        case OwnPainting:
            break;
    }
    const QColor shown = window.palette().brush(QPalette::Window).color();
    for (const int slot : accepted) {
        const QBrush* brush = frame->GetBrush(slot);
        if (brush && window.autoFillBackground() && brush->color() == shown) {
            return {};
        }
    }
    QStringList wanted;
    for (const int slot : accepted) {
        wanted.append(slotName(slot));
    }
    return QStringLiteral("window %1 is filled with %2%3 where it takes %4")
        .arg(window.templateId())
        .arg(shown.name())
        .arg(window.autoFillBackground() ? QString() : u" (not filled)"_qs)
        .arg(wanted.join(u" or "_qs));
}

void watchWindows() {
    platform::ui::Dialog::setInitialisedWatcher([](platform::ui::Dialog& window) {
        if ((window.templateId() >= kFirstTestTemplate && window.templateId() <= kLastTestTemplate) ||
            window.property(kStandInProperty).toBool()) {
            return;
        }
        const QString fault = backgroundFault(window);
        EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        // A dialog stands as its template lays it out; a screen is laid out by its page, and looked at there.
        if (window.dialogTemplate() && !window.dialogTemplate()->hasStyle(u"child"_qs)) {
            expectOnlyKnownFaults(findLayoutFaults(window, ComboChoices::Shown), knownDialogFaults(), false);
        }
    });
}

}  // namespace tests
