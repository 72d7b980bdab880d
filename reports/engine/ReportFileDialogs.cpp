// Saving a report: the save dialog and the writer it hands the chosen file to; the template workbook's open dialog.
#include "reports/engine/ReportFileDialogs.h"

#include "app/CommonDialogs.h"
#include "platform/notices/Notices.h"
#include "reports/book/CReportBase.h"
#include "reports/engine/BookPrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <functional>

namespace reports {

namespace {

using platform::notices::MessageButtons;
using platform::notices::MessageIcon;

// The characters listed after the message are indented by seven ideographic spaces.
constexpr int kListIndent = 7;

void warn(const QString& text) {
    platform::notices::tell(text, MessageButtons::Ok, MessageIcon::Exclamation);
}

bool nameIsUsable(const QString& name) {
    const QString forbidden = QString::fromUtf16(kForbiddenNameCharacters);
    if (std::none_of(name.begin(), name.end(), [&](QChar c) { return forbidden.contains(c); })) {
        return true;
    }
    QString list;
    for (const QChar c : forbidden) {
        list += c;
        list += u' ';
    }
    warn(QString::fromUtf16(kForbiddenNameMessage) + u'\n' + QString(kListIndent, QChar(0x3000)) + list);
    return false;
}

// Asked once for the file that will be written, whether the name was typed with its extension or completed here.
bool mayOverwrite(const QString& path) {
    if (!QFileInfo::exists(path)) {
        return true;
    }
    const platform::notices::Notice question{QString::fromUtf16(kOverwriteQuestion).arg(QFileInfo(path).fileName()),
                                             std::nullopt, MessageIcon::Exclamation, MessageButtons::YesNo,
                                             platform::notices::IDNO};
    return platform::notices::notices().show(question) == platform::notices::IDYES;
}

// Asks where to save. The name as typed is held to the same characters as the default one, a "/" in it too (the
// dialog asks again), and it gets the filter's extension (the first) when it ends in none the writer writes
// ("経年比較(2019.04)"), so that an open dialog that lists such files finds it again. Nothing when the user
// cancelled, chose no usable file or would not overwrite.
std::optional<QString> chooseSavePath(QWidget* parent, const QString& defaultName, const char16_t* filter,
                                      const QStringList& extensions) {
    std::optional<QString> path =
        app::ShowCheckedSaveDialog(defaultName, QString::fromUtf16(filter), app::DocumentsFolder(), parent,
                                   QString::fromUtf16(kSaveTitle), nameIsUsable);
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
    if (!mayOverwrite(*path)) {
        return std::nullopt;
    }
    return path;
}

}  // namespace

std::optional<QString> AskSavePath(QWidget* parent, const QString& defaultName, const char16_t* filter,
                                   const char16_t* extension) {
    if (!nameIsUsable(defaultName)) {
        return std::nullopt;
    }
    return chooseSavePath(parent, defaultName, filter, {QString::fromUtf16(extension)});
}

bool SaveAsExcel(QWidget* parent, const QString& defaultName, BookPrinter& printer, int mode, bool sheetPerPage) {
    if (!nameIsUsable(defaultName)) {
        return false;
    }
    // The writer gives a name ending in .xlsx that format.
    const auto path = chooseSavePath(parent, defaultName, app::kXlsFileFilter,
                                     {QString::fromUtf16(kWorkbookExtension), QString::fromUtf16(kXlsxExtension)});
    if (!path) {
        return false;
    }
    return (sheetPerPage ? printer.ExportXlsBySheet(*path) : printer.ExportXls(*path, mode)) != 0;
}

bool SaveAsCsv(QWidget* parent, const QString& defaultName, BookPrinter& printer) {
    if (!nameIsUsable(defaultName)) {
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
