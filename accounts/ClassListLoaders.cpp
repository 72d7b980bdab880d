#include "accounts/ClassListLoaders.h"

#include "accounts/ApplicationState.h"
#include "accounts/ClassSettingAccess.h"
#include "accounts/ContextLoaders.h"
#include "app/CClassContext.h"
#include "classdata/CExceptionAppDb.h"
#include "classdata/DocumentAccess.h"
#include "platform/notices/Notices.h"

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

bool ClassListLoaders::LoadRoster(app::CClassContext& context) {
    return LoadRosterIntoContext(context, true);
}

bool ClassListLoaders::ReadApplicationState(app::CClassContext& context) {
    return accounts::ReadApplicationState(context) != RowRead::Unreadable;
}

bool ClassListLoaders::ReadClassSetting(const QString& archive, app::_stClassSetting& setting) {
    return accounts::ReadClassSetting(archive, setting) != RowRead::Unreadable;
}

bool ClassListLoaders::LoadAssignedSubjects(app::CClassContext& context) {
    context.assignedSubjects() = accounts::LoadAssignedSubjects(context.archivePath());
    return true;
}

bool ClassListLoaders::LoadClassSubjects(app::CClassContext& context) {
    return readOrTell(accounts::LoadClassSubjects(context));
}

bool ClassListLoaders::LoadClassTerms(app::CClassContext& context) {
    return readOrTell(accounts::LoadClassTerms(context));
}

bool ClassListLoaders::LoadClassUnits(app::CClassContext& context) {
    try {
        accounts::LoadClassUnits(context);
        return true;
    } catch (const store::CExceptionAppDb&) {
        return readOrTell(false);
    }
}

bool ClassListLoaders::LoadEvaluationItems(app::CClassContext& context, bool defaults) {
    // The master's default items are not needed to use the class.
    const bool readable = accounts::LoadEvaluationItems(context, defaults);
    return defaults || readOrTell(readable);
}

bool ClassListLoaders::LoadUnitViewpointCriteria(app::CClassContext& context) {
    return accounts::LoadUnitViewpointCriteria(context);
}

bool ClassListLoaders::LoadClassTestInfo(app::CClassContext& context) {
    return accounts::LoadClassTestInfo(context);
}

bool ClassListLoaders::LoadTakeOutState(app::CClassContext& context) {
    return accounts::LoadTakeOutState(context);
}

bool ClassListLoaders::SaveScreenSettings(const app::CClassContext& context) {
    return accounts::SaveScreenSettings(context);
}

int ClassListLoaders::WriteClassSetting(const QString& archive, const app::_stClassSetting& setting,
                                        const QString& value, int item) {
    return accounts::WriteClassSetting(archive, setting, value, item);
}

}  // namespace accounts
