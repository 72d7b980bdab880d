#pragma once

#include <QString>

namespace accounts {

// The context command of the class and teacher lists that prints the sheet.
inline constexpr char16_t kContactSheetMenuText[] = u"お問い合わせシート印刷";

// The six texts of the upper part of the support contact sheet. No password travels here: the sheet only tells
// whether one is set.
struct ContactSheetTexts {
    QString classLabel;
    QString termText;
    QString teacherLabel;
    bool passwordSet = false;
    QString dataFolder;
    QString backupFolder;
};

}  // namespace accounts
