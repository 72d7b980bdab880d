/*
 * Keeps a result list in step with the ticked subject boxes, the classes last read into the main
 * frame's achievement cache, and the page built from both. Both kinds of read go through
 * followRead, which works out m_hasClasses again and switches the choices and outputs. A choice
 * either rebuilds the list at once or sets m_listOlder, and Output rebuilds an older list before
 * handing it out. The derived screen supplies RebuildList and m_definition, and has to call
 * EnableOutputs first: until then m_takesPart is false and ChoiceChanged returns at once.
 */
#include "totals/screens/GradeTotalListScreen.h"

#include "app/CMainFrame.h"
#include "app/ScreenGuard.h"
#include "classcontext/CClassContext.h"
#include "platform/notices/Notices.h"
#include "platform/ui/Prompts.h"
#include "reports/class/achievement/AchievementNotices.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/achievement/GradeTotalBuilder.h"
#include "reports/engine/CExReport.h"
#include "totals/CDbGradeTotalSetting.h"
#include "totals/screens/GradeTotalScreenIds.h"

#include <QAbstractButton>

#include <algorithm>

namespace totals::screens {

namespace {

constexpr int kPage = 0;

}  // namespace

// The box ids are kept as a span, not copied, so the array must outlive the screen; it needs an id
// for each entry of kListSubjects, because the loops index both with the same number.
GradeTotalListScreen::GradeTotalListScreen(int templateId, reports::classscreens::TallyReportPlace place,
                                           CDbGradeTotalSetting& setting, std::span<const int> subjectBoxes,
                                           int selection, QWidget* parent)
    : ClassTallyScreen(templateId, place, parent),
      m_setting(setting),
      m_subjectBoxes(subjectBoxes),
      m_selection(selection) {}

// Asked for on each call with the current absentCountsAsZero, so a change of that setting reaches
// the next call; the screen keeps no reference of its own.
reports::CDbClassAchievement& GradeTotalListScreen::cache() {
    return app::GetMainFrame()->GetAchievementCache(context()->applicationState().absentCountsAsZero);
}

bool GradeTotalListScreen::runningTotals() const {
    return context()->applicationState().runningTotals;
}

bool GradeTotalListScreen::isSubjectBox(int id) const {
    return std::find(m_subjectBoxes.begin(), m_subjectBoxes.end(), id) != m_subjectBoxes.end();
}

// One index ties a subject code, its box and its remembered flag together: index 1 is subject 20,
// which on the pupil list is box 1510 and flag 1.
void GradeTotalListScreen::SetUpSubjectBoxes(const std::function<void(const GradeTotalSubject&)>& offered) {
    m_setting.LoadUsedSubjects(m_subjects);
    const classcontext::ScreenSettingValues& remembered = context()->screen().values;
    for (size_t i = 0; i < kListSubjects.size(); ++i) {
        auto* box = itemAs<QAbstractButton>(m_subjectBoxes[i]);
        const auto subject = std::find_if(m_subjects.begin(), m_subjects.end(), [&](const GradeTotalSubject* s) {
            return s->subjectCode == kListSubjects[i];
        });
        const bool on = subject != m_subjects.end();
        if (box) {
            // A subject the settings do not offer shows unticked even if its flag is remembered as
            // on; the flag itself is not written here.
            box->setChecked(on && remembered.SubjectSelected(m_selection, static_cast<int>(i)));
        }
        enableItem(m_subjectBoxes[i], on);
        if (on && offered) {
            offered(**subject);
        }
    }
}

void GradeTotalListScreen::ReadSubjectBoxes() {
    classcontext::ScreenSettingValues& remembered = context()->screen().values;
    for (size_t i = 0; i < kListSubjects.size(); ++i) {
        const auto* box = itemAs<QAbstractButton>(m_subjectBoxes[i]);
        // A box missing from the template counts as not chosen.
        m_options.chosen[i] = box && box->isChecked();
        remembered.SetSubjectSelected(m_selection, static_cast<int>(i), m_options.chosen[i]);
    }
    // Has to follow the loop: somethingToShow asks for rates by the chosen codes, which would
    // otherwise still be those of the former ticks.
    m_options.RebuildChosenCodes();
}

void GradeTotalListScreen::PrepareGradeTotals() {
    const reports::GradeClassesRead read = cache().PrepareForGradeTotals();
    followRead();
    tellClassesLeftOut(read);
}

// Built even when the read found no class: the list shown must not keep a class that has gone.
void GradeTotalListScreen::RefreshAfterRange() {
    PrepareGradeTotals();
    // m_takesPart is as EnableOutputs last set it; the read just made does not change it.
    if (m_takesPart) {
        RebuildList();
    }
}

void GradeTotalListScreen::Reaggregate() {
    app::RunGuarded([this] {
        reports::CDbClassAchievement& c = cache();
        const reports::GradeClassesRead read = c.LoadGradeClasses();
        // Built after the load, so that the totals get the stamp and criteria as they stand once
        // the classes are read.
        c.gradeTotals().Build(c.loadStamp(), c.attitudeCriteria());
        followRead();
        tellClassesLeftOut(read);
    });
}

void GradeTotalListScreen::followRead() {
    // Before EnableOutputs has stored the two id spans they are empty, so an early read records
    // m_hasClasses and switches no control.
    m_hasClasses = anyClassRead();
    for (const int id : m_choices) {
        enableItem(id, m_hasClasses);
    }
    offerOutputs();
}

// A sheet of headings only is nothing to hand out; the outputs come back with a subject ticked or a pupil read.
void GradeTotalListScreen::offerOutputs() {
    const bool on = somethingToShow();
    for (const int id : m_outputs) {
        enableItem(id, on);
    }
}

bool GradeTotalListScreen::somethingToShow() const {
    if (!m_hasClasses || m_options.chosenCount == 0) {
        return false;
    }
    const reports::GradeTotalBuilder& grade = cache().gradeTotals();
    const auto rated = [&](int term) { return grade.GradeAverageRatio(m_options.chosenCodes, term).HasValue(); };
    // One term with an average for the chosen subjects is enough; term 0 is asked first, then the
    // terms of the results until one has a value.
    return rated(0) || std::any_of(grade.termResults().begin(), grade.termResults().end(),
                                   [&](const reports::_stGradeTermResult& r) { return rated(r.term); });
}

bool GradeTotalListScreen::anyClassRead() {
    const reports::CDbClassAchievement& c = cache();
    return std::any_of(c.gradeTotals().classList().begin(), c.gradeTotals().classList().end(),
                       [&](const reports::_stGradeClassEntry& entry) {
                           // The index is checked before beans() is used: with three beans, 2 is
                           // looked up, while -1 or 3 counts as a class not read.
                           return entry.beanIndex >= 0 && static_cast<size_t>(entry.beanIndex) < c.beans().size() &&
                                  c.beans()[static_cast<size_t>(entry.beanIndex)].dataAvailable;
                       });
}

void GradeTotalListScreen::tellClassesLeftOut(reports::GradeClassesRead read) {
    if (read == reports::GradeClassesRead::ClassLeftOut) {
        platform::notices::tell(QString::fromUtf16(reports::kOtherClassUnreadableMessage));
    }
}

void GradeTotalListScreen::ChoiceChanged() {
    if (!m_takesPart) {
        return;
    }
    if (runningTotals()) {
        RebuildList();
    } else {
        // The page on screen stays as it was; Output sees the mark and rebuilds before it prints
        // or writes.
        m_listOlder = true;
    }
    // Needed even when the list was not rebuilt: unticking the last subject must switch the
    // outputs off at once.
    offerOutputs();
}

void GradeTotalListScreen::ShowPage() {
    if (m_definition) {
        m_definition->BuildPage(kPage);
        // The mark is cleared nowhere else, so a RebuildList that does not end in ShowPage makes
        // each later output rebuild again.
        m_listOlder = false;
    }
    offerOutputs();
}

void GradeTotalListScreen::EnableOutputs(std::span<const int> outputs, std::span<const int> choices) {
    m_outputs = outputs;
    m_choices = choices;
    // Set from the class list, read or not, and the spans stored above it, before followRead uses
    // those spans to switch the controls.
    m_takesPart = !cache().gradeTotals().classList().empty();
    followRead();
    if (!m_takesPart) {
        for (const int id : m_subjectBoxes) {
            enableItem(id, false);
        }
    }
    if (!m_hasClasses && report()) {
        report()->Refresh();
    }
}

void GradeTotalListScreen::Output(int kind, const QString& workbookName, const QString& csvName,
                                  const QString& sheetName) {
    if (!m_definition) {
        platform::ui::messageBox(this, QString::fromUtf16(kNoDefinitionMessage),
                                 QString::fromUtf16(kNoDefinitionCaption));
        return;
    }
    // An output rebuilds its page: one built over an older list would print the new choices and classes beside the
    // old ranks and pupils, and differ from the screen.
    if (m_listOlder) {
        RebuildList();
    }
    // Asked again after the rebuild, which may have changed the classes or choices since the
    // button was enabled.
    if (!somethingToShow()) {
        return;
    }
    switch (kind) {
        case kPreview:
            ShowPreview(*m_definition, kListPreviewOption);
            return;
        case kWorkbook:
            ExportWorkbook(*m_definition, workbookName, sheetName);
            return;
        default:
            ExportCsv(*m_definition, csvName);
            return;
    }
}

}  // namespace totals::screens
