/*
 * Reads what the version dialogs show, from the master archive, the configuration archive and
 * version.ini. The XML readers share one pattern: open the document on a cursor, select a table,
 * take a field. They differ in how failure comes back: nullopt where the caller must react, an
 * empty text or the zero date where it can simply go on.
 */
#include "version/MasterVersionInfo.h"

#include "classdata/DocumentAccess.h"
#include "classdata/MasterVersionRow.h"
#include "common/ConfigPaths.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/xml/XPathText.h"
#include "store/BaseXml.h"
#include "store/ClassXml.h"
#include "store/ConfigXml.h"
#include "store/MyXmlRWApp.h"
#include "store/StoredText.h"
#include "store/XmlTableCursor.h"
#include "version/VersionDialogIds.h"

namespace version {

namespace {

const QString& kMasterXml = store::basexml::kDocument;
const QString& kUrlTable = store::basexml::kUrlTable;
const QString& kSupportPageField = store::basexml::kSupportPageField;
const QString& kUpdateTable = store::configxml::kUpdateTable;
const QString& kUpdatedField = store::configxml::kUpdatedField;
const QString& kClassInfoTable = store::configxml::kClassInfoTable;
// These names come from the class document but are matched against the configuration's class table
// in ReadOpenClassUpdateTime.
const QString& kGradeKey = store::classxml::kGradeField;
const QString& kClassKey = store::classxml::kClassNameField;

QString configXml() {
    return store::configxml::kDocument;
}

}  // namespace

std::optional<QDateTime> ReadDistributionDate(const QString& archive) {
    const std::optional<classdata::MasterVersionRow> row = classdata::ReadLastVersionRow(archive);
    // The row is already held here, so the document can go, and it goes even when no row was read.
    // Paths are compared as text.
    if (archive != common::GetBaseArchivePath()) {
        store::MyXmlRWApp::ReleaseXML(archive, kMasterXml);
    }
    if (!row) {
        return std::nullopt;
    }
    return row->lastUpdate;
}

std::optional<MasterVersionInfo> ReadVersionInfo() {
    const std::optional<classdata::MasterVersionRow> row = classdata::ReadLastVersionRow(common::GetBaseArchivePath());
    store::XmlTableCursor cursor;
    if (!row || !classdata::OpenDocument(cursor, common::GetBaseArchivePath(), kMasterXml) ||
        !cursor.Select(kUrlTable)) {
        return std::nullopt;
    }
    return MasterVersionInfo{row->lastUpdateText, cursor.GetString(kSupportPageField)};
}

QString ReadSupportPage() {
    store::XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, common::GetBaseArchivePath(), kMasterXml) || !cursor.Select(kUrlTable) ||
        !cursor.HasRow()) {
        return {};
    }
    return cursor.GetString(kSupportPageField);
}

QDateTime ReadConfigUpdateTime() {
    store::XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, common::GetConfigArchivePath(), configXml()) || !cursor.Select(kUpdateTable)) {
        return store::ZeroDate();
    }
    return cursor.GetDate(kUpdatedField);
}

// Two cursors are needed: one stays on the update table while the other searches the class table.
// The date is the same for each listed class; grade and name, which must both match, just decide
// whether it is returned.
std::optional<QDateTime> ReadOpenClassUpdateTime(int grade, const QString& className) {
    store::XmlTableCursor update;
    if (!classdata::OpenDocument(update, common::GetConfigArchivePath(), configXml()) || !update.Select(kUpdateTable)) {
        return std::nullopt;
    }
    store::XmlTableCursor classes;
    if (!classdata::OpenDocument(classes, common::GetConfigArchivePath(), configXml()) ||
        !classes.Exists(kClassInfoTable, platform::xml::attributeCondition(kGradeKey, grade) +
                                             platform::xml::attributeCondition(kClassKey, className))) {
        return std::nullopt;
    }
    return update.GetDate(kUpdatedField);
}

int InstalledVersionNumber() {
    // No separator is added, so the folder path must end with one.
    return platform::ini::readProfileInt(platform::fs::programFolder() + u"version.ini"_qs, u"Version"_qs,
                                         u"VersionNo"_qs, 0);
}

// An invalid date gives an empty text.
QString FormatDate(const QDateTime& date) {
    return date.toString(QString::fromUtf16(kDateFormat));
}

}  // namespace version
