#pragma once

#include "classdata/ClassDataLoaders.h"

namespace accounts {

// The class context's loaders as the class list, the class settings and the application state provide them; the
// program installs one at start-up. A loader that cannot read the class has told the user why and answers false,
// so the reload stops and its caller leaves the class.
class ClassListLoaders : public classdata::ClassDataLoaders {
public:
    bool LoadRoster(classcontext::CClassContext& context) override;
    bool ReadApplicationState(classcontext::CClassContext& context) override;
    bool ReadClassSetting(const QString& archive, classcontext::_stClassSetting& setting) override;
    bool LoadAssignedSubjects(classcontext::CClassContext& context) override;
    bool LoadClassSubjects(classcontext::CClassContext& context) override;
    bool LoadClassTerms(classcontext::CClassContext& context) override;
    bool LoadClassUnits(classcontext::CClassContext& context) override;
    bool LoadEvaluationItems(classcontext::CClassContext& context, bool defaults) override;
    bool LoadUnitViewpointCriteria(classcontext::CClassContext& context) override;
    bool LoadClassTestInfo(classcontext::CClassContext& context) override;
    bool LoadTakeOutState(classcontext::CClassContext& context) override;
    bool SaveScreenSettings(const classcontext::CClassContext& context) override;
    int WriteClassSetting(const QString& archive, const classcontext::_stClassSetting& setting, const QString& value,
                          int item) override;
};

}  // namespace accounts
