#pragma once

#include <QString>

namespace platform::fs {

// Paths kept in data and ini files are written in the stored style, with "\" as the separator
// (".\AutoBackUp\", "\Data_Talliard2019"). In memory the program works with native paths.
QString fromStoredPath(const QString& stored);
QString toStoredPath(const QString& native);

// Reduces every doubled separator after the first character to one, repeatedly; a leading doubled
// separator (a network path) stays.
QString collapseDoubledSeparators(QString path);

}  // namespace platform::fs
