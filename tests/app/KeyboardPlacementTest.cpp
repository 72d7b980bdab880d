// The software keyboard's first place on a page of 100 x 100: where what it hides costs least, and among places of
// the same cost the one nearest to the place preferred.

#include "app/KeyboardPlacement.h"

#include <gtest/gtest.h>

using namespace app;

TEST(KeyboardPlacement, TheKeyboardHidesLeastAndKeepsNearThePreferredPlace) {
    // A keyboard of 40 x 30 fits with its corner at x 0 to 60 and y 0 to 70, so the preferred (90,
    // 95) is pulled back to (60, 70).
    const QRect page(0, 0, 100, 100);
    const QSize keyboard(40, 30);
    const QRect heading(0, 0, 100, 10);
    const struct {
        const char* name;
        std::vector<CoveredPart> parts;
        QPoint preferred;
        QPoint expected;
    } cases[] = {
        {"nothing to hide: the preferred place", {}, QPoint(50, 60), QPoint(50, 60)},
        {"a preferred place off the page comes back onto it", {}, QPoint(90, 95), QPoint(60, 70)},
        {"clear of the rows, nearest to the preferred place",
         {{heading, kKeepInSight}, {QRect(0, 10, 100, 40), kRowCover}},
         QPoint(60, 20),
         QPoint(60, 50)},
        {"rows down to the grid's end: at the bottom, hiding the fewest",
         {{heading, kKeepInSight}, {QRect(0, 10, 100, 80), kRowCover}},
         QPoint(60, 20),
         QPoint(60, 70)},
        {"too little room below the rows: over the view rather than the rows",
         {{heading, kKeepInSight}, {QRect(0, 10, 100, 50), kRowCover}, {QRect(0, 80, 100, 20), kViewCover}},
         QPoint(60, 0),
         QPoint(60, 60)},
        {"no room left: over the rows rather than the button beside them",
         {{QRect(0, 0, 100, 60), kKeepInSight},
          {QRect(0, 60, 50, 40), kControlCover},
          {QRect(50, 60, 50, 40), kRowCover}},
         QPoint(0, 70),
         QPoint(50, 70)},
        {"the heading stays in sight whatever else is hidden",
         {{QRect(0, 0, 100, 40), kKeepInSight}, {QRect(0, 40, 100, 60), kControlCover}},
         QPoint(30, 0),
         QPoint(30, 40)},
    };
    // In the view case the rows end at y 59. At y 60 the keyboard spans 60 to 89 and hides ten
    // lines of the view; any higher it would hide rows, which cost more. In the button case only x
    // 50 to 60 misses the button, and 50 is nearest to the preferred 0.
    for (const auto& c : cases) {
        EXPECT_EQ(LeastCoveringPlace(page, keyboard, c.parts, c.preferred), c.expected) << c.name;
    }
}

TEST(KeyboardPlacement, AKeyboardLargerThanThePageStandsAtItsTopLeft) {
    // Only the width is too large, yet the preferred y of 40, which would fit, is given up as
    // well: both coordinates fall back to the page's corner.
    EXPECT_EQ(LeastCoveringPlace(QRect(10, 20, 100, 50), QSize(120, 30), {}, QPoint(50, 40)), QPoint(10, 20));
}
