/*
 * Lets the teacher choose the term system and the tests of a new class, with the test list itself
 * left to the embedded screen m_screen. Changes of the term system are kept in a member for the
 * frame and also passed to the screen's model, so both hold the same value. Going back and
 * registering are requests to the frame, and the second is sent only after CheckInput has passed.
 * Cancelling ends the frame directly.
 */
#include "accounts/CNewClsExam.h"

#include "accounts/NewClassWizardIds.h"
#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "app/PathChecks.h"
#include "app/ScreenColours.h"
#include "classdata/DisplayTables.h"
#include "common/MessageCaptions.h"
#include "platform/paint/BrushSlots.h"
#include "platform/ui/Prompts.h"
#include "store/ClassValues.h"

#include <QComboBox>

namespace accounts {

using namespace wizard;

namespace {

constexpr int kNewClsExamTextFont = 0;
constexpr int kNewClsExamLabelFont = 1;
using store::classxml::kThreeTerms;
using store::classxml::kTwoTerms;

}  // namespace

CNewClsExam::CNewClsExam(QWidget* parent)
    : Dialog(kTestPageTemplate, platform::ui::WindowKind::Panel, parent),
      m_screen(this, platform::paint::kDialogBackgroundBrush) {}

bool CNewClsExam::onInitDialog() {
    app::ApplyControlFonts(*this, {{kTermCombo, kNewClsExamTextFont},
                                   {kLevelsCombo, kNewClsExamTextFont},
                                   {kBackButton, kNewClsExamLabelFont},
                                   {kRegisterButton, kNewClsExamLabelFont},
                                   {kTestCancelButton, kNewClsExamLabelFont},
                                   {kTermLabel, kNewClsExamLabelFont},
                                   {kLevelsLabel, kNewClsExamLabelFont}});
    m_backButton.SubclassDlgItem(kBackButton, this);
    m_registerButton.SubclassDlgItem(kRegisterButton, this);
    m_cancelButton.SubclassDlgItem(kTestCancelButton, this);
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);

    auto* terms = itemAs<QComboBox>(kTermCombo);
    terms->addItem(classdata::TermSystemName(kThreeTerms));
    terms->addItem(classdata::TermSystemName(kTwoTerms));
    // The prompt entry goes in front of the two term systems and is selected, so the teacher has
    // to make a choice of their own.
    terms->insertItem(0, QString::fromUtf16(kChooseEntry));
    terms->setCurrentIndex(0);

    if (!m_screen.create()) {
        return false;
    }
    // The screen takes the page's full width, starts at kTestScreenTop and is kHeightLess-style
    // shorter than the page by kTestScreenHeightLess, which leaves room for the page's own
    // controls.
    m_screen.setGeometry(0, kTestScreenTop, width(), height() - kTestScreenHeightLess);
    m_screen.ShowNewClassLayout();
    m_screen.show();

    // New classes evaluate in three levels.
    showItem(kLevelsLabel, false);
    showItem(kLevelsCombo, false);
    // With the list hidden, the value is set here both in the member and in the model; CheckInput
    // would otherwise depend on a choice the teacher cannot make.
    m_evaluationLevels = kDefaultLevels;
    m_screen.model().SetEvaluationLevels(kDefaultLevels);
    return true;
}

void CNewClsExam::onCommand(int id, int code) {
    switch (id) {
        case kTermCombo:
            m_termDivision = classdata::TermSystemCode(itemText(kTermCombo));
            // The model gets the new term system before the rows are enabled, so that the screen
            // does not work from the former one.
            m_screen.model().SetTermDivision(m_termDivision);
            m_screen.EnableSubjectRows();
            return;
        case kLevelsCombo:
            m_evaluationLevels = classdata::EvaluationStepsCode(itemText(kLevelsCombo));
            m_screen.model().SetEvaluationLevels(m_evaluationLevels);
            m_screen.EnableSubjectRows();
            return;
        case kBackButton:
            // Going back needs no check, so unfinished choices are no obstacle.
            platform::ui::sendMessage(parentWidget(), kPageRequestMessage,
                                      PageRequest{kTestPageTemplate, kBackToClassPage});
            return;
        case kRegisterButton:
            if (CheckInput()) {
                platform::ui::sendMessage(parentWidget(), kPageRequestMessage,
                                          PageRequest{kTestPageTemplate, kConfirmAndCreate});
            }
            return;
        case kTestCancelButton:
            endWizard();
            return;
        default:
            Dialog::onCommand(id, code);
    }
}

void CNewClsExam::endWizard() {
    // The cast gives null when the parent is not a dialog, and the call then does nothing.
    if (auto* frame = dynamic_cast<platform::ui::Dialog*>(parentWidget())) {
        frame->endDialog(kWizardDone);
    }
}

bool CNewClsExam::CheckInput() {
    // A value of -1 means that no valid choice has been made. This is tested before the model's
    // selections, so a missing term system is told first and the tests are not examined until it
    // is chosen.
    if (m_termDivision == -1 || m_evaluationLevels == -1) {
        platform::ui::messageBox(this, QString::fromUtf16(kChooseTermDivisionMessage),
                                 QString::fromUtf16(common::kErrorCaption));
        return false;
    }
    return m_screen.model().CheckSelections();
}

}  // namespace accounts
