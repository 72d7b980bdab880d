// The subject and viewpoint switch of the mini report cards: subjects the class lacks stay off, 全選択 and 全解除,
// the 言語 box following 漢字 and 言葉, and closing with and without the question.
//
// The fixture class tests 国語, 社会 and 算数 (and 音楽); it lacks 理科 and 英語.

#include "records/sheets/MiniReportOptions.h"
#include "records/views/CIndRepMiniRepSubject.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace tests {
namespace {

using records::MiniReportOptions;
using records::views::CIndRepMiniRepSubject;

constexpr int kAll = 0x1F;
constexpr int kScience = 0x8;
constexpr int kEnglish = 0x10;
// Boxes and buttons of the switch.
constexpr int kLanguageAll = 9979;
constexpr int kLanguageNone = 5571;
constexpr int kLanguageAttitude = 9951;
constexpr int kKanji = 9955;
constexpr int kWords = 9956;
constexpr int kMergedLanguage = 9957;
constexpr int kMerge = 1959;
constexpr int kAttitude = 9950;
constexpr int kScienceBox = 1189;
constexpr int kScienceAll = 5576;
constexpr int kApply = 9977;
constexpr int kCancel = 10002;

// Index of a viewpoint among the block's flags.
size_t flag(int viewpoint) {
    for (size_t i = 0; i < records::kMiniReportViewpointCodes.size(); ++i) {
        if (records::kMiniReportViewpointCodes[i] == viewpoint) {
            return i;
        }
    }
    return 0;
}

class MiniReportSwitchTest : public OpenClassTest {
protected:
    void SetUp() override {
        OpenClassTest::SetUp();
        openClass();
    }
    CIndRepMiniRepSubject& open() {
        dialog = std::make_unique<CIndRepMiniRepSubject>(options, *context);
        EXPECT_TRUE(dialog->create());
        dialog->show();
        return *dialog;
    }
    bool checked(int id) const { return dialog->itemAs<QAbstractButton>(id)->isChecked(); }
    bool enabled(int id) const { return dialog->item(id)->isEnabled(); }
    bool shown(int id) const { return !dialog->item(id)->isHidden(); }

    ScriptedPrompter prompts;
    MiniReportOptions options;
    std::unique_ptr<CIndRepMiniRepSubject> dialog;
};

TEST_F(MiniReportSwitchTest, SubjectsTheClassLacksStayOffAndDisabledBoxesAreLeftAlone) {
    options.subjectMask = kAll;
    options.attitudeShown = false;
    CIndRepMiniRepSubject& d = open();
    EXPECT_FALSE(checked(kScienceBox));
    EXPECT_FALSE(enabled(kScienceBox));
    EXPECT_FALSE(enabled(kScienceAll));
    EXPECT_FALSE(enabled(kLanguageAttitude)) << "attitudes are not shown";

    ASSERT_TRUE(PressButton(d, kLanguageAll));
    EXPECT_FALSE(checked(kLanguageAttitude));
    EXPECT_TRUE(checked(kKanji));
    d.StoreOptions();
    EXPECT_EQ(options.subjectMask & (kScience | kEnglish), 0);
    EXPECT_EQ(options.subjectMask & 0x7, 0x7);
    EXPECT_FALSE(options.viewpoints[flag(101)]);
    EXPECT_TRUE(options.viewpoints[flag(102)]);
    EXPECT_TRUE(options.viewpoints[flag(105)]) << "the hidden 言語 box is selected too";

    // The attitude box on: each chosen subject's attitude viewpoint is enabled and checked.
    ASSERT_TRUE(PressButton(d, kAttitude));
    EXPECT_TRUE(enabled(kLanguageAttitude));
    EXPECT_TRUE(checked(kLanguageAttitude));
}

TEST_F(MiniReportSwitchTest, TheLanguageBoxFollowsKanjiAndWords) {
    options.subjectMask = kAll;
    options.viewpoints[flag(152)] = true;
    CIndRepMiniRepSubject& d = open();
    EXPECT_TRUE(shown(kKanji));
    EXPECT_FALSE(shown(kMergedLanguage));

    ASSERT_TRUE(PressButton(d, kMerge));
    EXPECT_FALSE(shown(kKanji));
    EXPECT_TRUE(shown(kMergedLanguage));
    EXPECT_TRUE(checked(kMergedLanguage));

    // Merged, 全解除 clears the hidden boxes as well.
    ASSERT_TRUE(PressButton(d, kLanguageNone));
    d.StoreOptions();
    EXPECT_TRUE(options.languageCombined);
    EXPECT_FALSE(options.viewpoints[flag(151)]);
    EXPECT_FALSE(options.viewpoints[flag(152)]);
    EXPECT_FALSE(options.viewpoints[flag(105)]);
}

TEST_F(MiniReportSwitchTest, ClosingAsksOnlyAfterAnEdit) {
    options.subjectMask = kAll;
    CIndRepMiniRepSubject& d = open();
    ASSERT_TRUE(PressButton(d, kKanji));
    ASSERT_TRUE(PressButton(d, kApply));
    EXPECT_TRUE(options.viewpoints[flag(151)]);
    ASSERT_TRUE(PressButton(d, kCancel));
    EXPECT_TRUE(prompts.messageTexts().isEmpty());
    EXPECT_FALSE(d.isVisible());

    // Edited: Cancel keeps the switch open, Yes stores and closes.
    CIndRepMiniRepSubject& again = open();
    ASSERT_TRUE(PressButton(again, kWords));
    prompts.answerMessage(platform::ui::IDCANCEL);
    ASSERT_TRUE(PressButton(again, kCancel));
    EXPECT_TRUE(again.isVisible());
    EXPECT_FALSE(options.viewpoints[flag(152)]);
    prompts.answerMessage(platform::ui::IDYES);
    ASSERT_TRUE(PressButton(again, kCancel));
    EXPECT_FALSE(again.isVisible());
    EXPECT_TRUE(options.viewpoints[flag(152)]);
    EXPECT_EQ(prompts.messageTexts().count(QString::fromUtf16(records::views::kSwitchSaveQuestion)), 2);
}

}  // namespace
}  // namespace tests
