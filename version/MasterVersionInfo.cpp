#include "version/MasterVersionInfo.h"

#include "classdata/DocumentAccess.h"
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
const QString& kVersionTable = store::basexml::kVersionTable;
const QString& kLastUpdateField = store::basexml::kLastUpdateField;
const QString& kUrlTable = store::basexml::kUrlTable;
const QString& kSupportPageField = store::basexml::kSupportPageField;
const QString& kUpdateTable = store::configxml::kUpdateTable;
const QString& kUpdatedField = store::configxml::kUpdatedField;
const QString& kClassInfoTable = store::configxml::kClassInfoTable;
const QString& kGradeKey = store::classxml::kGradeField;
const QString& kClassKey = store::classxml::kClassNameField;

QString configXml() {
    return store::configxml::kDocument;
}

}  // namespace

std::optional<QDateTime> ReadDistributionDate(const QString& archive) {
    std::optional<QDateTime> date;
    {
        store::XmlTableCursor cursor;
        if (classdata::OpenDocument(cursor, archive, kMasterXml) && cursor.Select(kVersionTable)) {
            date = store::ZeroDate();
            for (; cursor.HasRow(); cursor.MoveNext()) {
                date = cursor.GetDate(kLastUpdateField);
            }
        }
    }
    if (archive != common::GetBaseArchivePath()) {
        store::MyXmlRWApp::ReleaseXML(archive, kMasterXml);
    }
    return date;
}

std::optional<MasterVersionInfo> ReadVersionInfo() {
    store::XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, common::GetBaseArchivePath(), kMasterXml) || !cursor.Select(kVersionTable)) {
        return std::nullopt;
    }
    MasterVersionInfo info;
    info.distributionDate = cursor.GetString(kLastUpdateField);
    if (!cursor.Select(kUrlTable)) {
        return std::nullopt;
    }
    info.supportPage = cursor.GetString(kSupportPageField);
    return info;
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
    return platform::ini::readProfileInt(platform::fs::programFolder() + u"version.ini"_qs, u"Version"_qs,
                                         u"VersionNo"_qs, 0);
}

QString FormatDate(const QDateTime& date) {
    return date.toString(QString::fromUtf16(kDateFormat));
}

}  // namespace version
