/*
 * Turns the secret question dialog from a class to an account by overriding the owner, the
 * password check and the write, while the sequence stays in CSecretQ. The teacher name decides
 * both whose answer is checked and whose password is written: empty means the administrator in
 * either place, so the two must keep the same test.
 */
#include "accounts/CSecretQAdmin.h"

#include "accounts/AccountData.h"
#include "accounts/AccountNames.h"
#include "accounts/AdminAccountIds.h"
#include "classdata/SecretChecks.h"

namespace accounts {

CSecretQAdmin::CSecretQAdmin(const _stClassInfo& account, const QString& teacherName, ClassRecords teacherClasses,
                             QWidget* parent)
    : CSecretQ(account, parent), m_teacherName(teacherName), m_teacherClasses(std::move(teacherClasses)) {}

classdata::SecretOwner CSecretQAdmin::secretOwner() const {
    const QString& archive = account().archivePath;
    return m_teacherName.isEmpty() ? classdata::SecretOwner::Admin(archive)
                                   : classdata::SecretOwner::SpecialTeacher(m_teacherName, archive);
}

std::optional<PasswordRefusal> CSecretQAdmin::CheckPassword(const QString& password, const QString& confirmation) {
    // An account cannot go without a password, as its registration requires one.
    if (password.isEmpty()) {
        // Tested before the base check, so that an empty password gets the account's own message.
        return PasswordRefusal{accountedit::kAdminMessages[accountedit::kPasswordMissing],
                               platform::ui::MessageIcon::Exclamation};
    }
    return CSecretQ::CheckPassword(password, confirmation);
}

bool CSecretQAdmin::WriteNewPassword(const QString& password) {
    // Works on a copy: the caller's record is const here and keeps its old password even after a
    // successful write.
    _stClassInfo record = account();
    record.teacherName = m_teacherName;
    record.password = password;
    return m_teacherName.isEmpty() ? WriteAdminAccountItem(record, kAccountPassword)
                                   : WriteSpecialTeacherItem(record, m_teacherClasses, kAccountPassword, m_teacherName);
}

}  // namespace accounts
