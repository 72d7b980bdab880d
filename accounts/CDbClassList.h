#pragma once

#include "accounts/ClassInfo.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace accounts {

// The class-list service: the classes whose archives lie in the data folder (or, for the administrator and the
// special-subject teachers, in the data folders found below the administrator's read path), one record each, in
// grade and class order. The main frame owns one for the whole run; the login screen keeps a pointer to it.
class CDbClassList {
public:
    using OwnedRecords = std::vector<std::unique_ptr<_stClassInfo>>;

    CDbClassList() = default;
    CDbClassList(const CDbClassList&) = delete;
    CDbClassList& operator=(const CDbClassList&) = delete;

    // Rescans the class archives and hands out the sorted list; the records stay the service's and are replaced by
    // the next call. Tells once about a folder limit passed and about duplicate classes skipped since the last
    // read-folder search; the archives it could not read are kept for the login screen to tell.
    void LoadClassList(ClassRecords& out);
    // Appends one record per class archive of the folder whose name matches the pattern ("class*.zip"): the
    // template is never one, nor an archive without its class row; in special-subject mode only classes where
    // the logged-in teacher has a row, with that row's values; for the administrator and the special-subject
    // teachers a class already listed (same grade and class name) is skipped as a duplicate. False only when
    // nothing in the folder matches the pattern.
    bool ScanClassArchives(OwnedRecords& target, const QString& folder, const QString& pattern);
    // Appends, unsorted, new records for the grade's class archives: of the data folder, or for the administrator
    // of every read data folder. The records are the caller's.
    void ScanGradeClasses(OwnedRecords& out, int grade);
    // Searches the folder tree below the root for data folders and makes them the settings' read data folders
    // (the first one found replaces the list); at most READ_FOLDER_MAX_NUMBER folders are visited. True when one
    // was found.
    bool CollectReadDataFolders(const QString& root);

    const OwnedRecords& classes() const { return m_classes; }
    // The class archives the last class list scan found but could not read (damaged, truncated, empty, of another
    // program or written with another password), in the order they were found.
    const QStringList& unreadableArchives() const { return m_unreadable; }
    // Those of them not handed out before in this run; each is handed out once while it stays unreadable.
    QStringList TakeUntoldUnreadableArchives();
    // 0 none seen, 1 a duplicate skipped and not told yet, 2 told.
    int duplicateState() const { return m_duplicateState; }
    bool folderLimitReached() const { return m_folderLimitReached; }
    // The limit has been told about.
    void ClearFolderLimit() { m_folderLimitReached = false; }

private:
    bool ScanReadDataFolder(const QString& folder);
    bool isDuplicate(const OwnedRecords& listed, int grade, const QString& className);

    OwnedRecords m_classes;
    QStringList m_unreadable;
    QStringList m_told;
    int m_duplicateState = 0;
    bool m_folderLimitReached = false;
    int m_visitedFolders = 0;
    bool m_dataFolderFound = false;
};

// The pattern of every class archive's file name, and the template that matches it but is none.
inline const QString kClassArchivePattern = u"class*.zip"_qs;

// An administrator is registered: 管理者情報 of the configuration archive's "ConfigXML.xml" has a row.
bool HasAdminAccount(const QString& configArchive);

// The record of the first class archive of the folder (the template left out), read from that archive itself:
// the archive path is the file found. False when the folder has none that can be read; a damaged archive is told
// about (and, while a class is open, ends the search).
bool ReadFirstClassInFolder(const QString& folder, _stClassInfo& out);

}  // namespace accounts
