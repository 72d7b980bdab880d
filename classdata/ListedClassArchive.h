#pragma once

#include <QString>
#include <QStringList>

namespace classdata {

// What a file made from a class archive for another class or installation takes in, and nothing else: the class
// template's three documents ("class.xml", "mini_class.xml" with no class rows, "CommonXML.xml"), in "class.xml"
// the rows of the listed tables and one class setting row of the listed fields. A special-subject teacher's rows
// come merged into the tables; their own documents, the class's logins and every table not listed stay behind.
struct ClassArchiveList {
    QStringList tables;
    // The class setting row's fields in the order a class writes them, and those of them written empty (for a class
    // made from the file to fill in its own).
    QStringList settingFields;
    QStringList blankSettingFields;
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
