/*
 * Turns the published version file into the list of files an update fetches, and makes sure there
 * is room for them. PrepareUpdate drives it: it makes the two working folders, has
 * BuildDownloadList read the sections newest first, adds the record of version.ini and ends with
 * the free-space check. ReadDownloadEntry vets one numbered entry, with AllowedTargetOf deciding
 * whether its path may be written. The folder names have to be in the plan before the list is
 * built, because the records' temporary and backup paths are made from them.
 */
#include "renovo/DownloadList.h"

#include "platform/fs/DriveKind.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/fs/ShippedDataArchives.h"
#include "platform/fs/StoredPath.h"
#include "platform/ini/PrivateProfile.h"
#include "renovo/CCommonLogic.h"
#include "renovo/Installation.h"
#include "renovo/RenovoTexts.h"
#include "renovo/VersionCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QUrl>

#include <sys/stat.h>

#include <cerrno>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace renovo {

namespace {

using platform::ini::PrivateProfile;

// The sibling program that an installation may keep up to date by itself (config.ini TESSALY_INSTALL=1).
constexpr char16_t kSiblingFile[] = u"/tessaly";
// Longer texts are no address or path the version file meant: they were cut or are not ours.
constexpr int kLongestAddress = 2047;
constexpr int kLongestPath = 4095;
constexpr int kReadBuffer = 1 << 16;
constexpr qsizetype kDigestLength = 64;
// Permission bits alone: a mode such as 4755, which sets the user ID, lies above this and is
// refused by modeOf.
constexpr unsigned kLargestMode = 0777;

// A size as the profile functions read a number: blanks, a sign, the digits up to the first other character. nullopt
// when the digits are more than 64 bits hold.
std::optional<qint64> sizeOf(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) {
        ++i;
    }
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        ++i;
    }
    // "12KB" gives 12 and "-5" gives -5. A text without digits gives 0, so a size key with an
    // empty value counts as size 0 and not as a missing one.
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        if (__builtin_mul_overflow(value, 10, &value) ||
            __builtin_add_overflow(value, text[i].unicode() - u'0', &value)) {
            return std::nullopt;
        }
    }
    return negative ? -value : value;
}

// A SHA-256 digest of 32 bytes written as 64 hexadecimal digits. Either case passes here;
// ReadDownloadEntry stores it in lower case.
bool isDigest(const QString& text) {
    if (text.size() != kDigestLength) {
        return false;
    }
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}

std::optional<unsigned> modeOf(const QString& text) {
    bool ok = false;
    // Read as octal, so "755" becomes 0755, and a text with an 8 or 9 in it fails.
    const unsigned mode = text.toUInt(&ok, 8);
    if (!ok || text.isEmpty() || mode > kLargestMode) {
        return std::nullopt;
    }
    return mode;
}

// Takes the part after the last slash. An empty one means that the path ended in a slash and named
// no file.
bool isPlainName(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..") {
        return false;
    }
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            return false;
        }
    }
    return true;
}

// The time in nanoseconds since the epoch, or 0 when the path cannot be examined, for instance
// because the file is not there yet. lstat reports on a link itself, not on what it points to.
qint64 lastWriteOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        return 0;
    }
    return static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool isBelow(const QString& path, const QString& folder) {
    // The slash keeps "/opt/app2" from counting as below "/opt/app". The folder itself is not
    // below itself either.
    return path.startsWith(folder + u'/');
}

