#pragma once

#include "classdata/ClassDataLoaders.h"

namespace accounts {

// The class context's loaders as the class list, the class settings and the application state provide them; the
// program installs one at start-up. A loader that cannot read the class has told the user why and answers false,
// so the reload stops and its caller leaves the class.
class ClassListLoaders : public store::ClassDataLoaders {
public:
    bool LoadRoster(app::CClassContext& context) override;
    bool ReadApplicationState(app::CClassContext& context) override;
    bool ReadClassSetting(const QString& archive, app::_stClassSetting& setting) override;
    bool LoadAssignedSubjects(app::CClassContext& context) override;
    bool LoadClassSubjects(app::CClassContext& context) override;
    bool LoadClassTerms(app::CClassContext& context) override;
    bool LoadClassUnits(app::CClassContext& context) override;
    bool LoadEvaluationItems(app::CClassContext& context, bool defaults) override;
    bool LoadUnitViewpointCriteria(app::CClassContext& context) override;
    bool LoadClassTestInfo(app::CClassContext& context) override;
    bool LoadTakeOutState(app::CClassContext& context) override;
    bool SaveScreenSettings(const app::CClassContext& context) override;
    int WriteClassSetting(const QString& archive, const app::_stClassSetting& setting, const QString& value,
                          int item) override;
};

}  // namespace accounts
