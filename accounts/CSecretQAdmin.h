#pragma once

#include "accounts/CSecretQ.h"

namespace accounts {

// The secret question of the administrator (no teacher name) or of one special-subject teacher: the account's
// question and answer in the configuration, and after a right answer a new password for that account (for a
// teacher also in the given classes' rows of the teacher).
class CSecretQAdmin : public CSecretQ {
public:
    // The record's archive is the configuration archive and its code the account's question; it must outlive the
    // dialog.
    CSecretQAdmin(const _stClassInfo& account, const QString& teacherName, ClassRecords teacherClasses = {},
                  QWidget* parent = nullptr);

protected:
    classdata::SecretOwner secretOwner() const override;
    bool WriteNewPassword(const QString& password) override;
    std::optional<PasswordRefusal> CheckPassword(const QString& password, const QString& confirmation) override;

private:
    QString m_teacherName;
    ClassRecords m_teacherClasses;
};

}  // namespace accounts