// The names the updater works with in the installation folder: its folders of a run (also those of other runs),
// its journal (and the unreadable ones it kept aside) and the version files. A file of the update under one of them
// would be the updater's own: its clean-up would take it away, or its record overwrite it.
bool isUpdatersOwn(const QString& pathBelowInstallation) {
    static const QRegularExpression folder(u"^(tmpDL|BackUp)(_[0-9]+)?$"_qs, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression file(
        u"^(RenovoJournal([0-9]{14}(_[0-9]+)?)?\\.json|version\\.ini|new_version\\.ini|new_version\\.[A-Za-z0-9]{6}\\.ini)$"_qs,
        QRegularExpression::CaseInsensitiveOption);
    // The first part of the path decides: "tmpDL_3/x" is the updater's own, "sub/version.ini" is
    // not. Case is ignored, so the names stay reserved on file systems that do not tell cases
    // apart.
    const QString first = pathBelowInstallation.section(u'/', 0, 0);
    return folder.match(first).hasMatch() || file.match(first).hasMatch();
}

// The versions above the installed one up to the published one that the version file has a section of, newest
// first: a published number far above the installed one is no reason to ask for every number between them.
std::vector<int> listedVersions(const PrivateProfile& versionFile, int installed, int published) {
    static const QRegularExpression kSection(u"^VersionNo([1-9][0-9]{0,9})$"_qs,
                                             QRegularExpression::CaseInsensitiveOption);
    std::vector<int> versions;
    for (const QString& section : versionFile.sections()) {
        const QRegularExpressionMatch match = kSection.match(section);
        bool ok = false;
        // Ten digits can exceed an int; toInt then clears ok and the section is passed over.
        const int version = match.hasMatch() ? match.captured(1).toInt(&ok) : 0;
        if (ok && version > installed && version <= published) {
            versions.push_back(version);
        }
    }
    std::sort(versions.begin(), versions.end(), std::greater<>());
    // Section names match in either case, so "VersionNo7" and "versionno7" would give 7 twice.
    // unique drops neighbours only, hence the sort before it.
    versions.erase(std::unique(versions.begin(), versions.end()), versions.end());
    return versions;
}

// The nearest folder of a path that exists, to ask its file system.
QString existingFolderOf(QString path) {
    path = QFileInfo(path).absolutePath();
    // Climbs one level at a time and ends at "/" at the latest. A target whose folders are still
    // to be made is thus measured on the file system they will be made on.
    while (!QFileInfo(path).isDir() && path != u"/") {
        path = QFileInfo(path).absolutePath();
    }
    return path;
}

}  // namespace

