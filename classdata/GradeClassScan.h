#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace classdata {

// A class archive of a grade as the class list finds it.
struct GradeClassArchive {
    QString className;    // 組
    QString archivePath;  // native
};

// Lists the class archives of a grade: of the data folder, or for the administrator of every read data folder. The
// class list of the accounts does it; the program installs its scan, so that the grade totals, which keep their
// rows in step with these archives, never stand on the accounts.
using GradeClassScan = std::function<std::vector<GradeClassArchive>(int grade)>;
void InstallGradeClassScan(GradeClassScan scan);
// What the installed scan finds; none when no scan is installed, which is no empty folder.
std::optional<std::vector<GradeClassArchive>> ScanGradeClasses(int grade);

}  // namespace classdata
