/*
 * Clicks through the unit screen of a test class and checks the criteria popup it opens against
 * that class's data. Both tests enter by openPopup, which builds the class, opens the screen,
 * presses the button and hands back the popup held by the main frame. Small helpers turn the grid
 * into joined strings, so a whole table is compared in one expectation. The second test keeps one
 * popup reference across hiding, showing and unit changes, which works because hiding leaves the
 * object alive.
 */
#include "app/CMainFrame.h"
#include "app/CScoreEvalSetBase.h"
#include "classcontext/CClassContext.h"
#include "evalscreens/CCriterion.h"
#include "evalscreens/CriterionIds.h"
#include "tests/evalscreens/EntryDialogFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace evalscreens::criterion;
using evalscreens::CCriterion;

namespace tests {

namespace {

// 255 * 65536: red is the third byte, and the popup must turn it into rgb(255, 0, 0).
constexpr unsigned kStoredRed = 16711680;

class CriteriaPopupTest : public EntryDialogTest {
protected:
    // The unit screen of a class of the level count whose 話・聞 viewpoint of K1 is stored red; the popup shown by
    // 評価基準.
    CCriterion& openPopup(int levels) {
        ScoreClassData data = lockClass();
        // Set before the screen opens, because the class is made from this data; the viewpoint
        // turns up as grid row 1, under the totals.
        data.viewpoints[1].colour = kStoredRed;
        // As a logout does, before the next class.
        m_frame->DeleteCriteriaPopup();
        scores::CScoreSubject& screen = openUnitScreen(data, levels);
        m_screen = &screen;
        QTest::mouseClick(screen.itemAs<QAbstractButton>(app::kCriteriaButton), Qt::LeftButton);
        auto* popup = dynamic_cast<CCriterion*>(m_frame->criteriaPopup());
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    // One grid row as text, such as 表|話・聞|8|6 on three levels; five levels add two more fields.
    static QString row(CCriterion& popup, int r) {
        QStringList texts;
        for (int c = 0; c < popup.grid().columnCount(); ++c) {
            texts << cellAt(popup.grid(), c, r);
        }
        return texts.join(u'|');
    }
    static QStringList rows(CCriterion& popup) {
        QStringList all;
        for (int r = 0; r < popup.grid().GetRowCount(); ++r) {
            all << row(popup, r);
        }
        return all;
    }
    static controls::ColorRef back(CCriterion& popup, int column, int r) {
        return popup.grid().GetCell(column, r)->backColor;
    }

    // Set by openPopup, so a test can go on working the unit choice and the button after the popup
    // is up.
    scores::CScoreSubject* m_screen = nullptr;
};

}  // namespace

TEST_F(CriteriaPopupTest, ShowsTheUnitsTotalsAndViewpointsWithTheAttitudeViewpointLast) {
    // What one level count shows: two mark columns of 72 or four of 36, 144 in total either way,
    // and which header items stay hidden.
    struct Case {
        int levels;
        int markWidth;
        QStringList rows;
        std::vector<int> shownHeaders;
        std::vector<int> hiddenHeaders;
    };
    // The 言語 marks equal those of 漢字 and 言葉 together, 8 + 8 = 16 and 6 + 6 = 12, but the total row
    // is no sum of the rows below it.
    const Case cases[] = {
        {3,
         72,
         {u"-|【合計】|80|60"_qs, u"表|話・聞|8|6"_qs, u"裏|書く|8|6"_qs, u"表|言語|16|12"_qs, u"表|漢字|8|6"_qs,
          u"表|言葉|8|6"_qs, u"-|関意態|0|0"_qs},
         {5954, 5155},
         {5159, 5160, 5161, 5162}},
        {5,
         36,
         {u"-|【合計】|80|60|0|0"_qs, u"表|話・聞|8|6|0|0"_qs, u"裏|書く|8|6|0|0"_qs, u"表|言語|16|12|0|0"_qs,
          u"表|漢字|8|6|0|0"_qs, u"表|言葉|8|6|0|0"_qs, u"-|関意態|0|0|0|0"_qs},
         {5159, 5160, 5161, 5162},
         {5954, 5155}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        CCriterion& popup = openPopup(c.levels);
        EXPECT_TRUE(popup.isVisible());
        EXPECT_EQ(popup.windowTitle(), u"評価基準"_qs);
        EXPECT_EQ(popup.itemText(kUnitName), u"単元K1"_qs);
        EXPECT_EQ(popup.levels(), c.levels);
        EXPECT_EQ(rows(popup), c.rows);
        // An assertion, since the loop below reads each column; the side and viewpoint columns
        // plus a mark column per shown header give 4 or 6.
        ASSERT_EQ(popup.grid().columnCount(), 2 + static_cast<int>(c.shownHeaders.size()));
        for (int m = kFirstMarkColumn; m < popup.grid().columnCount(); ++m) {
            EXPECT_EQ(popup.grid().column(m)->width, c.markWidth);
        }
        for (const int id : c.shownHeaders) {
            EXPECT_FALSE(popup.item(id)->isHidden()) << id;
        }
        for (const int id : c.hiddenHeaders) {
            EXPECT_TRUE(popup.item(id)->isHidden()) << id;
        }
        EXPECT_EQ(back(popup, kSideColumn, 0), platform::paint::rgb(255, 160, 122));
        EXPECT_EQ(back(popup, kFirstMarkColumn, 0), platform::paint::rgb(255, 160, 122)) << "the whole total row";
        EXPECT_EQ(back(popup, kSideColumn, 1), platform::paint::rgb(255, 182, 193)) << "表";
        EXPECT_EQ(back(popup, kSideColumn, 2), platform::paint::rgb(176, 196, 222)) << "裏";
        EXPECT_EQ(back(popup, kViewpointColumn, 1), platform::paint::rgb(255, 0, 0)) << "背景色 16711680 is red";
        EXPECT_EQ(back(popup, kViewpointColumn, 2), platform::paint::rgb(0xC0, 0xC0, 0xFF));
        savePicture(popup, u"criteria_popup_%1_levels"_qs.arg(c.levels));
    }
}

TEST_F(CriteriaPopupTest, FollowsTheScreensUnitAndHidesWithoutGoing) {
    CCriterion& popup = openPopup(3);
    ASSERT_EQ(popup.grid().GetRowCount(), 7);

    // K2 has no viewpoints: its totals only; the popup follows the unit choice even while it is hidden.
    auto* units = m_screen->itemAs<QComboBox>(app::kUnitChoice);
    QTest::mouseClick(popup.itemAs<QAbstractButton>(kCloseButton), Qt::LeftButton);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(m_frame->criteriaPopup(), &popup) << "閉じる only hides it";
    // One step down goes from K1 to K2 through the screen's own handling; the popup is not told
    // directly.
    QTest::keyClick(units, Qt::Key_Down);
    EXPECT_EQ(popup.unitCode(), u"K2"_qs);
    EXPECT_EQ(popup.itemText(kUnitName), u"単元K2"_qs);
    EXPECT_EQ(rows(popup), QStringList{u"-|【合計】|80|60"_qs});

    QTest::mouseClick(m_screen->itemAs<QAbstractButton>(app::kCriteriaButton), Qt::LeftButton);
    EXPECT_TRUE(popup.isVisible());
    QTest::mouseClick(m_screen->itemAs<QAbstractButton>(app::kCriteriaButton), Qt::LeftButton);
    EXPECT_FALSE(popup.isVisible()) << "評価基準 hides a shown popup";

    // The popup shows the rows of the unit it was given, whatever unit the class context remembers.
    popup.SetUnit(u"K1"_qs, u"単元K1"_qs);
    // The context now says K2, so a popup reading it would show one row instead of K1's seven.
    context().SetCurrentUnitCode(u"K2"_qs);
    popup.ShowUnitCriteria();
    EXPECT_EQ(popup.grid().GetRowCount(), 7);

    // No unit (a term without units) leaves the grid empty.
    m_screen->ShowUnitCriteria(QString());
    EXPECT_EQ(popup.grid().GetRowCount(), 0);
    EXPECT_TRUE(popup.itemText(kUnitName).isEmpty());
    // Shown again first, so that close() acts on a visible window.
    popup.show();
    popup.close();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(m_frame->criteriaPopup(), &popup) << "the close box only hides it";
}

}  // namespace tests
