#include "settings/MasterDocuments.h"

#include "classdata/CExceptionAppDb.h"
#include "common/ConfigPaths.h"
#include "store/XmlTableCursor.h"

#include <optional>

namespace settings {

namespace {

QString named(const std::optional<QString>& name) {
    if (!name) {
        throw classdata::CExceptionAppDb{};
    }
    return *name;
}

}  // namespace

void MoveMasterTo(store::XmlTableCursor& master, const QString& xml) {
    if (master.IsOpen()) {
        master.Close();
    }
    master.Open(common::GetBaseArchivePath(), xml);
}

QString UnitMasterName(int grade) {
    return named(common::GetUnitMasterFileName(grade));
}

QString UnitViewpointMasterName(int grade) {
    return named(common::GetUnitPointMasterFileName(grade));
}

QString UnitSentenceMasterName(int grade) {
    return named(common::GetUnitSentenceMasterFileName(grade));
}

}  // namespace settings
