/*
 * Gives the controls their fonts and colours, fits the grid to the window height and paints the
 * header band above it. The band is painted by the screen itself from fixed pixel positions, which
 * have to line up with the column widths of the grid. Its colours and item names come from m_items
 * and m_rules, so it shows the subject and unit that are loaded at the time of painting.
 */
#include "app/CMainFrame.h"
#include "app/ControlFonts.h"
#include "classdata/DisplayTables.h"
#include "evalscreens/CEvaluationSetClass.h"
#include "evalscreens/EvaluationSetIds.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"

#include <QResizeEvent>

namespace evalscreens {

namespace {

QString paintText(const char16_t* s) {
    return QString::fromUtf16(s);
}

// Layout (pixels).
constexpr int kGridLeft = 5;
// The grid's top edge is also the lower edge of the header band.
constexpr int kGridTop = 158;
constexpr int kGridWidth = 739;
// Height of the window that the grid cannot have: 158 above it and 11 left free below.
constexpr int kGridHeightLess = 169;
constexpr int kBarLeft = 744;
constexpr int kBarTop = 159;
constexpr int kBarWidth = 25;
// The header band above the grid.
constexpr int kHeadTop = 36;
constexpr int kHeadX = kGridLeft;
constexpr int kItemsLeft = 246;
constexpr int kItemsRight = 680;
constexpr int kOverallLeft = 680;
constexpr int kOverallLockLeft = 711;
constexpr int kHeadRight = 742;
// One pixel wider than the distance between the two overall columns, 711 - 680 = 31, so the bands
// share a pixel column. The last one reaches 711 + 32 - 1 = 742, which is kHeadRight.
constexpr int kHeadColumnWidth = 32;
constexpr int kItemNameX = 270;
constexpr int kItemNameY = 42;
constexpr QPoint kOverallName{704, 74};
constexpr QPoint kOverallLockName{735, 52};
constexpr int kHeadSpacing = 3;

// Fonts of the main frame.
constexpr int kDialogFont = 0;
constexpr int kLabelFont = 1;
constexpr int kMarkFont = 5;
constexpr int kBoldVerticalFont = 6;
constexpr int kVerticalFont = 11;
constexpr int kArrowFont = 19;

constexpr app::ControlFont kFonts[] = {
    {kNumberHead, kDialogFont},
    {kAbsenceHead, kDialogFont},
    {kItemsHead, kDialogFont},
    {kNameHead, kDialogFont},
    {app::kTermChoice, kDialogFont},
    {app::kUnitChoice, kDialogFont},
    {kTermLabel, kLabelFont},
    {kUnitLabel, kLabelFont},
    {kDirectionGroup, kLabelFont},
    {kLinkGroup, kLabelFont},
    {kMarkGroup, kLabelFont},
    {kPretestGroup, kLabelFont},
    {kAutoGroup, kLabelFont},
    {kPretestCheck, kLabelFont},
    {app::kLockCheck, kLabelFont},
    {kItemEditButton, kLabelFont},
    {kLockAllButton, kLabelFont},
    {kUnlockAllButton, kLabelFont},
    {kRecalcAllButton, kLabelFont},
    {kLinkAllButton, kLabelFont},
    {app::kSaveButton, kLabelFont},
    {app::kCancelButton, kLabelFont},
    {app::kKeyboardButton, kLabelFont},
    {app::kLockSettingsButton, kLabelFont},
    {app::kCriteriaButton, kLabelFont},
    {app::kMoveRightEvaluation, kArrowFont},
    {app::kMoveDownEvaluation, kArrowFont},
};

// The position is the mark index that the buttons and the letter keys use, A being 0. An index
// past the end means the clear button.
constexpr std::array<char16_t, 5> kMarks = {u'A', u'B', u'C', u'D', u'E'};

}  // namespace

void CEvaluationSetClass::styleControls() {
    app::ApplyControlFonts(*this, kFonts);
    const app::CMainFrame* frame = app::GetMainFrame();
    const platform::paint::Font* markFont = frame ? frame->GetFont(kMarkFont) : nullptr;
    const auto styleMark = [markFont](controls::CExButton& button, int mark) {
        button.SetThemed(false);
        button.SetFaceColor(kEvenRowWhite);
        // クリア is black; the marks have their colours.
        button.SetTextColor(mark < static_cast<int>(kMarks.size())
                                ? classdata::EvaluationMarkColour(QString(kMarks[mark]))
                                : kRuleBlack);
        if (markFont && mark < static_cast<int>(kMarks.size())) {
            button.setFont(markFont->qfont());
        }
    };
    for (size_t i = 0; i < m_fiveMarks.size(); ++i) {
        styleMark(m_fiveMarks[i], static_cast<int>(i));
    }
    for (size_t i = 0; i < m_threeMarks.size(); ++i) {
        // The last button of this set clears. By its own position, 3 in a set of four, it would
        // get the colour and font of D, so it is given kClearMark instead.
        styleMark(m_threeMarks[i], i + 1 == m_threeMarks.size() ? kClearMark : static_cast<int>(i));
    }
    for (controls::CExStatic& head : m_heads) {
        head.SetNoFrame(true);
        head.SetBackColor(kHeadLeft);
        head.SetTextColor(kRuleBlack);
    }
}

void CEvaluationSetClass::layout() {
    // The grid height is cut to whole rows, so no row shows in part. Were a row 20 high, a window
    // of 700 would leave 531 and give 520. The inner max keeps a very low window from going
    // negative, and the outer one leaves at least one row.
    m_gridHeight = std::max(std::max(height() - kGridHeightLess, 0) / kRowHeight * kRowHeight, kRowHeight);
    m_grid.setGeometry(kGridLeft, kGridTop, kGridWidth, m_gridHeight);
    if (QWidget* bar = item(kGridScrollBar)) {
        // The bar starts one pixel below the grid's top and is one pixel shorter, so both end at
        // the same height.
        bar->setGeometry(kBarLeft, kBarTop, kBarWidth, m_gridHeight - 1);
    }
}

std::vector<app::CoveredPart> CEvaluationSetClass::KeyboardCoveredParts() const {
    std::vector<app::CoveredPart> parts = CScoreEvalSetBase::KeyboardCoveredParts();
    // The header band is added to the base class's parts as one to keep in sight, since the
    // columns cannot be told apart without it.
    parts.push_back({QRect(QPoint(kHeadX, kHeadTop), QPoint(kHeadRight, kGridTop - 1)), app::kKeepInSight});
    return parts;
}

void CEvaluationSetClass::resizeEvent(QResizeEvent* event) {
    CScoreEvalSetBase::resizeEvent(event);
    layout();
}

void CEvaluationSetClass::paintEvent(QPaintEvent* event) {
    platform::paint::PaintContext pc(*this, event);
    const int bottom = kGridTop;
    const auto band = [&](int left, int right, platform::paint::ColorRef colour) {
        // A QRect made from two points includes both corners, so 1 is taken off the right and
        // bottom edges to make them exclusive.
        pc.FillSolidRect(QRect(QPoint(left, kHeadTop), QPoint(right - 1, bottom - 1)), colour);
    };
    band(kHeadX, kItemsLeft, kHeadLeft);
    const int items = shownItems();
    for (int i = 0; i < items; ++i) {
        const int left = kItemsLeft + kItemWidth * i;
        band(left, left + kItemWidth, IsNumericItem(*m_items[static_cast<size_t>(i)]) ? kHeadNumeric : kHeadMark);
    }
    // Fills the stretch behind the unused item columns. If the shown items reach kItemsRight, the
    // rectangle has no width.
    band(kItemsLeft + kItemWidth * items, kItemsRight, kHeadEmpty);
    band(kOverallLeft, kOverallLeft + kHeadColumnWidth, m_rules.numericOverall ? kHeadNumeric : kHeadMark);
    band(kOverallLockLeft, kOverallLockLeft + kHeadColumnWidth, kLightBlue);

    pc.OpenPen(platform::paint::kCosmeticPen, kRuleGrey, 1, platform::paint::PS_SOLID);
    // The rules come after the fills, which would cover them, and the black frame comes last so
    // that it lies over the grey at the edges.
    for (int x = kItemsLeft; x <= kHeadRight; x += kItemWidth) {
        pc.MoveTo(x, kHeadTop);
        pc.LineTo(x, bottom);
    }
    pc.ClosePen();
    pc.OpenPen(platform::paint::kCosmeticPen, kRuleBlack, 1, platform::paint::PS_SOLID);
    pc.MoveTo(kHeadX, kHeadTop);
    pc.LineTo(kHeadRight, kHeadTop);
    pc.LineTo(kHeadRight, bottom);
    pc.LineTo(kHeadX, bottom);
    pc.LineTo(kHeadX, kHeadTop);
    pc.ClosePen();

    const app::CMainFrame* frame = app::GetMainFrame();
    const platform::paint::Font* bold = frame ? frame->GetFont(kBoldVerticalFont) : nullptr;
    const platform::paint::Font* vertical = frame ? frame->GetFont(kVerticalFont) : nullptr;
    pc.SetTextColor(kRuleBlack);
    for (int i = 0; i < items; ++i) {
        // Names step by the column width: the third item, index 2, is drawn at 270 + 2 *
        // kItemWidth. Without a main frame the font passed is null.
        pc.DrawTextAt(m_items[static_cast<size_t>(i)]->itemName, kItemNameX + kItemWidth * i, kItemNameY, bold, 0);
    }
    pc.DrawTextAt(paintText(kOverallHeadText), kOverallName.x(), kOverallName.y(), vertical, kHeadSpacing);
    pc.DrawTextAt(paintText(kOverallLockHeadText), kOverallLockName.x(), kOverallLockName.y(), vertical, kHeadSpacing);
}

}  // namespace evalscreens
