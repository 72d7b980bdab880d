#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace platform::ui {
class Dialog;
}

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

// The support contact sheet the login screens print, made by the report subsystem above this one: the program
// installs its maker.
class ContactSheet {
public:
    virtual ~ContactSheet() = default;
    // Gathers the texts of the class in the archive; false when its class.xml cannot be read.
    virtual bool LoadClass(const QString& archive) = 0;
    virtual void SetTexts(const ContactSheetTexts& texts) = 0;
    // Builds the sheet and prints it after the printer dialog; cancelling prints nothing.
    virtual void Print() = 0;
};

// Makes the sheet on the dialog's hidden report placeholder; null when no maker is installed.
using ContactSheetMaker = std::function<std::unique_ptr<ContactSheet>(platform::ui::Dialog& parent)>;
void InstallContactSheetMaker(ContactSheetMaker maker);
std::unique_ptr<ContactSheet> MakeContactSheet(platform::ui::Dialog& parent);

}  // namespace accounts
