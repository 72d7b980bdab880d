/*
 * Moves one cursor through the documents of the base archive and gives the name of each grade's
 * documents. A grade for which the lookup has no name ends in an exception, not in an empty name.
 */
#include "settings/MasterDocuments.h"

#include "common/ConfigPaths.h"
#include "store/CExceptionAppDb.h"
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
    // A cursor not yet open skips the close, so the first move works too.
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
