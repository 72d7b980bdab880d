// The checks that hold every window of the program: they name each kind of fault they are meant to find, and the
// brush table names every template the program has.
#include "app/CMainFrame.h"
#include "app/ScreenColours.h"
#include "platform/paint/BrushSlots.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WrappingCheckBox.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/WindowBrushes.h"

#include <QDir>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <algorithm>

namespace tests {

namespace {

constexpr int kSampleTemplate = 9961;
// A screen that takes the main-menu brush, and one that takes the dialog brush.
constexpr int kScoreEntryTemplate = 107;
constexpr int kOrderDialogTemplate = 377;

}  // namespace

TEST(WindowChecks, TheBrushTableNamesEveryTemplateOfTheProgramAndNoOther) {
    std::vector<int> templates;
    for (const QString& name : QDir(u":/dialogs"_qs).entryList({u"*.json"_qs})) {
        const int id = name.chopped(5).toInt();
        // The tests' own windows are not the program's.
        if (id != kSampleTemplate) {
            templates.push_back(id);
        }
    }
    std::sort(templates.begin(), templates.end());
    std::vector<int> rows;
    for (const WindowBrushRow& row : windowBrushTable()) {
        rows.push_back(row.templateId);
    }
    EXPECT_GE(templates.size(), 100u) << "the program's templates are linked in";
    EXPECT_EQ(rows, templates);
}

TEST(WindowChecks, AWindowPaintedWithAnotherBrushThanItsRowIsNamed) {
    const std::unique_ptr<app::CMainFrame> frame = MakeProgramFrame();
    ASSERT_NE(frame, nullptr);
    struct Case {
        const char* name;
        int templateId;
        int filledWith;  // -1: not filled
        bool fault;
    };
    const Case cases[] = {
        {"a screen left in the toolkit's colour", kScoreEntryTemplate, -1, true},
        {"a screen in the dialog brush", kScoreEntryTemplate, platform::paint::kDialogBackgroundBrush, true},
        {"a screen in its own brush", kScoreEntryTemplate, platform::paint::kMainBackgroundBrush, false},
        {"a dialog in the screens' brush", kOrderDialogTemplate, platform::paint::kMainBackgroundBrush, true},
        {"a dialog in its own brush", kOrderDialogTemplate, platform::paint::kDialogBackgroundBrush, false},
    };
    for (const Case& c : cases) {
        platform::ui::Dialog window(c.templateId, platform::ui::WindowKind::Screen);
        if (c.filledWith >= 0) {
            app::FillWithFrameBrush(window, c.filledWith);
        }
        EXPECT_EQ(!backgroundFault(window).isEmpty(), c.fault) << c.name;
    }
    ForgetProgramFrameServices();
}

TEST(WindowChecks, EveryKindOfLayoutFaultIsFoundAndNothingElse) {
    platform::ui::Dialog window(kSampleTemplate, platform::ui::WindowKind::Screen);
    ASSERT_TRUE(window.create());
    using Kind = LayoutFault::Kind;
    // 101 fits, 104 wraps over its two lines, 108 stands inside its group and 111 is a vertical bar.
    const std::vector<LayoutFault> expected = {
        {kSampleTemplate, 102, -1, Kind::CaptionCut, {}},     // ↓表裏 in a button two characters wide
        {kSampleTemplate, 103, -1, Kind::CaptionCut, {}},     // a check box's caption past its right edge
        {kSampleTemplate, 105, -1, Kind::CaptionCut, {}},     // 所見文の種類 under the combo beside it
        {kSampleTemplate, 110, -1, Kind::CaptionCut, {}},     // a vertical scroll bar laid along a row
        {kSampleTemplate, 105, 106, Kind::Overlap, {}},       // the label and the combo over each other
        {kSampleTemplate, 109, 107, Kind::CrossesGroup, {}},  // a button over the group's right border
    };
    const std::vector<LayoutFault> found = findLayoutFaults(window);
    for (const LayoutFault& e : expected) {
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const LayoutFault& f) { return f.sameAs(e); }))
            << "not found: " << e.describe().toStdString();
    }
    for (const LayoutFault& f : found) {
        EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [&](const LayoutFault& e) { return e.sameAs(f); }))
            << "found more: " << f.describe().toStdString();
    }
}

TEST(WindowChecks, AMultilineCheckBoxWrapsItsCaptionToTheRoomBesideTheBox) {
    platform::ui::Dialog window(kSampleTemplate, platform::ui::WindowKind::Screen);
    ASSERT_TRUE(window.create());
    const auto* box = dynamic_cast<const platform::ui::WrappingCheckBox*>(window.item(104));
    ASSERT_NE(box, nullptr) << "a multiline check box wraps";
    EXPECT_EQ(dynamic_cast<const platform::ui::WrappingCheckBox*>(window.item(103)), nullptr) << "a plain one not";
    const QFontMetrics metrics(box->font());
    const QStringList lines = platform::ui::wrapCaption(box->text(), metrics, box->captionWidth());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.join(QString()), box->text()) << "nothing lost";
    EXPECT_LE(metrics.horizontalAdvance(lines[0]), box->captionWidth());
    EXPECT_FALSE(lines[1].startsWith(u'。')) << "a closing mark never begins a line";
    EXPECT_EQ(box->text(), u"プレテストの入力をする。"_qs) << "the caption itself is kept";
    // Its own line breaks stand; a caption that fits stays on one line.
    EXPECT_EQ(platform::ui::wrapCaption(u"出席番号\nで指定"_qs, metrics, 1000),
              (QStringList{u"出席番号"_qs, u"で指定"_qs}));
    EXPECT_EQ(platform::ui::wrapCaption(u"国語"_qs, metrics, 1000), QStringList{u"国語"_qs});
}

}  // namespace tests
