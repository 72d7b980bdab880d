#pragma once

#include <QString>

class QLineEdit;

namespace accounts {

// Puts a path chosen in a picker into a path field. The field's length limit stops typing only: a longer path
// from the picker is shown whole, so that the length check refuses it rather than a cut path being used.
void ShowPickedPath(QLineEdit* field, const QString& path);

}  // namespace accounts
