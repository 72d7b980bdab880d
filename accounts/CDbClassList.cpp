/*
 * Finds class archives on disk and turns them into class records, and searches a folder tree for
 * the data folders that hold them. CollectReadDataFolders fills the configuration's list of read
 * folders, which LoadClassList walks in admin and special-subject teacher mode; otherwise it scans
 * the one data folder. Full loads and per-grade scans share ScanClassArchives, which filters the
 * archives and notes unreadable ones for TakeUntoldUnreadableArchives to hand out. Scans only set
 * the folder-limit and duplicate flags; LoadClassList shows the messages.
 */
#include "accounts/CDbClassList.h"

#include "accounts/AccountMessages.h"
#include "accounts/AccountNames.h"
#include "accounts/ClassArchiveScan.h"
#include "app/CMainBase.h"
#include "app/CShellState.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/notices/Notices.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "store/XmlTableCursor.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace accounts {

namespace {

using platform::notices::MessageButtons;
using platform::notices::MessageIcon;

void warn(const char16_t* message) {
    platform::notices::tell(QString::fromUtf16(message), MessageButtons::Ok, MessageIcon::Exclamation);
}

void fail(const char16_t* message) {
    platform::notices::tell(QString::fromUtf16(message), MessageButtons::Ok, MessageIcon::Stop);
}

// The rows of the logged-in special-subject teacher.
QString specialTeacherRows() {
    // Both XPath predicates must hold, so a class teacher who has the same name as the
    // special-subject teacher is not matched.
    return platform::xml::attributeCondition(fields::kTeacherName, common::GetConfig().specialTeacherName()) +
           u"[not("_qs + platform::xml::attributeEquals(fields::kId, kClassTeacherId) + u")]"_qs;
}

QString withoutTrailingSeparator(QString folder) {
    // Stops at one character, so "/" stays "/", while "/srv/data//" becomes "/srv/data".
    while (folder.size() > 1 && folder.endsWith(u'/')) {
        folder.chop(1);
    }
    return folder;
}

bool classIsOpen() {
    const app::CShellState* shell = app::GetShellState();
    return shell && shell->mainMenu();
}

}  // namespace

// The list receives plain pointers to records that m_classes owns; the next call destroys those
// records, so callers must not keep the pointers across a reload.
void CDbClassList::LoadClassList(ClassRecords& out) {
    m_classes.clear();
    m_unreadable.clear();
    out.clear();
    if (m_folderLimitReached) {
        m_folderLimitReached = false;
        warn(kFolderLimitMessage);
    }
    const common::CConfig& config = common::GetConfig();
    if (config.adminMode() || config.specialTeacherMode()) {
        // A failed scan of one folder is ignored here, so the classes of the others still appear;
        // with a single data folder a failure leaves the list empty.
        for (const QString& folder : config.readDataFolders()) {
            ScanClassArchives(m_classes, folder, kClassArchivePattern);
        }
    } else if (!ScanClassArchives(m_classes, config.dataPaths().dataFolder, kClassArchivePattern)) {
        return;
    }
    // The state runs from 0 (none seen) to 1 (seen, not told) to 2 (told). Only
    // CollectReadDataFolders sets it back to 0, so reloading the list does not repeat the message.
    if (m_duplicateState == 1) {
        m_duplicateState = 2;
        warn(kDuplicateClassMessage);
    }
    std::sort(m_classes.begin(), m_classes.end(),
              [](const auto& a, const auto& b) { return CompareClassInfo(*a, *b); });
    for (const auto& record : m_classes) {
        out.push_back(record.get());
    }
}

bool CDbClassList::isDuplicate(const OwnedRecords& listed, int grade, const QString& className) {
    const bool found = std::any_of(listed.begin(), listed.end(), [&](const auto& record) {
        return record->grade == grade && record->className == className;
    });
    if (found && m_duplicateState == 0) {
        m_duplicateState = 1;
    }
    return found;
}

