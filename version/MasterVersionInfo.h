#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// What the version dialogs read of the master data and the configuration.
namespace version {

// 最終更新日 of the last row of バージョン情報 in "BaseXML.xml" of the archive (the zero date without a row);
// nullopt when the document or the table cannot be read. A document read from another archive than the installed
// masters is released again.
std::optional<QDateTime> ReadDistributionDate(const QString& archive);

// The installed masters' distribution date (as stored) and support-page address.
struct MasterVersionInfo {
    QString distributionDate;
    QString supportPage;
};
// The date of the last row of バージョン情報, as the update confirmation reads it; nullopt unless both tables could
// be read.
std::optional<MasterVersionInfo> ReadVersionInfo();

// The support-page address of the installed masters; empty without a row.
QString ReadSupportPage();

// 更新日 of the configuration's table 更新 (the zero date when it cannot be read).
QDateTime ReadConfigUpdateTime();

// The configuration's 更新日 when it lists the open class (grade and class name); nullopt otherwise.
std::optional<QDateTime> ReadOpenClassUpdateTime(int grade, const QString& className);

// "version.ini" of the program folder: VersionNo, 0 when missing.
int InstalledVersionNumber();

QString FormatDate(const QDateTime& date);

}  // namespace version
