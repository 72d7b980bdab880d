#pragma once

#include <QString>

#include <optional>

namespace common {

// Paths kept in data relative to the program or the data folder (".\AutoBackUp\"), made whole. They take the
// stored form and give a native path; a path that does not begin with a dot is only given native separators.

// ".\x" and ".\\x" become the program folder followed by x; with three or more separators after the dot none is
// skipped.
QString ResolveExeRelativePath(const QString& stored);
// ".\x" and ".x" become the data folder followed by x (the dot and one separator after it skipped). None for a
// relative path with a ".." in it: it leads out of the data folder.
std::optional<QString> ResolveDataRelativePath(const QString& stored);

}  // namespace common
