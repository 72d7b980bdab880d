#pragma once

#include "accounts/ContactSheet.h"

#include <optional>

namespace accounts {

// The contact sheet's texts of the class in the archive, from クラス設定 of its class.xml; nullopt, without a
// message, when that cannot be read. Of the password only whether one is stored is told.
std::optional<ContactSheetTexts> ReadContactSheetTexts(const QString& archive);

// The sheet of the administrator and of a special-subject teacher: their name, whether their account has a
// password, and the configuration archive as the data folder.
ContactSheetTexts AdminContactSheetTexts();
ContactSheetTexts SpecialTeacherContactSheetTexts(const QString& teacher);

}  // namespace accounts
