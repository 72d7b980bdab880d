#include "accounts/ClassPasswordReset.h"

#include "accounts/ClassSettingAccess.h"
#include "common/PathNames.h"
#include "common/RunMode.h"

namespace accounts {

using platform::ui::MessageIcon;

std::optional<PasswordRefusal> CheckNewPassword(const QString& password, const QString& confirmation) {
    if (common::FindNonGraphicAscii(password) != 0 || common::FindNonGraphicAscii(confirmation) != 0) {
        return PasswordRefusal{QString::fromUtf16(kPasswordCharactersMessage), MessageIcon::Information};
    }
    if (common::runMode().removableMedia && (password.isEmpty() || confirmation.isEmpty())) {
        return PasswordRefusal{QString::fromUtf16(kPasswordMissingOnRemovableMessage), MessageIcon::Exclamation};
    }
    if (password != confirmation) {
        return PasswordRefusal{QString::fromUtf16(kPasswordMismatchMessage), MessageIcon::Stop};
    }
    return std::nullopt;
}

bool ResetClassPassword(const QString& classArchive, const QString& password) {
    classcontext::_stClassSetting setting;
    if (ReadClassSetting(classArchive, setting) != RowRead::Read) {
        return false;
    }
    _stClassInfo record;
    record.password = password;
    return UpdateMiniClassItem(classArchive, record, kItemPassword) == 1 &&
           WriteClassSetting(classArchive, setting, password, kItemPassword) == 1;
}

}  // namespace accounts