bool CDbClassList::ScanClassArchives(OwnedRecords& target, const QString& folder, const QString& pattern) {
    const common::CConfig& config = common::GetConfig();
    const bool special = config.specialTeacherMode();
    const bool acrossFolders = special || config.adminMode();
    return forEachClassArchive(folder, pattern, [&](const QString& archive, store::XmlTableCursor& cursor, bool read) {
        if (!read) {
            // ScanGradeClasses adds to this list without clearing it, so the same archive can fail
            // here more than once between two loads.
            if (!m_unreadable.contains(archive)) {
                m_unreadable << archive;
            }
            return true;
        }
        // A class list without its row is what a failed creation leaves: no class, and nothing to tell.
        if (!cursor.HasRow()) {
            return true;
        }
        // The new selection also moves the cursor to the special-subject teacher's row, which the
        // reads below then use.
        if (special && (!cursor.Select(tables::kClassInfo, specialTeacherRows()) || !cursor.HasRow())) {
            return true;
        }
        // The first archive found wins, so folder order decides which copy is listed. Names that
        // differ only beyond kClassNameLength count as equal.
        if (acrossFolders &&
            isDuplicate(target, cursor.GetInt(fields::kGrade),
                        platform::text::cutCharacters(cursor.GetString(fields::kClassName), kClassNameLength))) {
            return true;
        }
        auto record = std::make_unique<_stClassInfo>();
        ReadClassInfoRow(cursor, *record);
        record->archivePath = archive;
        target.push_back(std::move(record));
        return true;
    });
}

// An archive that fails in two successive loads is returned after the first only; if it loads in
// between, the later failure is returned again.
QStringList CDbClassList::TakeUntoldUnreadableArchives() {
    // An archive read again, or gone, is told about anew should it ever fail again.
    m_told.removeIf([this](const QString& archive) { return !m_unreadable.contains(archive); });
    QStringList untold;
    for (const QString& archive : m_unreadable) {
        if (!m_told.contains(archive)) {
            untold << archive;
            m_told << archive;
        }
    }
    return untold;
}

void CDbClassList::ScanGradeClasses(OwnedRecords& out, int grade) {
    const common::CConfig& config = common::GetConfig();
    // The underscore ends the grade: "class1_*.zip" does not match a name starting with
    // "class10_".
    const QString pattern = u"class%1_*.zip"_qs.arg(grade);
    // Special-subject teacher mode stays in the one data folder here, unlike in LoadClassList.
    if (config.adminMode() && !config.specialTeacherMode()) {
        for (const QString& folder : config.readDataFolders()) {
            ScanClassArchives(out, folder, pattern);
        }
    } else {
        ScanClassArchives(out, config.dataPaths().dataFolder, pattern);
    }
}

bool CDbClassList::CollectReadDataFolders(const QString& root) {
    m_visitedFolders = 0;
    m_duplicateState = 0;
    m_folderLimitReached = false;
    m_dataFolderFound = false;
    return ScanReadDataFolder(root);
}

bool CDbClassList::ScanReadDataFolder(const QString& given) {
    const QString folder = withoutTrailingSeparator(given);
    common::CConfig& config = common::GetConfig();
    // The count covers the whole tree, root included: with a maximum of 3, the fourth folder is
    // neither examined nor entered.
    if (++m_visitedFolders > config.readFolderMax()) {
        m_folderLimitReached = true;
        return false;
    }
    if (QDir(folder).dirName() == platform::fs::kDataFolderName) {
        // The old list is cleared only at the first find, so a search that finds nothing leaves
        // the configured folders as they were.
        if (!m_dataFolderFound) {
            m_dataFolderFound = true;
            config.ClearReadDataFolders();
        }
        config.AddReadDataFolder(folder);
    }
    // Linked folders are not followed: a link back up the tree would only run the count out.
    const QStringList children =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QString& child : children) {
        // The result is ignored because the finds are gathered in m_dataFolderFound, which the
        // whole recursion shares.
        ScanReadDataFolder(QDir(folder).filePath(child));
    }
    return m_dataFolderFound;
}

bool HasAdminAccount(const QString& configArchive) {
    // Asked at every start: a data folder without its configuration is left as it is.
    if (!QFileInfo(configArchive).isFile()) {
        return false;
    }
    store::XmlTableCursor cursor;
    return classdata::OpenDocument(cursor, configArchive, documents::kConfigXml) && cursor.Select(tables::kAdmin) &&
           cursor.HasRow();
}

bool ReadFirstClassInFolder(const QString& folder, _stClassInfo& out) {
    bool found = false;
    forEachClassArchive(folder, kClassArchivePattern,
                        [&](const QString& archive, store::XmlTableCursor& cursor, bool read) {
                            // While a class is open, an unreadable archive ends the search;
                            // otherwise it is reported and the next one is tried.
                            if (!read && classIsOpen()) {
                                fail(kXmlNotFoundMessage);
                                return false;
                            }
                            if (!read || !cursor.HasRow()) {
                                fail(kClassXmlUnreadableMessage);
                                return true;
                            }
                            out = {};
                            ReadClassInfoRow(cursor, out);
                            out.archivePath = archive;
                            found = true;
                            return false;
                        });
    return found;
}

}  // namespace accounts
