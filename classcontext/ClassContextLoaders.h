#pragma once

#include "classcontext/ClassRecords.h"

#include <QString>

#include <memory>

namespace classcontext {

class CClassContext;

// The readers and writers of the open class's documents that fill the class context, which belong to the class
// list and the data-access helpers. The program installs them; the context calls them in its reload order.
// Each loader empties the member it fills first. A loader that cannot read the class tells the user why and
// returns false: the class cannot be used, and the caller of the reload stops (a login goes no further).
class ClassContextLoaders {
public:
    virtual ~ClassContextLoaders() = default;

    // The roster 名簿 into the context's roster.
    virtual bool LoadRoster(CClassContext& context) = 0;
    // The row of アプリケーション状態 into the context's application state (left as it was without a row).
    virtual bool ReadApplicationState(CClassContext& context) = 0;
    // The row of クラス設定 of the archive into the record (left as it was without a row).
    virtual bool ReadClassSetting(const QString& archive, _stClassSetting& setting) = 0;
    // The subjects assigned to the logged-in user into the context's set.
    virtual bool LoadAssignedSubjects(CClassContext& context) = 0;
    // The subjects with a used test setting into the context's class subject list.
    virtual bool LoadClassSubjects(CClassContext& context) = 0;
    // The terms of the class's term division into the context's full term list.
    virtual bool LoadClassTerms(CClassContext& context) = 0;
    // The subjects of the class's grade into the context's grade subject list.
    virtual bool LoadSubjectsForGrade(CClassContext& context) = 0;
    // The units, with their locks from the assigned subjects, into the context's unit list.
    virtual bool LoadClassUnits(CClassContext& context) = 0;
    // The class's own evaluation items, or the master data's default items.
    virtual bool LoadEvaluationItems(CClassContext& context, bool defaults) = 0;
    virtual bool LoadUnitViewpointCriteria(CClassContext& context) = 0;
    virtual bool LoadClassTestInfo(CClassContext& context) = 0;
    virtual bool LoadTakeOutState(CClassContext& context) = 0;

    // Rewrites 画面設定値 and 道徳教科書選択設定値 of the loaded "class.xml" from the context, unsaved.
    virtual bool SaveScreenSettings(const CClassContext& context) = 0;
    // Writes one item of クラス設定 and saves; 1 when saved, else 0 (the user has been told why).
    virtual int WriteClassSetting(const QString& archive, const _stClassSetting& setting, const QString& value,
                                  int item) = 0;
};

// The program installs its loaders once at start-up; nullptr takes them away (tests).
void InstallClassContextLoaders(std::shared_ptr<ClassContextLoaders> loaders);
ClassContextLoaders* InstalledClassContextLoaders();

}  // namespace classcontext
