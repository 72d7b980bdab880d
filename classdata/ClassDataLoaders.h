#pragma once

#include "classcontext/ClassContextLoaders.h"

namespace classdata {

// The loaders of the class context that the shared query helpers provide; the class list's loaders build on it.
class ClassDataLoaders : public classcontext::ClassContextLoaders {
public:
    // The subjects of the class's grade, from the class's own 教科種類 and テスト設定.
    bool LoadSubjectsForGrade(classcontext::CClassContext& context) override;
};

}  // namespace classdata
