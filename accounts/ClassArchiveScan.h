#pragma once

#include "accounts/AccountNames.h"
#include "accounts/TransientDocument.h"
#include "store/XmlTableCursor.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace accounts {

// Visits each class archive of the folder whose name matches the pattern (the template is none) with a cursor on
// its class list and whether クラス情報 could be selected; the visit answers whether to go on. The file found is
// what is read: nothing stored in an archive decides which archive that is. The store forgets each class list
// again unless it held it before. False when nothing matches. Names match as the Windows wildcards did (letters
// in either case).
template <class Visit>
bool forEachClassArchive(const QString& folder, const QString& pattern, Visit&& visit) {
    const QStringList files = QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& file : files) {
        if (file == documents::kClassTemplateArchive) {
            continue;
        }
        const QString archive = QDir(folder).filePath(file);
        const TransientDocument classList(archive, documents::kMiniClassXml);
        store::XmlTableCursor cursor;
        const bool read = classList.Open(cursor) && cursor.Select(tables::kClassInfo);
        if (!visit(archive, cursor, read)) {
            break;
        }
    }
    return !files.isEmpty();
}

}  // namespace accounts
