// Saving a report: the save dialog and the writer it hands the chosen file to; the template workbook's open dialog.
#include "reports/engine/ReportFileDialogs.h"

#include "app/CommonDialogs.h"
#include "platform/notices/Notices.h"
#include "reports/book/CReportBase.h"
#include "reports/engine/BookPrinter.h"
#include "reports/engine/WorkbookExportFormats.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace reports {

namespace {

using platform::notices::MessageButtons;
using platform::notices::MessageIcon;

void warn(const QString& text) {
    platform::notices::tell(text, MessageButtons::Ok, MessageIcon::Exclamation);
}

// Asks where to save. The name as typed is held to the same characters as the default one, a "/" in it too (the
// dialog asks again), and it gets the filter's extension (the first) when it ends in none the writer writes
// ("経年比較(2019.04)"), so that an open dialog that lists such files finds it again. Nothing when the user
// cancelled, chose no usable file or would not overwrite.
std::optional<QString> chooseSavePath(QWidget* parent, const QString& defaultName, const char16_t* filter,
                                      const QStringList& extensions) {
    std::optional<QString> path = app::ShowSaveDialogForCompletedName(
        defaultName, QString::fromUtf16(filter), app::DocumentsFolder(), parent, QString::fromUtf16(kSaveTitle));
    if (!path) {
        return std::nullopt;
    }
    // Dots and spaces ending a typed name are slips ("名簿." would become "名簿..csv"): the name is taken without them.
    QString typedName = QFileInfo(*path).fileName();
    while (typedName.endsWith(u'.') || typedName.endsWith(u' ')) {
        typedName.chop(1);
    }
    *path = QFileInfo(*path).dir().filePath(typedName);
    const QFileInfo chosen(*path);
    if (typedName.isEmpty() || chosen.isDir()) {
        warn(QString::fromUtf16(kInvalidNameMessage));
        return std::nullopt;
    }
    if (!extensions.contains(chosen.suffix(), Qt::CaseInsensitive)) {
        *path += u'.' + extensions.front();
    }
    if (!app::MayOverwrite(*path)) {
        return std::nullopt;
    }
    return path;
}

}  // namespace

std::optional<QString> AskSavePath(QWidget* parent, const QString& defaultName, const char16_t* filter,
                                   const char16_t* extension) {
    if (!app::SaveNameIsUsable(defaultName)) {
        return std::nullopt;
    }
    return chooseSavePath(parent, defaultName, filter, {QString::fromUtf16(extension)});
}

bool SaveAsExcel(QWidget* parent, const QString& defaultName, BookPrinter& printer, int mode, bool sheetPerPage) {
    if (!app::SaveNameIsUsable(defaultName)) {
        return false;
    }
    const QString xls = QString::fromUtf16(kWorkbookExtension);
    const QString xlsx = QString::fromUtf16(kXlsxExtension);
    // The writer gives a name ending in .xlsx that format. A book an .xls sheet cannot hold (a format repeated once
    // per pupil, a wide template) is offered as .xlsx, rather than refused after the question.
    const bool wide = printer.book() && widerThanXls(*printer.book());
    QString name = defaultName;
    if (wide && QFileInfo(name).suffix().compare(xls, Qt::CaseInsensitive) == 0) {
        name.chop(xls.size());
        name += xlsx;
    }
    const auto path = wide ? chooseSavePath(parent, name, kXlsxFilter, {xlsx, xls})
                           : chooseSavePath(parent, name, app::kXlsFileFilter, {xls, xlsx});
    if (!path) {
        return false;
    }
    return (sheetPerPage ? printer.ExportXlsBySheet(*path) : printer.ExportXls(*path, mode)) != 0;
}

bool SaveAsCsv(QWidget* parent, const QString& defaultName, BookPrinter& printer) {
    if (!app::SaveNameIsUsable(defaultName)) {
        return false;
    }
    const auto path = chooseSavePath(parent, defaultName, kCsvFilter, {QString::fromUtf16(kCsvExtension)});
    return path && printer.ExportCsv(*path) != 0;
}

std::optional<QString> AskTemplateWorkbook(QWidget* parent) {
    return app::ShowFileDialog({}, QString::fromUtf16(app::kXlsFileFilter),
                               QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), parent,
                               QString::fromUtf16(kTemplateOpenTitle), true);
}

}  // namespace reports
