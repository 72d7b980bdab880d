// The backups and replacements of an update: every installed file that will be replaced copied aside first, then
// each downloaded file moved over its target in one step, so that a target is either the old file or the new one;
// the version file with the new number goes last, so the number is new only once every file is.
#include "platform/fs/AtomicFile.h"
#include "platform/ini/PrivateProfile.h"
#include "renovo/CCommonLogic.h"
#include "renovo/DataFileLock.h"
#include "renovo/RenovoTexts.h"
#include "renovo/UpdateJournal.h"
#include "renovo/UpdateSession.h"
#include "renovo/VersionCheck.h"

#include <QFile>

#include <sys/stat.h>

#include <cerrno>
#include <thread>

namespace renovo {

namespace {

constexpr double kBackupShare = 0.03;
constexpr double kReplacementShare = 0.03;

bool isRunning(int status) {
    return status == kRunning || status == kCancelAsked;
}

}  // namespace

bool UpdateSession::BackUp(_stDownloadFile& file) {
    struct stat target {};
    if (::lstat(QFile::encodeName(file.targetPath).constData(), &target) != 0) {
        // A new file: nothing to keep.
        file.hadTarget = false;
        return errno == ENOENT;
    }
    file.hadTarget = true;
    if (!platform::fs::copyFileReplacing(file.targetPath, file.backupPath)) {
        return false;
    }
    // What the backup holds is what a recovery may move back, and nothing else.
    const std::optional<FileDigest> backup = DigestOf(file.backupPath);
    if (!backup) {
        return false;
    }
    file.backupSize = backup->size;
    file.backupSha256 = backup->sha256;
    return true;
}

bool UpdateSession::Replace(const _stDownloadFile& file) {
    if (!file.inDataFolder) {
        return moveIntoPlace(file);
    }
    // An archive of the data folder is replaced as the program replaces one whole: under its lock, and only while it
    // is still what was backed up. A copy of the program that saved it since the backup keeps what it saved: the
    // replacement fails, and the update is put back.
    const DataFileLock lock(file.targetPath);
    if (!lock.held()) {
        return false;
    }
    const std::optional<FileDigest> now = DigestOf(file.targetPath);
    struct stat st {};
    const bool asBackedUp = file.hadTarget
                                ? now && now->size == file.backupSize && now->sha256 == file.backupSha256
                                : ::lstat(QFile::encodeName(file.targetPath).constData(), &st) != 0 && errno == ENOENT;
    return asBackedUp && moveIntoPlace(file);
}

bool UpdateSession::moveIntoPlace(const _stDownloadFile& file) {
    std::optional<unsigned> mode = file.mode;
    struct stat target {};
    if (!mode && file.hadTarget && ::stat(QFile::encodeName(file.targetPath).constData(), &target) == 0) {
        mode = target.st_mode & 07777;
    }
    return QFile::exists(file.temporaryPath) &&
           platform::fs::moveFileReplacing(file.temporaryPath, file.targetPath, mode);
}

bool UpdateSession::Stage(_stDownloadFile& file) {
    // The installed version file with the published number, beside the downloads; other keys are kept.
    if (QFile::exists(file.targetPath) && !platform::fs::copyFileReplacing(file.targetPath, file.temporaryPath)) {
        return false;
    }
    if (!platform::ini::writeProfileString(file.temporaryPath, u"Version"_qs, u"VersionNo"_qs,
                                           QString::number(ReadVersionNo(m_versionFile)))) {
        return false;
    }
    // Known as the downloads are: a recovery takes it back only while the installation holds it.
    const std::optional<FileDigest> staged = DigestOf(file.temporaryPath);
    if (!staged) {
        return false;
    }
    file.size = staged->size;
    file.sha256 = staged->sha256;
    return true;
}

void UpdateSession::ApplyUpdate() {
    m_logic.WriteLogLine(QString::fromUtf16(texts::kLogUpdateBegin));
    for (_stDownloadFile& file : m_plan.files) {
        if (file.staged && !Stage(file)) {
            m_status = kFailed;
            ReportUpdateError(QString::fromUtf16(texts::kVersionWriteFailed), m_logic);
            m_logic.WriteLogLine(QString::fromUtf16(texts::kLogUpdateEnd));
            return;
        }
    }
    for (_stDownloadFile& file : m_plan.files) {
        m_logic.WriteLogLine(file.fileName + QString::fromUtf16(texts::kLogBackupBegin));
        if (!BackUp(file)) {
            m_status = kFailed;
            ReportUpdateError(QString::fromUtf16(texts::kBackupFailed), m_logic);
            break;
        }
        addProgress(kBackupShare * static_cast<double>(file.size), false);
        if (CancelAnswered(kCancelled)) {
            break;
        }
        m_logic.WriteLogLine(file.fileName + QString::fromUtf16(texts::kLogBackupEnd));
    }
    if (isRunning(m_status.load()) && !WriteJournal(m_installation, JournalPhase::Replacing, m_plan, m_versionFile)) {
        m_status = kFailed;
        ReportUpdateError(QString::fromUtf16(texts::kJournalFailed), m_logic);
    }
    if (isRunning(m_status.load())) {
        bool all = true;
        for (const _stDownloadFile& file : m_plan.files) {
            m_logic.WriteLogLine(file.fileName + QString::fromUtf16(texts::kLogReplaceBegin));
            if (!Replace(file)) {
                m_status = kCopyFailed;
                m_failedFileName = file.fileName;
                ReportUpdateError(QString::fromUtf16(texts::kCopyFailedFormat).arg(file.fileName), m_logic);
                all = false;
                break;
            }
            addProgress(kReplacementShare * static_cast<double>(file.size), false);
            if (CancelAnswered(kCancelledReplacing)) {
                all = false;
                break;
            }
            m_logic.WriteLogLine(file.fileName + QString::fromUtf16(texts::kLogReplaceEnd));
        }
        m_replacedAll = all;
    }
    m_logic.WriteLogLine(QString::fromUtf16(texts::kLogUpdateEnd));
    std::this_thread::sleep_for(m_timing.afterReplacement);
}

}  // namespace renovo
