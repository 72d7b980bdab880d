/*
 * Shows the marks the evaluation manager holds in three edits and hands the edited text back to be
 * stored. Opening fills the edits from the manager; from then on the text lives only in the
 * controls until the save button collects it. Saving and closing are separate steps, so a failed
 * save leaves the dialog open with the text as typed.
 */
#include "reports/class/screens/CRepScoreDspChg.h"

#include "app/ControlFonts.h"
#include "app/ScreenGuard.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "platform/paint/ImageCache.h"
#include "platform/ui/CharacterLimit.h"
#include "reports/class/screens/ScoreMarkDialogIds.h"

#include <QIcon>
#include <QLineEdit>

namespace reports::classscreens {

using namespace marks;

namespace {

constexpr int kProgramIcon = 102;
constexpr int kTextFont = 0;
// Saving, cancelling and the unreadable class all end the dialog with this one value, so the
// opener cannot tell from the result whether marks were saved.
constexpr int kDialogResult = 1;

// The edits of A, B and C in level order.
constexpr std::array kMarkEdits = {kMarkAEdit, kMarkBEdit, kMarkCEdit};

// Every control takes the text font; the three labels must be there.
constexpr std::array kFonts = {
    app::ControlFont{kMarkALabel, kTextFont},         app::ControlFont{kMarkBLabel, kTextFont},
    app::ControlFont{kMarkCLabel, kTextFont},         app::ControlFont{kMarkAEdit, kTextFont},
    app::ControlFont{kMarkBEdit, kTextFont},          app::ControlFont{kMarkCEdit, kTextFont},
    app::ControlFont{kSaveAndCloseButton, kTextFont}, app::ControlFont{kCancelButton, kTextFont}};

}  // namespace

// The manager is kept by reference and used again at save time, so it must outlive the dialog.
CRepScoreDspChg::CRepScoreDspChg(evaluation::CGuideRepEvaluationMgr& manager, QWidget* parent)
    : Dialog(kTemplate, platform::ui::WindowKind::Dialog, parent), m_manager(manager) {}

bool CRepScoreDspChg::onInitDialog() {
    setWindowIcon(QIcon(platform::paint::pictureResourcePath(kProgramIcon)));
    app::ApplyControlFonts(*this, kFonts);
    for (const int edit : kMarkEdits) {
        if (auto* line = itemAs<QLineEdit>(edit)) {
            platform::ui::limitCharacters(*line, evaluation::kDisplayMarkLength);
        }
    }
    m_buttons[0].SubclassDlgItem(kSaveAndCloseButton, this);
    m_buttons[1].SubclassDlgItem(kCancelButton, this);
    const evaluation::DisplayMarks held = evaluation::GetClassEvaluationMarks(m_manager);
    // The position in kMarkEdits doubles as the level index into the marks: 0 is A, 1 is B, 2 is
    // C. Reordering the edits would show and save marks under the wrong level.
    for (size_t level = 0; level < kMarkEdits.size(); ++level) {
        setItemText(kMarkEdits[level], held[level]);
    }
    return true;
}

void CRepScoreDspChg::onCommand(int id, int code) {
    switch (id) {
        case kSaveAndCloseButton:
            SaveAndClose();
            return;
        case kCancelButton:
            Cancel();
            return;
        default:
            Dialog::onCommand(id, code);
    }
}

bool CRepScoreDspChg::SaveMarks() {
    evaluation::EditedMarks marks;
    for (size_t level = 0; level < kMarkEdits.size(); ++level) {
        marks[level] = itemText(kMarkEdits[level]);
    }
    const evaluation::MarkSave result = evaluation::SaveClassEvaluationMarks(m_manager, marks);
    if (result == evaluation::MarkSave::ClassUnreadable) {
        // The class cannot be worked on any further: the dialog goes, and the session ends after it.
        app::EndSession(false);
        // The false returned below keeps SaveAndClose from ending the dialog a second time.
        endDialog(kDialogResult);
    }
    return result == evaluation::MarkSave::Saved;
}

void CRepScoreDspChg::SaveAndClose() {
    if (SaveMarks()) {
        endDialog(kDialogResult);
    }
}

void CRepScoreDspChg::Cancel() {
    endDialog(kDialogResult);
}

}  // namespace reports::classscreens
