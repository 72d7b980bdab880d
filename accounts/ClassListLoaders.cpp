#include "accounts/ClassListLoaders.h"

#include "accounts/ApplicationState.h"
#include "accounts/ClassSettingAccess.h"
#include "accounts/ContextLoaders.h"
#include "classcontext/CClassContext.h"
#include "platform/notices/Notices.h"
#include "store/CExceptionAppDb.h"

namespace accounts {

namespace {

// For the loaders that read silently: in a reload the class cannot be used without them, so the user is told.
bool readOrTell(bool readable) {
    if (!readable) {
        platform::notices::tell(QString::fromUtf16(store::kXmlMissingLogoutMessage));
    }
    return readable;
}

}  // namespace

bool ClassListLoaders::LoadRoster(classcontext::CClassContext& context) {
    return LoadRosterIntoContext(context, true);
}

bool ClassListLoaders::ReadApplicationState(classcontext::CClassContext& context) {
    return accounts::ReadApplicationState(context) != RowRead::Unreadable;
}

bool ClassListLoaders::ReadClassSetting(const QString& archive, classcontext::_stClassSetting& setting) {
    return accounts::ReadClassSetting(archive, setting) != RowRead::Unreadable;
}

bool ClassListLoaders::LoadAssignedSubjects(classcontext::CClassContext& context) {
    context.assignedSubjects() = accounts::LoadAssignedSubjects(context.archivePath());
    return true;
}

bool ClassListLoaders::LoadClassSubjects(classcontext::CClassContext& context) {
    return readOrTell(accounts::LoadClassSubjects(context));
}

bool ClassListLoaders::LoadClassTerms(classcontext::CClassContext& context) {
    return readOrTell(accounts::LoadClassTerms(context));
}

bool ClassListLoaders::LoadClassUnits(classcontext::CClassContext& context) {
    try {
        accounts::LoadClassUnits(context);
        return true;
    } catch (const store::CExceptionAppDb&) {
        return readOrTell(false);
    }
}

bool ClassListLoaders::LoadEvaluationItems(classcontext::CClassContext& context, bool defaults) {
    // The master's default items are not needed to use the class.
    const bool readable = accounts::LoadEvaluationItems(context, defaults);
    return defaults || readOrTell(readable);
}

bool ClassListLoaders::LoadUnitViewpointCriteria(classcontext::CClassContext& context) {
    return accounts::LoadUnitViewpointCriteria(context);
}

bool ClassListLoaders::LoadClassTestInfo(classcontext::CClassContext& context) {
    return accounts::LoadClassTestInfo(context);
}

bool ClassListLoaders::LoadTakeOutState(classcontext::CClassContext& context) {
    return accounts::LoadTakeOutState(context);
}

bool ClassListLoaders::SaveScreenSettings(const classcontext::CClassContext& context) {
    return accounts::SaveScreenSettings(context);
}

int ClassListLoaders::WriteClassSetting(const QString& archive, const classcontext::_stClassSetting& setting,
                                        const QString& value, int item) {
    return accounts::WriteClassSetting(archive, setting, value, item);
}

}  // namespace accounts
