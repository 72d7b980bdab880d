/*
 * Turns the shared registration dialog into one for special-subject teachers by replacing its
 * messages, labels and length limit. OnRegister reads the input into m_account, rejects a name
 * already in the caller's map, validates the rest and writes the teacher's item. The map changes
 * only after a successful write, so it does not hold a teacher whose registration failed.
 */
#include "accounts/CNewSpecialSubject.h"

#include "accounts/AccountData.h"
#include "accounts/ClassInfo.h"
#include "accounts/ClassPasswordReset.h"
#include "app/PathChecks.h"
#include "common/MessageCaptions.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QLineEdit>

namespace accounts {

using namespace accountedit;
using platform::ui::MessageIcon;

CNewSpecialSubject::CNewSpecialSubject(TeacherAssignments& teachers, QWidget* parent)
    : CNewAdminBase(parent), m_teachers(teachers) {
    m_messages[kNameMissing] = QString::fromUtf16(kTeacherNameMissing);
    m_messages[kDone] = QString::fromUtf16(kTeacherRegistered);
    m_messages[kNameCharacters] = kTeacherNameCharacters;
}

bool CNewSpecialSubject::onInitDialog() {
    // The base sets the dialog up first, so the texts set below are the ones that remain.
    CNewAdminBase::onInitDialog();
    setWindowTitle(QString::fromUtf16(kTeacherRegisterCaption));
    setItemText(kRegisterGroup, QString::fromUtf16(kTeacherRegisterGroup));
    setItemText(kRegisterNameCaption, QString::fromUtf16(kTeacherNameLabel));
    setItemText(kRegisterNameEdit, {});
    platform::ui::limitCharacters(*itemAs<QLineEdit>(kRegisterNameEdit), kTeacherNameLength);
    setItemText(kRegisterNameNote, QString::fromUtf16(kTeacherNameNote));
    return true;
}

void CNewSpecialSubject::OnRegister() {
    setEnabled(false);
    GatherInput();
    // A known name is refused before CheckInput runs, and the dialog stays open for another one.
    if (m_teachers.contains(m_account.teacherName)) {
        platform::ui::messageBox(this, QString::fromUtf16(kTeacherExistsFormat).arg(m_account.teacherName),
                                 QString::fromUtf16(common::kErrorCaption), MessageIcon::Exclamation);
    } else if (CheckInput()) {
        // Declared outside the block so that the wait cursor is gone before any result is shown.
        bool written = false;
        {
            platform::ui::WaitCursor wait;
            written = WriteSpecialTeacherItem(m_account, {}, kAccountRegister, {});
        }
        setEnabled(true);
        if (!written) {
            endDialog(kAccountNotWritten);
            return;
        }
        platform::ui::messageBox(this, m_messages[kDone], QString::fromUtf16(common::kSuccessCaption),
                                 MessageIcon::Information);
        // Indexing alone inserts the name with an empty entry.
        m_teachers[m_account.teacherName];
        endDialog(kAccountDialogDone);
        return;
    }
    setEnabled(true);
}

}  // namespace accounts
