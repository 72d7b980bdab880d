// The grade-total class archive: the open class's results as another installation's grade total reads them.
#include "classdata/ListedClassArchive.h"
#include "store/ClassXml.h"
#include "totals/CDbGradeTotalSetting.h"
#include "totals/GradeTotalNames.h"

#include <QDir>
#include <QFileInfo>

namespace totals {

using namespace names;

namespace {

namespace classxml = store::classxml;

// What the grade total of another installation reads of the class, and all the archive carries: the class (grade,
// 組, term division, levels), its pupils, subjects, terms, viewpoints, units with their criteria, scores and
// absences, a special-subject teacher's merged in, and whether an absence counts as 0, by which the class rates its
// pupils. No sentence, evaluation, opinion or other setting of the class's own work, no teacher's document of its
// own, no login. A file without the absence rule (an older export) is read by the importing class's rule.
const classdata::ClassArchiveList& exportList() {
    static const classdata::ClassArchiveList list{
        {classxml::kRosterTable, classxml::kSubjectKindsTable, classxml::kTermKindsTable, classxml::kViewpointKindTable,
         classxml::kUnitTable, classxml::kCriteriaTable, classxml::kUnitScoreTable, classxml::kUnitAbsenceTable},
        {classxml::kIdField, classxml::kGradeField, classxml::kClassNameField, classxml::kTermDivisionField,
         classxml::kEvaluationLevelsField},
        {},
        {{classxml::kApplicationStateTable, {classxml::kAbsentHandlingField}}},
    };
    return list;
}

}  // namespace

bool CDbGradeTotalSetting::ExportClassArchive(const QString& destination) {
    const QString source = archive();
    // Writing the export over the class's own archive would lose the class.
    if (source.isEmpty() || SamePathOf(source, destination)) {
        return false;
    }
    return classdata::WriteListedClassArchive(source, destination, exportList(), kGradeTotalDbCode) ==
           classdata::ListedArchiveWrite::Written;
}

bool SamePathOf(const QString& a, const QString& b) {
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

}  // namespace totals
