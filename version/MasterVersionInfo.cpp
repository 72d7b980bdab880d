#include "version/MasterVersionInfo.h"

#include "classdata/DocumentAccess.h"
#include "common/ConfigPaths.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/xml/XPathText.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreNames.h"
#include "store/StoredText.h"
#include "store/XmlTableCursor.h"
#include "version/VersionDialogIds.h"

namespace app::version {

namespace {

const QString kMasterXml = u"BaseXML.xml"_qs;
const QString kVersionTable = u"バージョン情報"_qs;
const QString kLastUpdateField = u"最終更新日"_qs;
const QString kUrlTable = u"URL"_qs;
const QString kSupportPageField = u"サポートページ"_qs;
const QString kUpdateTable = u"更新"_qs;
const QString kUpdatedField = u"更新日"_qs;
const QString kClassInfoTable = u"クラス情報"_qs;
const QString kGradeKey = u"学年"_qs;
const QString kClassKey = u"組"_qs;

QString configXml() {
    return QString::fromUtf16(store::kConfigXml);
}

}  // namespace

std::optional<QDateTime> ReadDistributionDate(const QString& archive) {
    std::optional<QDateTime> date;
    {
        store::XmlTableCursor cursor;
        if (store::OpenDocument(cursor, archive, kMasterXml) && cursor.Select(kVersionTable)) {
            date = store::ZeroDate();
            for (; cursor.HasRow(); cursor.MoveNext()) {
                date = cursor.GetDate(kLastUpdateField);
            }
        }
    }
    if (archive != GetBaseArchivePath()) {
        store::MyXmlRWApp::ReleaseXML(archive, kMasterXml);
    }
    return date;
}

std::optional<MasterVersionInfo> ReadVersionInfo() {
    store::XmlTableCursor cursor;
    if (!store::OpenDocument(cursor, GetBaseArchivePath(), kMasterXml) || !cursor.Select(kVersionTable)) {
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
    if (!store::OpenDocument(cursor, GetBaseArchivePath(), kMasterXml) || !cursor.Select(kUrlTable) ||
        !cursor.HasRow()) {
        return {};
    }
    return cursor.GetString(kSupportPageField);
}

QDateTime ReadConfigUpdateTime() {
    store::XmlTableCursor cursor;
    if (!store::OpenDocument(cursor, GetConfigArchivePath(), configXml()) || !cursor.Select(kUpdateTable)) {
        return store::ZeroDate();
    }
    return cursor.GetDate(kUpdatedField);
}

std::optional<QDateTime> ReadOpenClassUpdateTime(int grade, const QString& className) {
    store::XmlTableCursor update;
    if (!store::OpenDocument(update, GetConfigArchivePath(), configXml()) || !update.Select(kUpdateTable)) {
        return std::nullopt;
    }
    store::XmlTableCursor classes;
    if (!store::OpenDocument(classes, GetConfigArchivePath(), configXml()) ||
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

}  // namespace app::version
