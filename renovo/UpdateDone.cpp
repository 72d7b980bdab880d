// The end of an update run, after its worker: the backups put back after a failed or cancelled replacement, the
// update's folders removed, and the outcome recorded, told and acted on.
#include "platform/notices/Notices.h"
#include "platform/shell/StartProgram.h"
#include "renovo/CCommonLogic.h"
#include "renovo/RenovoTexts.h"
#include "renovo/UpdateJournal.h"
#include "renovo/UpdateSession.h"

#include <QFile>

#include <sys/stat.h>

namespace renovo {

namespace {

std::optional<qint64> writtenAtOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        return std::nullopt;
    }
    return static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Marks every target as it must stay; a journal that cannot say so goes, lest the next start put back an update
// that stands.
void closeJournal(const Installation& installation, const UpdatePlan& plan, const QString& versionFile) {
    if (!WriteJournal(installation, JournalPhase::Done, plan, versionFile)) {
        RemoveJournal(installation);
    }
}

}  // namespace

int UpdateSession::OnUpdateDone() {
    m_restoreFailedFile = false;
    int status = m_status.load();
    if (status == kRunning || status == kCancelAsked) {
        m_status = kFinished;
    }
    status = m_status.load();
    if (status == kCopyFailed || status == kCancelledReplacing) {
        Restore();
    }
    // Every file is in place, the version file last: the update stands.
    if (m_status.load() == kFinished) {
        closeJournal(m_installation, m_plan, m_versionFile);
    }
    CleanUp();
    // After a failed restore the journal and the backups stay, for the next start to try again.
    if (m_status.load() != kRestoreFailed) {
        RemoveJournal(m_installation);
    }
    FinishUpdate(m_status.load());
    return m_status.load();
}

void UpdateSession::Restore() {
    for (const _stDownloadFile& file : m_plan.files) {
        if (file.fileName == m_failedFileName) {
            // The file whose replacement failed is put back only when it was changed all the same.
            const std::optional<qint64> written = writtenAtOf(file.targetPath);
            m_restoreFailedFile = written && *written != file.modificationTime;
            if (m_restoreFailedFile && !RestoreTarget(file)) {
                m_status = kRestoreFailed;
            }
            break;
        }
        if (!RestoreTarget(file)) {
            m_status = kRestoreFailed;
            break;
        }
    }
    if (m_status.load() == kCancelledReplacing) {
        m_status = kCancelled;
    } else if (m_status.load() == kCopyFailed) {
        m_status = kFailed;
    }
    if (m_status.load() != kRestoreFailed) {
        closeJournal(m_installation, m_plan, m_versionFile);
    }
    m_failedFileName.clear();
}

void UpdateSession::CleanUp() {
    QStringList folders{m_plan.temporaryFolder};
    if (m_status.load() != kRestoreFailed) {
        folders << m_plan.backupFolder;
    }
    for (const QString& folder : folders) {
        if (folder.isEmpty()) {
            continue;
        }
        const FolderCleanUp result = RemoveUpdateFiles(m_installation, m_plan, folder);
        if (result.copiesRemoved && result.folderRemoved) {
            continue;
        }
        if (m_replacedAll) {
            // The update stands and the program starts new: the folders left are told with that one outcome, not as
            // a failure besides it. The log keeps why, for the maker.
            m_leftFolders << m_installation.file(folder);
            m_logic.WriteLogLine(
                QString::fromUtf16(result.copiesRemoved ? texts::kFolderRemoveFailed : texts::kDeleteFailed));
        } else if (!result.copiesRemoved) {
            m_status = kCleanUpFailed;
        } else if (m_status.load() != kCleanUpFailed) {
            m_status = kFailed;
            ReportUpdateError(QString::fromUtf16(texts::kFolderRemoveFailed), m_logic);
        }
    }
}

void UpdateSession::FinishUpdate(int status) {
    using namespace platform::notices;
    bool restart = false;
    switch (status) {
        case kFinished: {
            m_view.showProgress(m_total, m_total);
            QString finished = QString::fromUtf16(texts::kFinished);
            if (m_leftFolders.isEmpty()) {
                m_logic.DeleteLogFile();
            } else {
                finished += QString::fromUtf16(texts::kFoldersLeftFormat).arg(m_leftFolders.join(u'\n'));
            }
            tell(finished, QString::fromUtf16(texts::kFinishedCaption), MessageIcon::Information);
            restart = true;
            break;
        }
        case kCancelled:
            m_logic.DeleteLogFile();
            tell(QString::fromUtf16(texts::kCancelled), QString::fromUtf16(texts::kCancelledCaption),
                 MessageIcon::Stop);
            restart = true;
            break;
        case kFailed:
            break;
        case kRestoreFailed:
            ReportUpdateError(QString::fromUtf16(texts::kRecoveryFailed), m_logic);
            break;
        case kCleanUpFailed:
            ReportUpdateError(QString::fromUtf16(texts::kDeleteFailed), m_logic);
            break;
        default:
            ReportUpdateError(QString::fromUtf16(texts::kUnexpectedFormat).arg(status), m_logic);
            break;
    }
    if (!restart) {
        return;
    }
    const std::optional<QString> program = ProgramPathIn(m_installation.ownFolder, m_commandLine.programFile);
    if (!program || !platform::shell::startProgram(*program, {}, m_installation.folder)) {
        ReportUpdateError(QString::fromUtf16(texts::kRestartFailed), m_logic);
    }
}

}  // namespace renovo
