#pragma once

#include "accounts/CNewClsBase.h"
#include "platform/ui/Dialog.h"
#include "settings/CChgCfgExamScreen.h"

#include <QString>

namespace tests {

// The new-class wizard driven as a teacher does: a click, a list's entry chosen, a text typed.
void click(platform::ui::Dialog& dialog, int id);
void choose(platform::ui::Dialog& dialog, int id, const QString& entry);
void type(platform::ui::Dialog& dialog, int id, const QString& text);

// What the first page takes.
struct ClassPage {
    QString grade = u"３"_qs;
    QString className = u"2"_qs;
    QString teacher = u"山田 花子"_qs;
    QString password = u"abc123"_qs;
    QString confirmation = u"abc123"_qs;
    QString answer{};
};

void fillClassPage(accounts::CNewClsBase& wizard, const ClassPage& page);

// On the test page: the subject's row used, with the maker's test of the kind and textbook for the year.
void chooseYearly(settings::CChgCfgExamScreen& screen, int row, const QString& kind, const QString& textbook);

}  // namespace tests
