#include "settings/MasterDocuments.h"

#include "classdata/CExceptionAppDb.h"
#include "common/ConfigPaths.h"
#include "store/XmlTableCursor.h"

#include <optional>

namespace settings {

namespace {

QString named(const std::optional<QString>& name) {
    if (!name) {
        throw store::CExceptionAppDb{};
    }
    return *name;
}

}  // namespace

void MoveMasterTo(store::XmlTableCursor& master, const QString& xml) {
    if (master.IsOpen()) {
        master.Close();
    }
    master.Open(app::GetBaseArchivePath(), xml);
}

QString UnitMasterName(int grade) {
    return named(app::GetUnitMasterFileName(grade));
}

QString UnitViewpointMasterName(int grade) {
    return named(app::GetUnitPointMasterFileName(grade));
}

QString UnitSentenceMasterName(int grade) {
    return named(app::GetUnitSentenceMasterFileName(grade));
}

}  // namespace settings
