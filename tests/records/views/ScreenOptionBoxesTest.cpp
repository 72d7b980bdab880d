// The option boxes of the per-pupil screens that their common base handles: a click changes the box, the page and
// the screen setting kept for the class, and the setting comes back at the next login. The attitude viewpoint
// "関意態" of 算数 is on the page exactly while "関・意・態を表示する" is checked: among the yearly results' rows, the
// viewpoint diagnosis chart's axes and the mini report card's chart labels.
//
// The record class's 算数 unit K1 tests 関意態 too: 青木 scored 8 of 10 there.

#include "accounts/ApplicationState.h"
#include "classcontext/CClassContext.h"
#include "records/sheets/MiniReportGraphData.h"
#include "records/sheets/ViewpointRadar.h"
#include "records/views/CViewIndBase.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/MiniReportIds.h"
#include "records/views/ViewpointDiagnosisIds.h"
#include "records/views/YearlyResultsIds.h"
#include "reports/book/CReportBook.h"
#include "reports/engine/CExReport.h"
#include "store/SaveXmlChecked.h"
#include "tests/records/views/PerPupilScreenFixture.h"

#include <QTest>

namespace tests {
namespace {

using namespace records::views;

const QString kAttitudeViewpoint = u"関意態"_qs;

FixtureClassOptions attitudeClass() {
    FixtureClassOptions o = PupilRecordClass();
    const QString unit = u"K1"_qs;
    o.extraCriteriaRows += CriteriaRow(unit, 301, 2, kAttitudeViewpoint, kRecordMaths, 10);
    o.unitScoreRows += ScoreRow(0, unit, 301, 2, 8, kRecordMaths);
    for (const int period : {1, 0}) {
        o.termViewpointRows += TermViewpointRow(period, kRecordMaths, 301);
    }
    return o;
}

// The viewpoints the page shows: its cells' texts, or the names its charts draw.
using ShownViewpoints = QStringList (*)(const reports::CReportPage& page);

QStringList cellTexts(const reports::CReportPage& page) {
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

QStringList chartNames(const reports::CReportPage& page) {
    QStringList names;
    for (const auto& row : page.rows) {
        for (const auto& cell : row) {
            const reports::ReportGraphData* data = cell && cell->object ? cell->object->graphData.get() : nullptr;
            if (const auto* radar = dynamic_cast<const records::ViewpointRadarData*>(data)) {
                names << radar->axes;
            } else if (const auto* card = dynamic_cast<const records::MiniReportGraphData*>(data)) {
                names << card->labels;
            }
        }
    }
    return names;
}

// The pupil's figure the page's charts draw on the attitude axis; -1 when no chart draws that axis.
int attitudeFigure(const reports::CReportPage& page) {
    for (const auto& row : page.rows) {
        for (const auto& cell : row) {
            const reports::ReportGraphData* data = cell && cell->object ? cell->object->graphData.get() : nullptr;
            QStringList names;
            const std::vector<int>* values = nullptr;
            if (const auto* radar = dynamic_cast<const records::ViewpointRadarData*>(data)) {
                names = radar->axes;
                values = &radar->pupil;
            } else if (const auto* card = dynamic_cast<const records::MiniReportGraphData*>(data)) {
                names = card->labels;
                values = &card->pupilValues;
            }
            const qsizetype at = names.indexOf(kAttitudeViewpoint);
            if (values && at >= 0 && static_cast<size_t>(at) < values->size()) {
                return (*values)[static_cast<size_t>(at)];
            }
        }
    }
    return -1;
}

class ScreenOptionBoxesTest : public PerPupilScreenTest {
protected:
    void SetUp() override {
        PerPupilScreenTest::SetUp();
        screen.reset();
        frame.reset();
        classArchive = writeFixtureClass(attitudeClass());
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        login();
        frame->resize(app::kClientWidth, app::kClientHeight + 24);
        frame->show();
    }
    // As the program's login does: the main menu keeps the screens' settings of the class.
    void login() {
        frame->ClassContext().SetMainMenuAttached(true);
        ASSERT_TRUE(OpenClassInFrame(*frame, classArchive));
        frame->ClassContext().screen().values.SetNumber(classcontext::kRowCurrentPupil, 0);
    }
    records::views::CViewIndBase& openView(int templateId) { return open<records::views::CViewIndBase>(templateId); }
    void clickBox(int id) {
        auto* box = screen->itemAs<QAbstractButton>(id);
        ASSERT_NE(box, nullptr) << id;
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        SettleEvents();
    }
    // What the page the screen shows has of the viewpoints.
    static QStringList shown(records::views::CViewIndBase& view, ShownViewpoints viewpoints) {
        const reports::CReportBook* book = view.report() ? view.report()->book() : nullptr;
        const reports::CReportPage* page = book ? book->pageAt(view.shownNumber() - 1) : nullptr;
        return page ? viewpoints(*page) : QStringList();
    }
    static int shownFigure(records::views::CViewIndBase& view) {
        const reports::CReportBook* book = view.report() ? view.report()->book() : nullptr;
        const reports::CReportPage* page = book ? book->pageAt(view.shownNumber() - 1) : nullptr;
        return page ? attitudeFigure(*page) : -1;
    }
    // As a logout and the next login do: the settings written into the class and read back.
    void loginAgain() {
        screen.reset();
        ASSERT_TRUE(accounts::SaveScreenSettings(frame->ClassContext()));
        ASSERT_TRUE(store::SaveXmlChecked(classArchive, u"class.xml"_qs));
        login();
    }
};

TEST_F(ScreenOptionBoxesTest, TheAttitudeBoxChangesThePageAndIsKeptAcrossLogins) {
    const struct {
        const char* name;
        int templateId;
        int selection;
        int row;
        ShownViewpoints viewpoints;
    } screens[] = {
        {"観点別個人診断表", viewpointdiagnosis::kTemplate, classcontext::kViewpointDiagnosisSelection,
         classcontext::kRowViewpointDiagnosisAttitude, chartNames},
        {"年間成績推移表", yearly::kTemplate, classcontext::kYearlyResultsSelection, classcontext::kRowYearlyAttitude,
         cellTexts},
        {"ミニ通知表", minireport::kTemplate, classcontext::kMiniReportSelection, classcontext::kRowMiniReportAttitude,
         chartNames},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        chooseMaths(s.selection);
        frame->ClassContext().screen().values.SetFlag(s.row, false);
        // The first term: the one the unit is in.
        frame->ClassContext().screen().setCurrentTermPosition(0);
        records::views::CViewIndBase& view = openView(s.templateId);
        ASSERT_FALSE(checked(view, kAttitudeCheck));
        EXPECT_FALSE(shown(view, s.viewpoints).contains(kAttitudeViewpoint))
            << shown(view, s.viewpoints).join(u'|').toStdString();

        clickBox(kAttitudeCheck);
        EXPECT_TRUE(checked(view, kAttitudeCheck));
        EXPECT_TRUE(shown(view, s.viewpoints).contains(kAttitudeViewpoint))
            << shown(view, s.viewpoints).join(u'|').toStdString();
        EXPECT_TRUE(frame->ClassContext().screen().values.Flag(s.row));
        if (s.viewpoints == chartNames) {
            // 8 of 10 in the one unit that tests it.
            EXPECT_EQ(shownFigure(view), 80);
        }

        loginAgain();
        records::views::CViewIndBase& again = openView(s.templateId);
        EXPECT_TRUE(checked(again, kAttitudeCheck)) << "the next login";
        EXPECT_TRUE(shown(again, s.viewpoints).contains(kAttitudeViewpoint));

        clickBox(kAttitudeCheck);
        EXPECT_FALSE(checked(again, kAttitudeCheck));
        EXPECT_FALSE(shown(again, s.viewpoints).contains(kAttitudeViewpoint));
        EXPECT_FALSE(frame->ClassContext().screen().values.Flag(s.row));
        screen.reset();
    }
}

}  // namespace
}  // namespace tests
