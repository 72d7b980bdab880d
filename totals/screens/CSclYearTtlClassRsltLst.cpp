/*
 * Shows a list report on the grade's classes for the chosen subjects and sends it to preview,
 * workbook or CSV. InitScreen sets the boxes, builds the report definition on a fresh book and
 * prepares the totals before the first page is shown. Later changes of a box arrive in
 * OnTallyCommand, which records the choice and aggregates again. The language choice is kept in
 * the application state, from which InitScreen sets the box.
 */
#include "totals/screens/CSclYearTtlClassRsltLst.h"

#include "app/ScreenGuard.h"
#include "classcontext/CClassContext.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/engine/CExReport.h"
#include "totals/CReportSclYearTtlClassLst.h"
#include "totals/screens/GradeTotalScreenIds.h"

#include <QAbstractButton>

namespace totals::screens {

using namespace classlist;

namespace {

constexpr int kOutputs[] = {kPreviewButton, kWorkbookButton, kCsvButton};
constexpr int kLanguageChoice[] = {kLanguageBox};

}  // namespace

CSclYearTtlClassRsltLst::CSclYearTtlClassRsltLst(CDbGradeTotalSetting& setting, QWidget* parent)
    : GradeTotalListScreen(classlist::kTemplate, {kReportPlace, kVerticalBar, kHorizontalBar}, setting, kSubjectBoxes,
                           kClassListSelection, parent) {}

void CSclYearTtlClassRsltLst::InitScreen() {
    ApplyControlFont({kSubjectGroup, kSubjectBoxes[0], kSubjectBoxes[1], kSubjectBoxes[2], kSubjectBoxes[3],
                      kSubjectBoxes[4], kLanguageGroup, kLanguageBox, kOutputGroup, kPreviewButton, kWorkbookButton,
                      kCsvButton});
    ShowWorkbookButton(kWorkbookButton);
    SetUpSubjectBoxes({});
    if (auto* language = itemAs<QAbstractButton>(kLanguageBox)) {
        language->setChecked(context()->applicationState().languageAndKanji);
    }
    // The old definition was made on the earlier book, so it is dropped before FreshBook() is
    // called.
    m_definition.reset();
    auto definition = std::make_unique<CReportSclYearTtlClassLst>(FreshBook(), reports::ReportSourceOf(*context()),
                                                                  report(), cache());
    // ApplySubjects changes m_options without calling SetOptions again, so the definition depends
    // on this pointer to see the new choice.
    definition->SetOptions(&m_options);
    m_definition = std::move(definition);
    PrepareGradeTotals();
    // 言語 is a choice of 国語's viewpoints. The page waits (disabled) while the screen is set up: the box's own state.
    const auto* japanese = item(kSubjectBoxes[0]);
    if (japanese && japanese->isEnabledTo(this)) {
        EnableOutputs(kOutputs, kLanguageChoice);
    } else {
        // With 国語 unavailable the language box has nothing to choose between, so it is disabled
        // and left out of the choices given to EnableOutputs.
        enableItem(kLanguageBox, false);
        EnableOutputs(kOutputs, {});
    }
    if (hasClasses()) {
        ApplySubjects();
    }
}

void CSclYearTtlClassRsltLst::ApplySubjects() {
    ReadSubjectBoxes();
    const auto* language = itemAs<QAbstractButton>(kLanguageBox);
    // A missing box counts as unticked.
    m_options.language = language && language->isChecked();
    app::RunGuarded([&] { ShowPage(); });
}

void CSclYearTtlClassRsltLst::RebuildList() {
    ApplySubjects();
}

void CSclYearTtlClassRsltLst::OnTallyCommand(int id, int code) {
    // The code below dereferences context(), so without one the command goes straight to the base
    // class.
    if (!context()) {
        ClassTallyScreen::OnTallyCommand(id, code);
        return;
    }
    if (isSubjectBox(id) || id == kLanguageBox) {
        if (id == kLanguageBox) {
            const auto* language = itemAs<QAbstractButton>(kLanguageBox);
            context()->applicationState().languageAndKanji = language && language->isChecked();
        } else {
            ReadSubjectBoxes();
        }
        // The choice has to be recorded before this call, so that the new totals are made with it.
        Reaggregate();
        ChoiceChanged();
        return;
    }
    if (id == kPreviewButton || id == kWorkbookButton || id == kCsvButton) {
        const int grade = context()->screen().classSetting.grade;
        Output(id == kPreviewButton    ? kPreview
               : id == kWorkbookButton ? kWorkbook
                                       : kCsv,
               QString::fromUtf16(kWorkbookName).arg(grade), QString::fromUtf16(kCsvName).arg(grade), {});
        return;
    }
    ClassTallyScreen::OnTallyCommand(id, code);
}

}  // namespace totals::screens
