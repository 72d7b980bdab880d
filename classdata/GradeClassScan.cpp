/*
 * Keeps one replaceable scan function for the whole program and reports a missing scan differently
 * from a scan that finds nothing.
 */
#include "classdata/GradeClassScan.h"

namespace classdata {

namespace {

GradeClassScan& installedScan() {
    static GradeClassScan scan;
    return scan;
}

}  // namespace

void InstallGradeClassScan(GradeClassScan scan) {
    installedScan() = std::move(scan);
}

std::optional<std::vector<GradeClassArchive>> ScanGradeClasses(int grade) {
    if (!installedScan()) {
        return std::nullopt;
    }
    return installedScan()(grade);
}

}  // namespace classdata
