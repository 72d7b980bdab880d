#include "reports/class/screens/CRepScoreDspChg.h"

#include "app/CClassContext.h"
#include "app/ControlFonts.h"
#include "classdata/DocumentAccess.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "platform/paint/ImageCache.h"
#include "reports/class/screens/ScoreMarkDialogIds.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

#include <QIcon>
#include <QLineEdit>

namespace reports::classscreens {

using namespace marks;

namespace {

constexpr int kProgramIcon = 102;
constexpr int kTextFont = 0;
constexpr int kDialogResult = 1;

// The edits of A, B and C in level order, with the field each one writes.
struct MarkEdit {
    int editId;
    char16_t field;
};
constexpr std::array kMarkEdits = {MarkEdit{kMarkAEdit, u'A'}, MarkEdit{kMarkBEdit, u'B'}, MarkEdit{kMarkCEdit, u'C'}};

// Every control takes the text font; the three labels must be there.
constexpr std::array kFonts = {
    app::ControlFont{kMarkALabel, kTextFont},         app::ControlFont{kMarkBLabel, kTextFont},
    app::ControlFont{kMarkCLabel, kTextFont},         app::ControlFont{kMarkAEdit, kTextFont},
    app::ControlFont{kMarkBEdit, kTextFont},          app::ControlFont{kMarkCEdit, kTextFont},
    app::ControlFont{kSaveAndCloseButton, kTextFont}, app::ControlFont{kCancelButton, kTextFont}};

}  // namespace

CRepScoreDspChg::CRepScoreDspChg(evaluation::CGuideRepEvaluationMgr& manager, QWidget* parent)
    : Dialog(kTemplate, parent), m_manager(manager) {}

bool CRepScoreDspChg::onInitDialog() {
    setWindowIcon(QIcon(platform::paint::pictureResourcePath(kProgramIcon)));
    app::ApplyControlFonts(*this, kFonts);
    for (const MarkEdit& edit : kMarkEdits) {
        if (auto* line = itemAs<QLineEdit>(edit.editId)) {
            line->setMaxLength(kMarkLength);
        }
    }
    m_buttons[0].SubclassDlgItem(kSaveAndCloseButton, this);
    m_buttons[1].SubclassDlgItem(kCancelButton, this);
    const evaluation::DisplayMarks held = evaluation::GetClassEvaluationMarks(m_manager);
    for (size_t level = 0; level < kMarkEdits.size(); ++level) {
        setItemText(kMarkEdits[level].editId, held[level]);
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
    evaluation::DisplayMarks marks = evaluation::GetClassEvaluationMarks(m_manager);
    for (size_t level = 0; level < kMarkEdits.size(); ++level) {
        marks[level] = itemText(kMarkEdits[level].editId).left(kMarkLength);
    }
    const app::CClassContext* context = m_manager.classContext();
    store::XmlTableCursor cursor;
    if (!context || !store::OpenDocument(cursor, context->archivePath(), store::classxml::kDocument)) {
        // The class cannot be worked on any further: the user is logged out and the dialog goes.
        store::LogoutAfterMessage(QString::fromUtf16(store::kDatabaseOpenFailedLogoutMessage));
        endDialog(kDialogResult);
        return false;
    }
    bool written = true;
    for (size_t level = 0; level < kMarkEdits.size(); ++level) {
        written = cursor.Update(QString(QChar(kMarkEdits[level].field)), marks[level],
                                store::classxml::kClassTotalDisplayTable) &&
                  written;
    }
    // The save tells its own failures; the held marks follow only what the file now has.
    const bool saved = written && cursor.Save();
    cursor.Close();
    if (saved) {
        evaluation::SetClassEvaluationMarks(m_manager, marks);
    }
    return saved;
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
