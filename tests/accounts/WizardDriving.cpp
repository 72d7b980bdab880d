/*
 * Finds dialog controls by ID, checks them and operates them; the two page helpers are sequences
 * of the three small ones. A failed ASSERT leaves only the helper it stands in, so the page helper
 * goes on to its next field. The test then carries on with the failure recorded.
 */
#include "tests/accounts/WizardDriving.h"

#include "accounts/NewClassWizardIds.h"
#include "controls/CExButton.h"
#include "settings/TestSettingsPageIds.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace tests {

using namespace accounts::wizard;

void click(platform::ui::Dialog& dialog, int id) {
    QWidget* control = dialog.item(id);
    ASSERT_NE(control, nullptr) << id;
    // Qt ignores click() on a disabled button, so without this check the press would be lost
    // silently.
    ASSERT_TRUE(control->isEnabled()) << id;
    if (auto* button = qobject_cast<controls::CExButton*>(control)) {
        button->Click();
    } else {
        ASSERT_NE(qobject_cast<QAbstractButton*>(control), nullptr) << id;
        qobject_cast<QAbstractButton*>(control)->click();
    }
}

void choose(platform::ui::Dialog& dialog, int id, const QString& entry) {
    auto* list = dialog.itemAs<QComboBox>(id);
    ASSERT_NE(list, nullptr) << id;
    ASSERT_TRUE(list->isEnabled()) << id;
    const int index = list->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    list->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so it is
    // emitted here for handlers on that signal.
    emit list->activated(index);
}

void type(platform::ui::Dialog& dialog, int id, const QString& text) {
    auto* edit = dialog.itemAs<QLineEdit>(id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(text);
}

void fillClassPage(accounts::CNewClsBase& wizard, const ClassPage& page) {
    accounts::CNewClsAdd& add = wizard.classPage();
    choose(add, kGradeCombo, page.grade);
    type(add, kClassNameEdit, page.className);
    type(add, kTeacherEdit, page.teacher);
    type(add, kPasswordEdit, page.password);
    type(add, kConfirmationEdit, page.confirmation);
    type(add, kAnswerEdit, page.answer);
}

// row indexes kRows from 0. The use click comes first because choose() fails on a disabled list.
void chooseYearly(settings::CChgCfgExamScreen& screen, int row, const QString& kind, const QString& textbook) {
    const settings::page::RowIds& ids = settings::page::kRows[static_cast<size_t>(row)];
    click(screen, ids.use);
    choose(screen, ids.kindList, kind);
    choose(screen, ids.textbookList, textbook);
}

}  // namespace tests
