#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace classdata {

// The row of バージョン情報 that names a master archive's version: the last one, as a master updated in place adds
// its row after the earlier ones.
struct MasterVersionRow {
    QString versionNumber;   // バージョン番号
    QString lastUpdateText;  // 最終更新日 as stored
    QDateTime lastUpdate;    // 最終更新日; the zero date without a row
};

// The last row of バージョン情報 in "BaseXML.xml" of the archive; empty texts and the zero date when the table has no
// row; nullopt when the document or the table cannot be read.
std::optional<MasterVersionRow> ReadLastVersionRow(const QString& archive);

}  // namespace classdata
