// A page that fits the screen it shows below its band fits it also while the menu waits.
//
// A box whose set-up follows another control's state (「漢字」と「言葉」を「言語」にまとめる follows 国語) is set up
// from that control's own state, also while the menu waits disabled as the screen is set up: the grade-total page waits
// so while it reads the grade's classes, and any page while the class is being saved. The box then answers a click: the
// box, the page and the class's setting change.

#include "app/CMainBase.h"
#include "app/CMenuPage.h"
#include "app/ClientArea.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/Notifications.h"
#include "records/views/CViewIndBase.h"
#include "records/views/IndividualViewIds.h"
#include "reports/class/screens/ClassTallyScreen.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CReportBook.h"
#include "reports/engine/CReportPage.h"
#include "support/screens/SupportScreenIds.h"
#include "tests/screens/ProgramClass.h"
#include "tests/support/ProgramFrame.h"
#include "totals/screens/GradeTotalScreenIds.h"

#include <QAbstractButton>
#include <QTest>

namespace tests {
namespace {

// The texts of the page a screen's report control shows.
QStringList shownTexts(platform::ui::Dialog& screen) {
    const reports::CExReport* report = nullptr;
    if (auto* view = dynamic_cast<records::views::CViewIndBase*>(&screen)) {
        report = view->report();
    } else if (auto* tally = dynamic_cast<reports::classscreens::ClassTallyScreen*>(&screen)) {
        report = tally->report();
    }
    const reports::CReportBook* book = report ? report->book() : nullptr;
    const reports::CReportPage* page = book ? book->pageAt(report->currentPage()) : nullptr;
    QStringList texts;
    if (page) {
        for (const auto& row : page->rows) {
            for (const auto& cell : row) {
                if (cell && cell->used && !cell->text.isEmpty()) {
                    texts << cell->text;
                }
            }
        }
    }
    return texts;
}

class SetupEnableTest : public ProgramClassTest {
protected:
    // Opens the screen of the page's button as the page does, while the menu waits disabled; another of the page's
    // screens first when the page shows that one already.
    platform::ui::Dialog* openWhileTheMenuWaits(int band, int button, int dialogId, int otherButton) {
        if (!openScreen(band)) {
            return nullptr;
        }
        if (shownScreen()->templateId() == dialogId && !openScreen(band, otherButton)) {
            return nullptr;
        }
        auto* shownPage = dynamic_cast<platform::ui::Dialog*>(shownScreen()->parentWidget());
        if (!shownPage) {
            return nullptr;
        }
        menu().setEnabled(false);
        shownPage->notifyCommand(button, platform::ui::BN_CLICKED);
        settle();
        menu().setEnabled(true);
        settle();
        return shownScreen();
    }
};

TEST_F(SetupEnableTest, TheLanguageBoxFollows国語EvenWhileThePageWaits) {
    namespace classlist = totals::screens::classlist;
    const struct {
        const char* name;
        int band;
        int button;
        int dialogId;
        int box;
        int japanese;
    } screens[] = {
        // The grade-total page makes the menu wait itself.
        {"学年 クラス成績一覧", app::kGradeTotalButton, app::kGradeClassList, classlist::kTemplate,
         classlist::kLanguageBox, classlist::kSubjectBoxes[0]},
        {"観点別個人診断表", app::kPersonReportButton, app::kPersonPointReport, 5999,
         records::views::kMergeLanguageCheck, records::views::kSubjectCheckIds[0]},
        {"観点別単元一覧", app::kPersonReportButton, 1514, 8052, records::views::kMergeLanguageCheck,
         records::views::kSubjectCheckIds[0]},
        {"成績表", app::kPersonReportButton, 1010, 5173, records::views::kMergeLanguageCheck,
         records::views::kSubjectCheckIds[0]},
        {"年間成績推移表", app::kPersonReportButton, 1012, 5175, records::views::kMergeLanguageCheck,
         records::views::kSubjectCheckIds[0]},
        {"ミニ通知表", app::kPersonReportButton, 1013, 5502, records::views::kMergeLanguageCheck,
         records::views::kSubjectCheckIds[0]},
        {"指導要録", app::kPersonReportButton, 1610, 230, records::views::kMergeLanguageCheck,
         records::views::kSubjectCheckIds[0]},
    };
    FullClassOptions options;
    options.pupils = 5;
    login(options);
    // The grade-total list is rebuilt at once when a box is clicked.
    m_frame->ClassContext().applicationState().runningTotals = true;
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        platform::ui::Dialog* screen = s.band == app::kGradeTotalButton
                                           ? openScreen(s.band, s.button)
                                           : openWhileTheMenuWaits(s.band, s.button, s.dialogId,
                                                                   s.button == 1610 ? app::kPersonPointReport : 1610);
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->templateId(), s.dialogId);
        const auto* japanese = screen->itemAs<QAbstractButton>(s.japanese);
        auto* box = screen->itemAs<QAbstractButton>(s.box);
        ASSERT_TRUE(japanese && box);
        ASSERT_TRUE(japanese->isEnabled()) << "the class has 国語";
        if (!box->isEnabled()) {
            ADD_FAILURE() << "the box follows 国語, but stays disabled";
            continue;
        }

        const bool merged = m_frame->ClassContext().applicationState().languageAndKanji;
        EXPECT_EQ(box->isChecked(), merged);
        const QStringList before = shownTexts(*screen);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        settle();
        EXPECT_EQ(box->isChecked(), !merged);
        EXPECT_EQ(m_frame->ClassContext().applicationState().languageAndKanji, !merged);
        EXPECT_NE(shownTexts(*screen), before) << "the page shows 国語 otherwise";
    }
}

}  // namespace
}  // namespace tests

namespace tests {
namespace {

// A page resized while the menu waits disabled still fits the screen it shows below its band.
TEST_F(SetupEnableTest, APageResizedWhileTheMenuWaitsFitsItsScreen) {
    const struct {
        const char* name;
        int band;
        int button;
    } pages[] = {
        {"観点別得点集計表", app::kClassReportButton, app::kClassPointReport},
        {"児童成績一覧表", app::kSchoolSupportButton, support::screens::page::kScoreListButton},
    };
    FullClassOptions options;
    options.pupils = 5;
    login(options);
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        menu().resize(app::kClientWidth, app::kClientHeight);
        settle();
        platform::ui::Dialog* screen = openScreen(p.band, p.button);
        ASSERT_NE(screen, nullptr);
        menu().setEnabled(false);
        menu().resize(app::kClientWidth + 50, app::kClientHeight + 15);
        settle();
        const QWidget* page = screen->parentWidget();
        ASSERT_EQ(page->width(), app::kClientWidth + 50);
        EXPECT_EQ(screen->geometry(),
                  QRect(0, app::kPageBandHeight, page->width(), page->height() - app::kPageBandHeight));
        menu().setEnabled(true);
    }
    menu().resize(app::kClientWidth, app::kClientHeight);
}

}  // namespace
}  // namespace tests
