#include "classdata/ClassDataLoaders.h"

#include "app/CClassContext.h"
#include "classdata/ClassArchiveQueries.h"
#include "store/ClassXml.h"

namespace store {

bool ClassDataLoaders::LoadSubjectsForGrade(app::CClassContext& context) {
    auto subjects =
        ReadSubjectsForGrade(store::classxml::kDocument, context.screen().classSetting.grade, context.archivePath());
    context.gradeSubjects().clear();
    if (!subjects) {
        return false;
    }
    context.gradeSubjects() = std::move(*subjects);
    return true;
}

}  // namespace store
