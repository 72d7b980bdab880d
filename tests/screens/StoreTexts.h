#pragma once

#include "tests/screens/ArchiveTexts.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <map>

namespace tests {

// What the program keeps, as it lies on disk under a folder (but its folders named apart): every archive (the
// accounts in ConfigXML.zip, the class archives, the year comparison's), read record by record, and every settings
// file (config.ini and its kin), read value by value. Read apart from the program's open documents.
class StoreTexts {
public:
    static StoreTexts read(const QString& folder, const QStringList& apart = {});
    // Only when each file was written and how long it is: enough for changed().
    static StoreTexts stamps(const QString& folder, const QStringList& apart = {});

    // The files (relative to their folder) where a record or a setting holds the value that none held before.
    QStringList gained(const StoreTexts& before, const QString& value) const;
    // The files that came, went or changed since.
    QStringList changed(const StoreTexts& before) const;

private:
    static StoreTexts read(const QString& folder, const QStringList& apart, bool contents);

    struct File {
        QDateTime written;
        qint64 size = 0;
        ArchiveTexts archive;
        QStringList values;
        bool isArchive = false;
    };
    std::map<QString, File> m_files;
};

}  // namespace tests
