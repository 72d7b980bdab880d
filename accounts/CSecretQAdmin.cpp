#include "accounts/CSecretQAdmin.h"

#include "accounts/AccountData.h"
#include "accounts/AccountNames.h"
#include "accounts/AdminAccountIds.h"
#include "classdata/SecretChecks.h"

namespace accounts {

CSecretQAdmin::CSecretQAdmin(const _stClassInfo& account, const QString& teacherName, ClassRecords teacherClasses,
                             QWidget* parent)
    : CSecretQ(account, parent), m_teacherName(teacherName), m_teacherClasses(std::move(teacherClasses)) {}

std::optional<bool> CSecretQAdmin::CheckStoredAnswer(const QString& answer) {
    const QString& archive = account().archivePath;
    const QString table = m_teacherName.isEmpty() ? tables::kAdmin : tables::kSpecialTeacher;
    if (!classdata::ReadSecretAnswer(table, m_teacherName, archive, documents::kConfigXml)) {
        return std::nullopt;
    }
    return m_teacherName.isEmpty() ? classdata::CheckAdminSecretAnswer(archive, answer)
                                   : classdata::CheckSpecialTeacherSecretAnswer(m_teacherName, archive, answer);
}

std::optional<PasswordRefusal> CSecretQAdmin::CheckPassword(const QString& password, const QString& confirmation) {
    // An account cannot go without a password, as its registration requires one.
    if (password.isEmpty()) {
        return PasswordRefusal{accountedit::kAdminMessages[accountedit::kPasswordMissing],
                               platform::ui::MessageIcon::Exclamation};
    }
    return CSecretQ::CheckPassword(password, confirmation);
}

bool CSecretQAdmin::WriteNewPassword(const QString& password) {
    _stClassInfo record = account();
    record.teacherName = m_teacherName;
    record.password = password;
    return m_teacherName.isEmpty() ? WriteAdminAccountItem(record, kAccountPassword)
                                   : WriteSpecialTeacherItem(record, m_teacherClasses, kAccountPassword, m_teacherName);
}

}  // namespace accounts