// Tries the name, then name_1, name_2 and so on. mkdir is itself the test for existence, so two
// runs at once cannot both take one folder. An error other than an existing entry ends the search,
// and name changes only on success.
bool CreateUniqueFolder(const QString& parent, QString& name) {
    for (int k = 0;; ++k) {
        const QString candidate = k == 0 ? name : name + u'_' + QString::number(k);
        const QByteArray path = QFile::encodeName(QDir(parent).filePath(candidate));
        if (::mkdir(path.constData(), 0777) == 0) {
            name = candidate;
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
}

// Recognises the names CreateUniqueFolder can give: for the stem "tmpDL", "tmpDL" and "tmpDL_12"
// pass, "tmpDL_" and "tmpDL_a" do not.
bool IsUniqueFolderName(const QString& name, const QString& stem) {
    if (name == stem) {
        return true;
    }
    const QStringView number = QStringView(name).mid(stem.size() + 1);
    return name.startsWith(stem + u'_') && !number.isEmpty() &&
           std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Decides where an entry may write. The path is made absolute, assigned to the installation or the
// data folder, held against that folder's own rules and then searched for symbolic links. nullopt
// means refused; the caller reports it.
std::optional<AllowedTarget> AllowedTargetOf(const QString& path, const AllowedFolders& allowed) {
    // Looked for before cleanPath, which would resolve the ".." and leave no trace of it.
    if (path.split(u'/').contains(u".."_qs)) {
        return std::nullopt;
    }
    const QString absolute = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : allowed.installation + u'/' + path);
    QString root;
    // The longer matching folder wins. With the installation in /opt/app and the data in
    // /opt/app/d, a file /opt/app/d/x falls under the stricter data rule, not the installation's.
    for (const QString& folder : {allowed.installation, allowed.data}) {
        if (isBelow(absolute, folder) && folder.size() > root.size()) {
            root = folder;
        }
    }
    if (root.isEmpty() || (root == allowed.installation && isUpdatersOwn(absolute.mid(root.size() + 1)))) {
        return std::nullopt;
    }
    // Of the data folder only what the program ships: every other file there is the teacher's.
    if (root == allowed.data && !platform::fs::kShippedDataArchives.contains(absolute.mid(root.size() + 1))) {
        return std::nullopt;
    }
    // Each part below the root is examined, because a link in the middle would lead the write out
    // of the allowed folder although the text of the path stays inside it. Parts that do not exist
    // yet pass.
    QString walked = root;
    for (const QString& part : absolute.mid(root.size() + 1).split(u'/')) {
        walked += u'/' + part;
        if (QFileInfo(walked).isSymLink()) {
            return std::nullopt;
        }
    }
    return AllowedTarget{absolute, isBelow(absolute, allowed.data)};
}

AllowedFolders AllowedFoldersOf(const Installation& installation) {
    const QString setting = platform::fs::fromStoredPath(platform::ini::readProfileString(
        installation.configIni(), u"FILE_PATH"_qs, u"DATA_FILE_PATH"_qs, {}, kReadBuffer));
    // An empty setting means the installation folder, and a relative one counts from there;
    // absoluteFilePath leaves an absolute one as it is.
    const QString base = setting.isEmpty() ? installation.folder : QDir(installation.folder).absoluteFilePath(setting);
    return {installation.folder, QDir::cleanPath(base + u'/' + platform::fs::kDataFolderName)};
}

// Gives the text that stands in for "[Data]" in the published paths. "None" is what
// BuildDownloadList passes when the setting is missing, and then the version file names the whole
// path. Otherwise the published folder name is appended to the configured base: "/srv/x" and "D"
// give "/srv/x\D". The backslash is left for ReadDownloadEntry, which passes the finished path
// through fromStoredPath.
QString DataRoot(const QString& dataFilePath, const QString& installationFolder, const QString& versionFile) {
    const PrivateProfile published(versionFile);
    if (dataFilePath == u"None") {
        return published.string(u"Data"_qs, u"Path"_qs, {}, kReadBuffer);
    }
    // A relative setting counts from the installation folder, as the program takes it.
    const QString setting = platform::fs::fromStoredPath(dataFilePath);
    const QString base = setting.isEmpty()               ? installationFolder
                         : QDir::isRelativePath(setting) ? QDir::cleanPath(QDir(installationFolder).filePath(setting))
                                                         : dataFilePath;
    const bool ends = base.endsWith(u'\\') || base.endsWith(u'/');
    return base + (ends ? QString() : u"\\"_qs) + published.string(u"Data"_qs, u"folder"_qs, {}, kReadBuffer);
}

// Reads the keys DLFileURL, DLFilePath, size, sha256 and mode with the number i appended. LeftOut
// skips the entry, End closes the section and Broken makes BuildDownloadList give up the whole
// list.
EntryRead ReadDownloadEntry(_stDownloadFile& record, int i, const UpdatePlan& plan, const ListSource& source,
                            const QString& section, CCommonLogic& logic) {
    const PrivateProfile& published = source.versionFile;
    const QString n = QString::number(i);
    const QString address = published.string(section, u"DLFileURL"_qs + n, {}, kReadBuffer);
    QString path = published.string(section, u"DLFilePath"_qs + n, {}, kReadBuffer);
    const QString sizeKey = u"size"_qs + n;
    // A missing size becomes -1, which the test for the end relies on; nullopt is left for a
    // number too large to hold.
    const std::optional<qint64> size = published.contains(section, sizeKey)
                                           ? sizeOf(published.string(section, sizeKey, {}, kReadBuffer))
                                           : std::optional<qint64>(-1);
    // Replaced before the conversion, since the data root may itself bring in a backslash.
    path.replace(u"[Data]"_qs, source.dataRoot);
    path = platform::fs::fromStoredPath(path);
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    // Comes ahead of the other checks, so an entry for a sibling that is kept up to date by itself
    // cannot break the list, whatever its size or digest.
    if (source.siblingInstalled && u'/' + name == QString::fromUtf16(kSiblingFile)) {
        return EntryRead::LeftOut;
    }
    // The end needs all three to be missing. An entry with just some of them is Broken further
    // down, so a damaged entry is not taken for the end of the list.
    if (address.isEmpty() && path.isEmpty() && size == -1) {
        return EntryRead::End;
    }
    if (!size) {
        return EntryRead::Broken;
    }
    const QString digest = published.string(section, u"sha256"_qs + n, {}, kReadBuffer);
    const QString modeKey = u"mode"_qs + n;
    const std::optional<unsigned> mode =
        published.contains(section, modeKey) ? modeOf(published.string(section, modeKey)) : std::nullopt;
    // A missing size is still -1 here and is refused as negative. A missing mode is accepted and
    // stays unset, but one that is present and unreadable is not.
    if (address.isEmpty() || path.isEmpty() || *size < 0 || !isDigest(digest) || address.size() > kLongestAddress ||
        path.size() > kLongestPath || (published.contains(section, modeKey) && !mode)) {
        return EntryRead::Broken;
    }
    const QUrl url(address);
    if (url.isValid() && url.scheme().toLower() != u"https") {
        ReportUpdateError(QString::fromUtf16(texts::kAddressRefusedFormat).arg(address), logic);
        return EntryRead::Broken;
    }
    const std::optional<AllowedTarget> target = AllowedTargetOf(path, source.allowed);
    if (!target || !isPlainName(name)) {
        ReportUpdateError(QString::fromUtf16(texts::kTargetRefusedFormat).arg(path), logic);
        return EntryRead::Broken;
    }
    // Filled once every check has passed, so a refused entry leaves the caller's record untouched.
    record = _stDownloadFile{};
    record.address = address;
    record.targetPath = target->path;
    record.size = *size;
    record.fileName = u'/' + name;
    // Both copies lie directly in their folder under the bare file name, without the target's
    // subfolders. That is why BuildDownloadList refuses two files of the same name.
    record.temporaryPath = QDir::cleanPath(source.allowed.installation + u'/' + plan.temporaryFolder + record.fileName);
    record.backupPath = QDir::cleanPath(source.allowed.installation + u'/' + plan.backupFolder + record.fileName);
    record.modificationTime = lastWriteOf(target->path);
    record.sha256 = digest.toLower().toLatin1();
    record.mode = mode;
    record.inDataFolder = target->inDataFolder;
    return EntryRead::Read;
}

// Compares the exact text of the paths, which works because AllowedTargetOf has already made them
// absolute and cleaned them.
bool IsNewDownloadTarget(const UpdatePlan& plan, const _stDownloadFile& record) {
    return std::none_of(plan.files.begin(), plan.files.end(),
                        [&](const _stDownloadFile& listed) { return listed.targetPath == record.targetPath; });
}

qint64 SumDownloadSizes(const UpdatePlan& plan) {
    qint64 total = 0;
    for (const _stDownloadFile& file : plan.files) {
        if (__builtin_add_overflow(total, file.size, &total)) {
            // Stays at the largest value instead of wrapping round to a negative total.
            return std::numeric_limits<qint64>::max();
        }
    }
    return total;
}

// Room for the downloads and again for the backups, plus one byte: files of 300 and 700 bytes need
// 2001. nullopt when that exceeds 64 bits.
std::optional<qint64> RoomNeeded(const UpdatePlan& plan) {
    qint64 total = 0;
    for (const _stDownloadFile& file : plan.files) {
        if (__builtin_add_overflow(total, file.size, &total)) {
            return std::nullopt;
        }
    }
    qint64 needed = 0;
    if (__builtin_mul_overflow(total, 2, &needed) || __builtin_add_overflow(needed, 1, &needed)) {
        return std::nullopt;
    }
    return needed;
}

bool BuildDownloadList(UpdatePlan& plan, const Installation& installation, const QString& versionFile,
                       CCommonLogic& logic) {
    plan.files.clear();
    const int installed = ReadVersionNo(installation.versionIni());
    const int publishedNo = ReadVersionNo(versionFile);
    const PrivateProfile config(installation.configIni());
    const QString dataFilePath = config.string(u"FILE_PATH"_qs, u"DATA_FILE_PATH"_qs, u"None"_qs, kReadBuffer);
    ListSource source{PrivateProfile(versionFile), DataRoot(dataFilePath, installation.folder, versionFile),
                      config.integer(u"FILE_PATH"_qs, u"TESSALY_INSTALL"_qs, 0) == 1, AllowedFoldersOf(installation)};
    // Newest first, together with IsNewDownloadTarget, keeps the newest copy of a file. With 3
    // installed, 6 published and sections for 4 and 6, a file listed in both is taken from 6 and
    // the entry in 4 is dropped.
    for (const int version : listedVersions(source.versionFile, installed, publishedNo)) {
        const QString section = u"VersionNo"_qs + QString::number(version);
        // The entries have to be numbered from 1 without gaps: the first number with nothing under
        // it ends the section.
        for (int i = 1;; ++i) {
            _stDownloadFile record;
            const EntryRead read = ReadDownloadEntry(record, i, plan, source, section, logic);
            if (read == EntryRead::End) {
                break;
            }
            // One bad entry discards the whole list, so that no update is carried out in part.
            if (read == EntryRead::Broken) {
                return false;
            }
            if (read == EntryRead::Read && IsNewDownloadTarget(plan, record)) {
                plan.files.push_back(std::move(record));
            }
        }
    }
    // The copies lie side by side under their names: two files of one name would share them.
    std::set<QString> names;
    for (const _stDownloadFile& file : plan.files) {
        if (!names.insert(file.fileName).second) {
            ReportUpdateError(QString::fromUtf16(texts::kDuplicateNameFormat).arg(file.fileName), logic);
            return false;
        }
    }
    // The room is counted as twice the total and a byte: a list beyond counting is no list.
    return RoomNeeded(plan).has_value();
}

bool CheckFreeSpace(const UpdatePlan& plan, const Installation& installation, CCommonLogic& logic) {
    struct FileSystem {
        QString folder;
        qint64 needed = 1;
    };
    // Keyed by the root of the mounted file system, so that targets in different folders of one
    // file system add up to a single demand.
    std::map<QString, FileSystem> needs;
    const auto fileSystemOf = [&](const QString& folder) -> FileSystem& {
        FileSystem& fs = needs[QStorageInfo(folder).rootPath()];
        if (fs.folder.isEmpty()) {
            fs.folder = folder;
        }
        return fs;
    };
    const std::optional<qint64> room = RoomNeeded(plan);
    if (!room) {
        ReportUpdateError(QString::fromUtf16(texts::kListFailed), logic);
        return false;
    }
    // The downloads and the backups lie in the installation folder: that one needs the most, every other one
    // less, so no sum below overflows.
    fileSystemOf(installation.folder).needed = *room;
    const QString home = QStorageInfo(installation.folder).rootPath();
    for (const _stDownloadFile& file : plan.files) {
        const QString folder = existingFolderOf(file.targetPath);
        // Files on the installation's own file system are already covered by the doubled total.
        // Elsewhere the new file needs its own size, on top of the one byte each entry starts
        // with.
        if (QStorageInfo(folder).rootPath() != home) {
            fileSystemOf(folder).needed += file.size;
        }
    }
    constexpr quint64 kKB = 1024;
    for (const auto& [root, fs] : needs) {
        const std::optional<quint64> freeKB = platform::fs::freeSpaceKB(fs.folder);
        if (!freeKB) {
            ReportUpdateError(QString::fromUtf16(texts::kFreeSpaceUnknown), logic);
            return false;
        }
        // Rounded up to whole KB: 2001 bytes become 3024 / 1024, that is 2 KB. Rounding down would
        // let a disk with 1 KB free pass.
        const quint64 neededKB = (static_cast<quint64>(fs.needed) + kKB - 1) / kKB;
        if (*freeKB < neededKB) {
            ReportUpdateError(QString::fromUtf16(texts::kNoSpaceFormat).arg(fs.needed), logic);
            return false;
        }
    }
    return true;
}

// The record for version.ini itself, which BuildDownloadList does not supply. Its size of 0 adds
// nothing to the room needed.
_stDownloadFile VersionRecord(const UpdatePlan& plan, const Installation& installation) {
    _stDownloadFile record;
    record.targetPath = installation.versionIni();
    record.size = 0;
    record.fileName = u'/' + QString::fromUtf16(kVersionIni);
    record.temporaryPath = installation.file(plan.temporaryFolder + record.fileName);
    record.backupPath = installation.file(plan.backupFolder + record.fileName);
    record.modificationTime = lastWriteOf(record.targetPath);
    record.staged = true;
    return record;
}

// Stops at the first failure and leaves in the plan the names of the folders made so far, so the
// clean-up can find them.
bool PrepareUpdate(UpdatePlan& plan, const Installation& installation, const QString& versionFile,
                   CCommonLogic& logic) {
    // A folder's name is kept only once it is made: the clean-up removes what this run made, nothing else.
    plan.temporaryFolder.clear();
    plan.backupFolder.clear();
    QString temporary = QString::fromUtf16(kTemporaryFolderName);
    if (!CreateUniqueFolder(installation.folder, temporary)) {
        ReportUpdateError(QString::fromUtf16(texts::kTemporaryFolderFailed), logic);
        return false;
    }
    plan.temporaryFolder = temporary;
    QString backup = QString::fromUtf16(kBackupFolderName);
    if (!CreateUniqueFolder(installation.folder, backup)) {
        ReportUpdateError(QString::fromUtf16(texts::kBackupFolderFailed), logic);
        return false;
    }
    plan.backupFolder = backup;
    if (!BuildDownloadList(plan, installation, versionFile, logic)) {
        ReportUpdateError(QString::fromUtf16(texts::kListFailed), logic);
        return false;
    }
    _stDownloadFile version = VersionRecord(plan, installation);
    // BuildDownloadList has compared just the published files with one another, so this record is
    // checked separately before it joins them. A published "sub/version.ini" is an allowed target,
    // yet its copies would have the same paths as this one's.
    if (!IsNewDownloadTarget(plan, version) ||
        std::any_of(plan.files.begin(), plan.files.end(),
                    [&](const _stDownloadFile& file) { return file.fileName == version.fileName; })) {
        ReportUpdateError(QString::fromUtf16(texts::kDuplicateNameFormat).arg(version.fileName), logic);
        ReportUpdateError(QString::fromUtf16(texts::kListFailed), logic);
        return false;
    }
    // Added last, behind the published files.
    plan.files.push_back(std::move(version));
    return CheckFreeSpace(plan, installation, logic);
}

}  // namespace renovo
