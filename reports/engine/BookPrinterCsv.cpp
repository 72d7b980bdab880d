// The text outputs of a book: CSV files and the clipboard text.
#include "platform/fs/AtomicFile.h"
#include "platform/notices/Notices.h"
#include "platform/notices/Progress.h"
#include "platform/ui/WaitCursor.h"
#include "reports/engine/BookPrinter.h"
#include "reports/engine/CellTextTable.h"
#include "reports/engine/ReportExportTexts.h"

#include <QDir>
#include <QFileInfo>

namespace reports {

namespace {

using platform::notices::reportProgress;

// Every page's rows are followed by this many lines of separators only.
constexpr int kPageSeparatorLines = 4;
constexpr int kCsvPagesStart = 5;
constexpr int kCsvPagesShare = 95;
// QByteArray built from this array reads up to its closing zero, so exactly the three bytes of the
// mark go into the file.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

// The file is written whole through a temporary file: a page that cannot be built fails the export and leaves the
// file at the path as it was.
int BookPrinter::ExportCsv(const QString& path) {
    const platform::ui::WaitCursor busy;
    // Past this check m_book and m_owner are known to be set, and the code below uses both without
    // testing them again.
    if (!readyToExport(path)) {
        return 0;
    }
    // The list is copied, so the loop's count and indices hold even if building a page changes the
    // book's own list.
    const std::vector<int> outputs = m_book->outputPages;
    // A range without a page writes a file without rows, as the range holds nothing.
    if (outputs.empty()) {
        // Creates one folder level at most, which matches canWriteAt: it accepts a missing folder
        // only when the folder above exists. The result is ignored because the write that follows
        // reports a failure.
        QDir().mkdir(QFileInfo(path).absolutePath());
        if (!platform::fs::writeFileAtomically(path, QByteArray(kByteOrderMark))) {
            platform::notices::tell(QString::fromUtf16(kCannotWriteMessage), platform::notices::MessageButtons::Ok,
                                    platform::notices::MessageIcon::Exclamation);
            return 0;
        }
        return 1;
    }
    const int count = static_cast<int>(outputs.size());
    reportProgress({0, QString::fromUtf16(kCsvPreparing)});
    // Builds and recalculates a page before its cells are read. Null means that the owner returned
    // a non-zero code or that the book has no such page.
    const auto built = [&](int page) -> CReportPage* {
        if (m_owner->BuildReportPage(page) != 0 || !m_book->pageAt(page)) {
            return nullptr;
        }
        m_book->RecalcPage(page);
        return m_book->pageAt(page);
    };
    const auto failed = [&] {
        platform::notices::tell(QString::fromUtf16(kCsvErrorMessage));
        reportProgress(platform::notices::kProgressCleared);
        return 0;
    };
    // The first page is built ahead of the loop only to learn its width; the loop builds it again
    // with the others.
    const CReportPage* first = built(outputs.front());
    if (!first) {
        return failed();
    }
    // One comma per used column of the first page, and the same line serves every page: with
    // lastUsedColumn 3 it is four commas and a line end.
    const QString separators = QString(first->lastUsedColumn + 1, u',') + QStringLiteral("\r\n");
    QString text;
    for (int k = 0; k < count; ++k) {
        const CReportPage* page = built(outputs[static_cast<size_t>(k)]);
        if (!page) {
            return failed();
        }
        text += cellTextTable(*page, 0, 0, u',');
        for (int i = 0; i < kPageSeparatorLines; ++i) {
            text += separators;
        }
        // Multiplying before dividing keeps the integer steps fine: the second of four pages gives
        // 5 + 95 * 2 / 4 = 52.
        reportProgress({kCsvPagesStart + kCsvPagesShare * (k + 1) / count,
                        QString::fromUtf16(kCsvDataProgress).arg(k + 1, 2).arg(count, 2)});
    }
    reportProgress({kCsvPagesShare, QString::fromUtf16(kCsvSaving)});
    QDir().mkdir(QFileInfo(path).absolutePath());
    if (!platform::fs::writeFileAtomically(path, QByteArray(kByteOrderMark) + text.toUtf8())) {
        platform::notices::tell(QString::fromUtf16(kCannotWriteMessage), platform::notices::MessageButtons::Ok,
                                platform::notices::MessageIcon::Exclamation);
        reportProgress(platform::notices::kProgressCleared);
        return 0;
    }
    reportProgress({100, QString::fromUtf16(kCsvSaved)});
    reportProgress(platform::notices::kProgressCleared);
    return 1;
}

// Takes page 0 alone, whatever page is current. An empty optional means there is nothing to copy
// from: no book, no owner, a failed build or a start cell outside the used area.
std::optional<QString> BookPrinter::BuildClipboardText(int firstColumn, int firstRow) {
    if (!m_book || !m_owner || m_owner->BuildReportPage(0) != 0) {
        return std::nullopt;
    }
    const CReportPage* page = m_book->pageAt(0);
    if (!page) {
        return std::nullopt;
    }
    m_book->RecalcPage(0);
    // Tested after the recalculation, against the page as it now stands. The last used column and
    // row are inclusive, so a start on them is accepted.
    if (firstColumn < 0 || firstRow < 0 || firstColumn > page->lastUsedColumn || firstRow > page->lastUsedRow) {
        return std::nullopt;
    }
    return cellTextTable(*page, firstColumn, firstRow, u'\t');
}

}  // namespace reports
