/*
 * Gives classdata a callback that lists a grade's class archives through CDbClassList. Each call
 * scans anew with its own scanner and passes on just the class name and archive path.
 */
#include "accounts/GradeClassScan.h"

#include "accounts/CDbClassList.h"
#include "classdata/GradeClassScan.h"

namespace accounts {

void InstallGradeClassScan() {
    classdata::InstallGradeClassScan([](int grade) {
        CDbClassList scanner;
        CDbClassList::OwnedRecords scanned;
        scanner.ScanGradeClasses(scanned, grade);
        std::vector<classdata::GradeClassArchive> archives;
        archives.reserve(scanned.size());
        for (const auto& found : scanned) {
            archives.push_back({found->className, found->archivePath});
        }
        return archives;
    });
}

}  // namespace accounts
