#pragma once

namespace accounts {

// Installs the class list's scan of a grade's class archives as the scan of classdata, which the grade totals
// reconcile their rows with.
void InstallGradeClassScan();

}  // namespace accounts
