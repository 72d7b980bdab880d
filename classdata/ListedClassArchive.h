#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace classdata {

// What a file made from a class archive for another class or installation takes in, and nothing else: the class
// template's three documents ("class.xml", "mini_class.xml" with no class rows, "CommonXML.xml"), in "class.xml"
// the rows of the listed tables, one class setting row of the listed fields and, of the tables listed with fields,
// one row of those fields. A special-subject teacher's rows
// come merged into the tables; their own documents, the class's logins and every table not listed stay behind.
struct ClassArchiveList {
    QStringList tables;
    // The class setting row's fields in the order a class writes them, and those of them written empty (for a class
    // made from the file to fill in its own).
    QStringList settingFields;
    QStringList blankSettingFields;
    // Tables of which the file takes only these fields of the class's row (with its ID), when the class has one: a
    // setting a reader of the file needs, without the rest of the row.
    std::vector<std::pair<QString, QStringList>> rowFields;
};

enum class ListedArchiveWrite {
    Written,
    CopyFailed,  // the class archive could not be copied, or the file could not be put at the target
    NotSaved,    // the file could not be built or saved (a failed save has been told by the save routine)
};

// Copies the class archive to a private place and builds the file from the copy: a copy of the class template
// filled by the list, with the DB code, saved; only the finished file is put at the target, which otherwise stays
// as it was.
ListedArchiveWrite WriteListedClassArchive(const QString& classArchive, const QString& target,
                                           const ClassArchiveList& list, int dbCode);

// Writes the listed contents of the source archive's "class.xml" into the target's, an archive made from the class
// template: the listed tables' rows replace the template's, the class setting row is built field by field. The
// source's documents are let go from the store afterwards; the target's "class.xml" is left changed and unsaved for
// the caller. False when a document could not be read or written.
bool CopyListedClassContents(const QString& sourceArchive, const QString& targetArchive, const ClassArchiveList& list);

}  // namespace classdata
