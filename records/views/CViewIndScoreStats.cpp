/*
 * Drives the dialog around one pupil's score table. Settings stored for the class fill the
 * controls, a click writes the new choice back, and the sheet asks this object, as its
 * ScoreStatsOwner, for the choices as the controls stand. The achievement figures come from a
 * cache held by the main frame. Redraws go through RedrawPupil, which does nothing until
 * onInitDialog has built the sheet.
 */
#include "records/views/CViewIndScoreStats.h"

#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/Notifications.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/ScoreStatsIds.h"
#include "reports/book/ReportSource.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/engine/CExReport.h"

namespace records::views {

namespace {

constexpr int kScoresMode = 0;
constexpr int kMarksMode = 1;
constexpr int kPageWidthPreview = 3;

// A main frame must exist here, as its pointer is used directly. The context's absentCountsAsZero
// setting is read again on each call and picks the cache.
reports::CDbClassAchievement& AchievementOf(const classcontext::CClassContext& context) {
    app::CMainFrame* frame = app::GetMainFrame();
    return frame->GetAchievementCache(reports::ReportSourceOf(context).absentCountsAsZero);
}

}  // namespace

CViewIndScoreStats::CViewIndScoreStats(classcontext::CClassContext& context, QWidget* parent)
    : CViewIndBase(scorestats::kTemplate, context, classcontext::kScoreStatsSelection, parent) {
    const classcontext::ClassHeader& header = context.screen().header;
    setExportTitles(u"観点別単元別一覧表(%1年%2組)"_qs.arg(header.grade).arg(header.className));
    setPreviewFit(kPageWidthPreview);
}

CViewIndScoreStats::~CViewIndScoreStats() {
    // The definition is a plain pointer to the sheet, so it is cleared before the sheet is freed;
    // the base part is destroyed only after this body.
    setDefinition(nullptr);
    m_sheet.reset();
}

bool CViewIndScoreStats::onInitDialog() {
    if (!CViewIndBase::onInitDialog()) {
        return false;
    }
    // Without a report control or a main frame the dialog still opens, but m_sheet stays null.
    if (CreateReportControl(scorestats::kReport, scorestats::kVerticalBar, scorestats::kHorizontalBar) &&
        app::GetMainFrame()) {
        m_sheet = std::make_unique<CReportIndRepScoreStats>(FreshBook(), reports::ReportSourceOf(context()), report(),
                                                            *this, AchievementOf(context()));
        setDefinition(m_sheet.get());
    }
    return true;
}

ScoreStatsOptions CViewIndScoreStats::ReadScoreStatsOptions() const {
    // The first option is the reverse of its box: a ticked merge box passes false.
    return ScoreStatsOptions{!isChecked(kMergeLanguageCheck), isChecked(scorestats::kScoresRadio),
                             isChecked(scorestats::kAttitudeCheck)};
}

void CViewIndScoreStats::InitScreen() {
    ApplyBaseFonts();
    ApplyControlFont({scorestats::kLanguageGroup, kMergeLanguageCheck, scorestats::kDisplayGroup,
                      scorestats::kScoresRadio, scorestats::kMarksRadio, scorestats::kAttitudeGroup,
                      scorestats::kAttitudeCheck});
    // Any result but 1 leaves the choices below unset and holds the report's drawing.
    if (InitPupilView(true) != 1) {
        if (report()) {
            report()->SetDrawingSuspended(true);
        }
        return;
    }
    AchievementOf(context()).PrepareForClassReport();
    const QWidget* japanese = item(kSubjectCheckIds[0]);
    // isEnabledTo(this) judges the 国語 box apart from the dialog's own state, so a dialog disabled
    // for the moment does not switch the merge box off.
    enableItem(kMergeLanguageCheck, japanese && japanese->isEnabledTo(this));
    setChecked(kMergeLanguageCheck, context().applicationState().languageAndKanji);
    const classcontext::ScreenSettingValues& values = context().screen().values;
    // A stored 0 ticks the scores radio and a 1 the marks radio.
    const bool scores = values.Choice(classcontext::kRowScoreStatsDisplay, 0, 1) == kScoresMode;
    setChecked(scorestats::kScoresRadio, scores);
    setChecked(scorestats::kMarksRadio, !scores);
    setChecked(scorestats::kAttitudeCheck, values.Flag(classcontext::kRowScoreStatsAttitude));
    RedrawPupil();
}

void CViewIndScoreStats::RedrawPupil() {
    if (m_sheet) {
        m_sheet->ShowPupil(shownPupil());
    }
}

void CViewIndScoreStats::RefreshAfterTallyRange() {
    AchievementOf(context()).Recalculate();
    ApplyOptions();
}

void CViewIndScoreStats::OnScreenCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    classcontext::ScreenSettingValues& values = context().screen().values;
    switch (id) {
        case scorestats::kAttitudeCheck:
            values.SetFlag(classcontext::kRowScoreStatsAttitude, isChecked(scorestats::kAttitudeCheck));
            RedrawPupil();
            break;
        case scorestats::kScoresRadio:
            setChecked(scorestats::kScoresRadio, true);
            setChecked(scorestats::kMarksRadio, false);
            // The options are read from the radios, not from the stored number, so both radios are
            // set before the redraw while the number may follow it.
            RedrawPupil();
            values.SetNumber(classcontext::kRowScoreStatsDisplay, kScoresMode);
            break;
        case scorestats::kMarksRadio:
            setChecked(scorestats::kScoresRadio, false);
            setChecked(scorestats::kMarksRadio, true);
            RedrawPupil();
            values.SetNumber(classcontext::kRowScoreStatsDisplay, kMarksMode);
            break;
        default:
            break;
    }
}

bool CViewIndScoreStats::SheetShowsASubject() const {
    return m_sheet && m_sheet->ShowsASubject();
}

}  // namespace records::views
