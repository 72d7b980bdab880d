// The report control's workbook output: the checks before any output, and the writers.
#include "platform/notices/Notices.h"
#include "platform/ui/WaitCursor.h"
#include "reports/engine/BookPrinter.h"
#include "reports/engine/ReportExportTexts.h"
#include "reports/engine/ReportWorkbookWriter.h"
#include "reports/engine/WorkbookExportFormats.h"

#include <QDir>
#include <QFileInfo>

namespace reports {

namespace {

constexpr int kLetters = 26;

// The file can be written without touching it: it is writable when it exists, and its folder (or the folder the
// missing one would be made in) takes new files.
bool canWriteAt(const QString& path) {
    const QFileInfo file(path);
    if (file.exists() && (!file.isFile() || !file.isWritable())) {
        return false;
    }
    const QFileInfo folder(file.absolutePath());
    if (folder.exists()) {
        return folder.isDir() && folder.isWritable();
    }
    const QFileInfo above(folder.absolutePath());
    return above.isDir() && above.isWritable();
}

}  // namespace

QString BookPrinter::CellReference(int column, int row, int columnLimit) {
    if (column < 0 || row < 0 || column > columnLimit) {
        return {};
    }
    QString letters;
    for (int n = column + 1; n > 0; n = (n - 1) / kLetters) {
        letters.prepend(QChar(u'A' + (n - 1) % kLetters));
    }
    return letters + QString::number(row + 1);
}

// A failed output never touches the file at the path, so nothing is created here.
bool BookPrinter::readyToExport(const QString& path) {
    using platform::notices::MessageButtons;
    using platform::notices::MessageIcon;
    if (!m_book || !m_owner) {
        return false;
    }
    if (path.size() > kExportPathLimit) {
        platform::notices::tell(QString::fromUtf16(kPathTooLongMessage), MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
    }
    if (!canWriteAt(path)) {
        platform::notices::tell(QString::fromUtf16(kCannotWriteMessage), MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
    }
    return true;
}

// A range without a page (a pupil transferred out, numbers nobody has) is no failure: the workbook is written with
// nothing on its sheet, as the range holds nothing.
int BookPrinter::ExportXls(const QString& path, int mode) {
    const platform::ui::WaitCursor busy;
    if (!readyToExport(path)) {
        return 0;
    }
    ReportWorkbookWriter writer(*this);
    return (m_book->outputPages.empty() ? writer.WriteEmpty(path) : writer.WriteTemplated(path, mode)) ? 1 : 0;
}

int BookPrinter::ExportXlsBySheet(const QString& path) {
    const platform::ui::WaitCursor busy;
    if (!readyToExport(path)) {
        return 0;
    }
    ReportWorkbookWriter writer(*this);
    return (m_book->outputPages.empty() ? writer.WriteEmpty(path) : writer.WriteBySheet(path)) ? 1 : 0;
}

int BookPrinter::ExportXlsx(const QString& path) {
    const platform::ui::WaitCursor busy;
    if (!readyToExport(path)) {
        return 0;
    }
    // The year comparison always has its years; a book without them is a fault of its maker.
    if (m_book->outputPages.empty()) {
        platform::notices::tell(QString::fromUtf16(kWorkbookErrorMessage));
        return 0;
    }
    return ReportWorkbookWriter(*this).WriteYearComparison(path) ? 1 : 0;
}

int BookPrinter::ExportListWorkbook(const QString& path) {
    const platform::ui::WaitCursor busy;
    if (!readyToExport(path)) {
        return 0;
    }
    ReportWorkbookWriter writer(*this);
    return (m_book->outputPages.empty() ? writer.WriteEmpty(path) : writer.WriteList(path)) ? 1 : 0;
}

}  // namespace reports
