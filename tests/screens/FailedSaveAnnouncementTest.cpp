// A save that does not reach the archive is never announced as done: the status line's "saved" of the save
// animation stays away when the store failed to write while it ran.

#include "app/CMainFrame.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "controls/CExStatusBar.h"
#include "controls/grid/CExGrid.h"
#include "settings/ViewPointIds.h"
#include "store/StoreFaults.h"
#include "tests/screens/ArchiveTexts.h"
#include "tests/screens/ProgramClass.h"
#include "tests/support/GridTyping.h"

#include <QAbstractButton>
#include <QTimer>

#include <optional>

namespace tests {
namespace {

// Failing or not: the same watch must see "saved" after a save that worked, or seeing none would prove nothing.
class FailedSaveAnnouncementTest : public ProgramClassTest, public testing::WithParamInterface<bool> {};

TEST_P(FailedSaveAnnouncementTest, TheStatusLineSaysSavedOnlyWhenTheSaveReachedTheArchive) {
    const bool failing = GetParam();
    login(AwkwardClass(3, 3, false, false));
    platform::ui::Dialog* screen = openScreen(app::kSettingButton, app::kOpinionSettings);
    ASSERT_NE(screen, nullptr);
    auto* grid = dynamic_cast<controls::CExGrid*>(screen->item(settings::viewpointscreen::kGridId));
    ASSERT_NE(grid, nullptr);
    const QString sentence = u"Wqfail"_qs;
    QApplication::setActiveWindow(m_frame.get());
    ASSERT_TRUE(typeIntoCell(*grid, u"所見"_qs, 0, sentence));

    // The status line as the teacher reads it, every few milliseconds while the save and its animation run.
    QStringList seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { seen << m_frame->GetStatusBar()->GetPaneText(0); });
    watch.start(5);
    {
        std::optional<store::ScopedStoreFault> fault;
        if (failing) {
            fault.emplace([](const store::StoreWriteCall& call) { return call.write == store::StoreWrite::Save; });
            m_prompts.answerMessage(platform::ui::IDOK);
        }
        auto* save = screen->itemAs<QAbstractButton>(settings::viewpointscreen::kSaveButton);
        ASSERT_NE(save, nullptr);
        QTest::mouseClick(save, Qt::LeftButton);
        settle();
    }
    seen << m_frame->GetStatusBar()->GetPaneText(0);
    EXPECT_EQ(ArchiveTexts::read(m_class.archive).holds(sentence), !failing);
    EXPECT_EQ(seen.contains(QString::fromUtf16(app::kSavedText)), !failing) << seen.join(u" | "_qs).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Saves, FailedSaveAnnouncementTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Failing" : "Working"; });

}  // namespace
}  // namespace tests
