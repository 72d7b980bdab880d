/*
 * Fills the pupil result list's choices from the grade's subjects and the remembered settings,
 * then ranks the pupils and shows the page. InitScreen sets up the controls and creates the report
 * definition; BuildRanking reads the choices into m_options, ranks the pupils held in the shared
 * cache and hands both to that definition. OnTallyCommand remembers a changed order or criterion
 * and ends in ChoiceChanged, while the output buttons only write what is there. The definition
 * must exist before BuildRanking, which otherwise does nothing.
 */
#include "totals/screens/CSclYearTtlCldRsltLst.h"

#include "app/ScreenGuard.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/Notifications.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/engine/CExReport.h"
#include "totals/CReportSclYearTtlCldRsltLst.h"
#include "totals/GradeRanking.h"
#include "totals/screens/GradeTotalScreenIds.h"

#include <QAbstractButton>
#include <QComboBox>

#include <algorithm>

namespace totals::screens {

using namespace pupillist;

namespace {

constexpr int kCldRsltLstOutputs[] = {pupillist::kPreviewButton, pupillist::kWorkbookButton, pupillist::kCsvButton};
constexpr int kChoices[] = {kAttendanceOrder, kAchievementOrder, kCriterionList};

}  // namespace

CSclYearTtlCldRsltLst::CSclYearTtlCldRsltLst(CDbGradeTotalSetting& setting, QWidget* parent)
    : GradeTotalListScreen(pupillist::kTemplate,
                           {pupillist::kReportPlace, pupillist::kVerticalBar, pupillist::kHorizontalBar}, setting,
                           pupillist::kSubjectBoxes, kPupilListSelection, parent) {}

void CSclYearTtlCldRsltLst::InitScreen() {
    ApplyControlFont({pupillist::kSubjectGroup, pupillist::kSubjectBoxes[0], pupillist::kSubjectBoxes[1],
                      pupillist::kSubjectBoxes[2], pupillist::kSubjectBoxes[3], pupillist::kSubjectBoxes[4],
                      kOrderGroup, kAttendanceOrder, kAchievementOrder, kCriterionLabel, kCriterionList,
                      pupillist::kOutputGroup, pupillist::kPreviewButton, pupillist::kWorkbookButton,
                      pupillist::kCsvButton});
    ShowWorkbookButton(pupillist::kWorkbookButton);
    auto* criteria = itemAs<QComboBox>(kCriterionList);
    if (!criteria) {
        return;
    }
    {
        // The combo's signals stay blocked while it is emptied and refilled, so that the passing
        // index changes are not taken for a choice.
        const QSignalBlocker quiet(criteria);
        criteria->clear();
        criteria->addItem(QString::fromUtf16(kOverallCriterionName));
        m_options.criterionCodes.clear();
        m_options.criterionNames.clear();
        // The criterion names and codes grow in step with the combo, whose entry 0 is the overall
        // one. Combo index 1 therefore belongs to element 0 of both vectors, and a subject added
        // to one must be added to all three.
        SetUpSubjectBoxes([&](const GradeTotalSubject& subject) {
            criteria->addItem(subject.name);
            m_options.criterionNames.push_back(subject.name);
            m_options.criterionCodes.push_back(subject.subjectCode);
        });
        // A remembered criterion the list no longer has (the offered subjects changed) falls back on "総合".
        const classcontext::ScreenSettingValues& remembered = context()->screen().values;
        int criterion = remembered.Number(kRowPupilListCriterion);
        // With three subjects the combo counts four entries, so a remembered 3 is kept and a
        // remembered 4 becomes 0.
        if (criterion < 0 || criterion >= criteria->count()) {
            criterion = 0;
        }
        criteria->setCurrentIndex(criterion);
        const bool byNumber = remembered.Number(kRowPupilListOrder) == 0;
        itemAs<QAbstractButton>(byNumber ? kAttendanceOrder : kAchievementOrder)->setChecked(true);
    }
    ReadOptions();
    // The old definition is destroyed first. Assigning alone would call FreshBook and build the
    // new definition while the old one was still alive.
    m_definition.reset();
    m_definition = std::make_unique<CReportSclYearTtlCldRsltLst>(FreshBook(), reports::ReportSourceOf(*context()),
                                                                 report(), cache());
    PrepareGradeTotals();
    EnableOutputs(kCldRsltLstOutputs, kChoices);
    if (hasClasses()) {
        BuildRanking();
    }
}

void CSclYearTtlCldRsltLst::ReadOptions() {
    ReadSubjectBoxes();
    const auto* byNumber = itemAs<QAbstractButton>(kAttendanceOrder);
    // Order 0 is by attendance number and 1 by achievement, the same values that are remembered
    // under kRowPupilListOrder. A missing button counts as 1.
    m_options.order = byNumber && byNumber->isChecked() ? 0 : 1;
    const auto* criteria = itemAs<QComboBox>(kCriterionList);
    // A combo without a selection reports -1, which is raised to 0, the overall criterion.
    m_options.criterion = criteria ? std::max(0, criteria->currentIndex()) : 0;
}

void CSclYearTtlCldRsltLst::BuildRanking() {
    auto* definition = dynamic_cast<CReportSclYearTtlCldRsltLst*>(m_definition.get());
    if (!definition) {
        return;
    }
    // The options are read again on each run, so the ranking follows the controls as they stand
    // now and not as they were at InitScreen.
    ReadOptions();
    app::RunGuarded([&] {
        reports::CDbClassAchievement& c = cache();
        // The ranking has to come before SetData and ShowPage, because the page is laid out from
        // the options and pupil list it worked on.
        BuildGradeRanking(c, m_options);
        definition->SetData(&m_options, &c.pupilList());
        ShowPage();
    });
}

void CSclYearTtlCldRsltLst::OnTallyCommand(int id, int code) {
    if (!context()) {
        ClassTallyScreen::OnTallyCommand(id, code);
        return;
    }
    classcontext::ScreenSettingValues& remembered = context()->screen().values;
    if (isSubjectBox(id)) {
        ReadSubjectBoxes();
        Reaggregate();
    } else if (id == kAttendanceOrder || id == kAchievementOrder) {
        remembered.SetNumber(kRowPupilListOrder, id == kAttendanceOrder ? 0 : 1);
    } else if (id == kCriterionList && code == platform::ui::CBN_SELCHANGE) {
        // A criterion only has meaning for the achievement order, so choosing one also switches
        // the order. The order is stored as well, so that the next InitScreen checks the same
        // button.
        itemAs<QAbstractButton>(kAchievementOrder)->setChecked(true);
        remembered.SetNumber(kRowPupilListCriterion, std::max(0, itemAs<QComboBox>(kCriterionList)->currentIndex()));
        remembered.SetNumber(kRowPupilListOrder, 1);
    } else if (id == pupillist::kPreviewButton || id == pupillist::kWorkbookButton || id == pupillist::kCsvButton) {
        const int grade = context()->screen().classSetting.grade;
        Output(id == pupillist::kPreviewButton    ? kPreview
               : id == pupillist::kWorkbookButton ? kWorkbook
                                                  : kCsv,
               QString::fromUtf16(pupillist::kWorkbookName).arg(grade),
               QString::fromUtf16(pupillist::kCsvName).arg(grade), u"%1年"_qs.arg(grade));
        // An output changes no choice, so it leaves before ChoiceChanged.
        return;
    } else {
        ClassTallyScreen::OnTallyCommand(id, code);
        return;
    }
    ChoiceChanged();
}

void CSclYearTtlCldRsltLst::RebuildList() {
    BuildRanking();
}

}  // namespace totals::screens
