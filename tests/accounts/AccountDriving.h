#pragma once

#include "controls/grid/CExGrid.h"

#include <QString>
#include <QStringList>

namespace tests {

// The account dialogs driven as a user does.

// Registers the administrator; a question code above 0 comes with its answer.
void RegisterAdmin(const QString& id, const QString& password, int questionCode = 0, const QString& answer = {});
// Registers a special-subject teacher without classes.
void RegisterTeacher(const QString& name, const QString& password, int questionCode = 0, const QString& answer = {});

// A click on the row of the grid's only column (with Ctrl held when asked).
void clickRow(controls::CExGrid& grid, int row, Qt::KeyboardModifiers modifiers = {});
// The texts of the grid's only column, row by row.
QStringList rowTexts(const controls::CExGrid& grid);

// The first secret question of the configuration: its code and text.
std::pair<int, QString> FirstSecretQuestion();

// Makes sure the placeholder windows of the grid and the report control can be made, as start-up does.
void RegisterControlClasses();

}  // namespace tests
