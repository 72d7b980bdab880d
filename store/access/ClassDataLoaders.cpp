/*
 * Fills the context's subject list for the grade set in the class settings, clearing it first so
 * that a failed read leaves no subjects of another grade behind.
 */
#include "store/access/ClassDataLoaders.h"

#include "app/CClassContext.h"
#include "store/StoreNames.h"
#include "store/access/ClassArchiveQueries.h"

namespace store {

bool ClassDataLoaders::LoadSubjectsForGrade(app::CClassContext& context) {
    auto subjects =
        ReadSubjectsForGrade(QString::fromUtf16(kClassXml), context.screen().classSetting.grade, context.archivePath());
    context.gradeSubjects().clear();
    if (!subjects) {
        return false;
    }
    context.gradeSubjects() = std::move(*subjects);
    return true;
}

}  // namespace store
