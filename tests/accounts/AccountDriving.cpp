/*
 * Writes accounts straight through the account data functions, without a dialog, and clicks and
 * reads grids for the tests. Both registrations fill their record through account() and differ in
 * the function that writes it. An ASSERT in these helpers returns from the helper alone, so the
 * calling test runs on after a failure.
 */
#include "tests/accounts/AccountDriving.h"

#include "accounts/AccountData.h"
#include "classdata/SecretChecks.h"
#include "common/ConfigPaths.h"
#include "platform/ui/ControlClasses.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tests {

namespace {

accounts::_stClassInfo account(const QString& name, const QString& password, int questionCode, const QString& answer) {
    accounts::_stClassInfo record;
    record.teacherName = name;
    record.password = password;
    record.secretQuestionCode = questionCode;
    record.secretAnswer = answer;
    record.archivePath = common::GetConfigArchivePath();
    return record;
}

}  // namespace

void RegisterAdmin(const QString& id, const QString& password, int questionCode, const QString& answer) {
    ASSERT_TRUE(
        accounts::WriteAdminAccountItem(account(id, password, questionCode, answer), accounts::kAccountRegister));
}

void RegisterTeacher(const QString& name, const QString& password, int questionCode, const QString& answer) {
    ASSERT_TRUE(accounts::WriteSpecialTeacherItem(account(name, password, questionCode, answer), {},
                                                  accounts::kAccountRegister, {}));
}

void clickRow(controls::CExGrid& grid, int row, Qt::KeyboardModifiers modifiers) {
    const controls::GridCell* cell = grid.GetCell(0, row);
    ASSERT_NE(cell, nullptr) << row;
    // The scroll position is taken off to turn the cell's place into a point of the widget: a
    // centre at y 300 in a grid scrolled by 200 is clicked at y 100.
    const QPoint at = grid.cellRect(cell).center() - grid.scrollPosition();
    QTest::mouseClick(&grid, Qt::LeftButton, modifiers, at);
}

QStringList rowTexts(const controls::CExGrid& grid) {
    QStringList out;
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        // A cell without text is listed as ?, so that index and row stay in step.
        out << grid.GetCellTextAt(0, row).value_or(u"?"_qs);
    }
    return out;
}

std::pair<int, QString> FirstSecretQuestion() {
    const auto questions = classdata::LoadSecretQuestions();
    EXPECT_FALSE(questions.empty());
    // EXPECT does not end the function, and front() must not be called on an empty list, so that
    // case returns code 0 and no text.
    return questions.empty() ? std::pair<int, QString>{0, {}} : questions.front();
}

void RegisterControlClasses() {
    for (const QString& name : {u"EXGRID"_qs, u"EXREPORT"_qs}) {
        // A class that is already registered is left alone, so tests can call this repeatedly.
        if (!platform::ui::isControlClassRegistered(name)) {
            platform::ui::registerControlClass(name, platform::ui::createPlaceholderWindow);
        }
    }
}

}  // namespace tests
