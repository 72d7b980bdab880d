// The per-pupil sheets give their font slots the engine's style bits, as the transcript and the yearly results read
// the style numbers they are given: plain 0, bold 1, and the sheets' "second face" bit 2 (the first configured
// face, REPORT1). Each sheet is looked at in the book its screen shows.

#include "records/views/IndRepMiniReport.h"
#include "records/views/MiniReportIds.h"
#include "records/views/UnitDiagnosisIds.h"
#include "records/views/ViewpointDiagnosisIds.h"
#include "reports/engine/CExReport.h"
#include "tests/records/views/PerPupilScreenFixture.h"

#include <QComboBox>

#include <map>

namespace tests {
namespace {

class SheetFontStylesTest : public PerPupilScreenTest {};

TEST_F(SheetFontStylesTest, EverySlotTakesTheStyleBitsOfItsTable) {
    struct Case {
        const char* sheet;
        int templateId;
        int material;  // the mini card's material combo, -1 for the other screens
        std::map<int, int> styles;
    };
    const std::map<int, int> personal{{0, 0}, {1, 2}, {2, 2}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 0}, {8, 0}, {9, 2}};
    const Case cases[] = {
        {"unit diagnosis", records::views::unitdiagnosis::kTemplate, -1, personal},
        {"viewpoint diagnosis", records::views::viewpointdiagnosis::kTemplate, -1, personal},
        {"mini card",
         records::views::minireport::kTemplate,
         0,
         {{0, 1},
          {1, 0},
          {2, 0},
          {3, 1},
          {4, 2},
          {5, 1},
          {6, 0},
          {7, 2},
          {8, 0},
          {9, 0},
          {10, 0},
          {11, 0},
          {12, 0},
          {13, 2},
          {14, 2},
          {15, 2},
          {16, 2}}},
        {"radar card", records::views::minireport::kTemplate, 2, {{0, 1}, {1, 1}, {3, 0}, {4, 0}, {5, 2}, {6, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        auto& view = open<records::views::CViewIndBase>(c.templateId);
        if (c.material >= 0) {
            auto* combo = view.itemAs<QComboBox>(records::views::minireport::kMaterialCombo);
            ASSERT_NE(combo, nullptr);
            combo->setCurrentIndex(c.material);
            view.notifyCommand(records::views::minireport::kMaterialCombo, platform::ui::CBN_SELCHANGE);
            SettleEvents();
        }
        const reports::CReportBook* book = view.report()->book();
        ASSERT_NE(book, nullptr);
        std::map<int, int> styles;
        for (const auto& [slot, style] : c.styles) {
            styles[slot] = book->fontSlots[static_cast<size_t>(slot)].created
                               ? book->fontSlots[static_cast<size_t>(slot)].style
                               : -1;
        }
        EXPECT_EQ(styles, c.styles);
    }
}

}  // namespace
}  // namespace tests
