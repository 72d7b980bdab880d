/*
 * Fills the context's subject list with what ReadSubjectsForGrade finds for the grade in the class
 * setting.
 */
#include "classdata/ClassDataLoaders.h"

#include "classcontext/CClassContext.h"
#include "classdata/ClassArchiveQueries.h"
#include "store/ClassXml.h"

namespace classdata {

bool ClassDataLoaders::LoadSubjectsForGrade(classcontext::CClassContext& context) {
    auto subjects =
        ReadSubjectsForGrade(store::classxml::kDocument, context.screen().classSetting.grade, context.archivePath());
    // Cleared before the check, so a failed read leaves an empty list and not the previous
    // subjects.
    context.gradeSubjects().clear();
    if (!subjects) {
        return false;
    }
    context.gradeSubjects() = std::move(*subjects);
    return true;
}

}  // namespace classdata
