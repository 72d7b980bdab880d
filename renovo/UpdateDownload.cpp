// The downloads of an update: each listed file into the temporary folder, taken only when its size and its SHA-256
// are those of the signed list.
#include "platform/crypto/Sha256.h"
#include "renovo/CCommonLogic.h"
#include "renovo/RenovoTexts.h"
#include "renovo/UpdateHttp.h"
#include "renovo/UpdateSession.h"

namespace renovo {

namespace {

constexpr long kDownloadOkStatus = 200;
// Of the bar, the downloads take this share and the backups and replacements the rest, half each.
constexpr double kDownloadShare = 0.94;

}  // namespace

// The first file that fails ends the loop, so later files are never asked for.
bool UpdateSession::DownloadAll() {
    m_logic.WriteLogLine(QString::fromUtf16(texts::kLogDownloadsBegin));
    const qint64 sum = SumDownloadSizes(m_plan);
    // A plan with nothing to download sums to 0; the total is then 1, so the bar never gets an
    // empty range.
    m_total = sum == 0 ? 1 : static_cast<double>(sum);
    m_done = 0;
    m_shownPercent = 0;
    m_view.showProgress(0, m_total);
    bool ok = true;
    for (const _stDownloadFile& file : m_plan.files) {
        if (file.staged) {
            continue;
        }
        if (!DownloadFile(file)) {
            ok = false;
            break;
        }
    }
    // A cancel has already set kCancelled and must keep it, since kFailed would end the run as an
    // error.
    if (!ok && m_status.load() != kCancelled) {
        m_status = kFailed;
    }
    m_logic.WriteLogLine(QString::fromUtf16(texts::kLogDownloadsEnd));
    return ok;
}

bool UpdateSession::DownloadFile(const _stDownloadFile& file) {
    if (!SplitsAsAddress(file.address, m_logic)) {
        return false;
    }
    m_logic.WriteLogLine(file.fileName + QString::fromUtf16(texts::kLogDownloadBegin));
    platform::crypto::Sha256 sha;
    bool tooLong = false;
    const auto onBlock = [&](QByteArrayView block, qint64 written) {
        // More bytes than the list allows stop the transfer early. The flag tells this stop from a
        // cancel, as both return false.
        if (written > file.size) {
            tooLong = true;
            return false;
        }
        sha.add(block);
        // With 1000 bytes to download in all, the blocks add up to 940 on the bar and 60 stay for
        // the later steps.
        addProgress(kDownloadShare * static_cast<double>(block.size()), true);
        return !CancelAnswered(kCancelled);
    };
    platform::http::HttpError error;
    const auto response =
        platform::http::fetchToFile(UpdateRequest(file.address, m_installation), file.temporaryPath, onBlock, &error);
    if (!response && !tooLong) {
        // A stop by the user's own cancel is no failure and goes unreported.
        if (!(error.stopped && m_status.load() == kCancelled)) {
            ReportHttpError(error, m_logic);
        }
        return false;
    }
    if (response && response->status != kDownloadOkStatus) {
        ReportHttpStatus(response->status, m_logic);
        return false;
    }
    // An empty response gets this far only with tooLong set, so testing that first keeps response
    // from being dereferenced while empty.
    if (tooLong || response->bytes != file.size) {
        ReportUpdateError(QString::fromUtf16(texts::kSizeError) + file.fileName, m_logic);
        return false;
    }
    // The digest is built from the blocks as they arrived and compared byte for byte, so the
    // list's hex digits must have the same letter case as hexDigest gives.
    if (sha.hexDigest() != file.sha256) {
        ReportUpdateError(QString::fromUtf16(texts::kHashError) + file.fileName, m_logic);
        return false;
    }
    m_logic.WriteLogLine(file.fileName + QString::fromUtf16(texts::kLogDownloadEnd));
    return true;
}

}  // namespace renovo
