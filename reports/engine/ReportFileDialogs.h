#pragma once

#include "app/CommonDialogs.h"

#include <QString>

#include <optional>

class QWidget;

namespace reports {

class BookPrinter;

// The file dialogs of a report's outputs: the screen asks where to save or which template to read, and hands the
// chosen file to the printer's writer or to the definition, which show no window.

// A save dialog, then the printer's workbook or CSV writer of its book; true when a file was written. The default
// name must be a usable file name.
bool SaveAsExcel(QWidget* parent, const QString& defaultName, BookPrinter& printer, int mode, bool sheetPerPage);
bool SaveAsCsv(QWidget* parent, const QString& defaultName, BookPrinter& printer);
// The save dialog alone, for a writer of the caller's: nothing when the default name is not usable (told), or the
// user cancelled; a typed name that is not usable is told and asked again. The extension is added when the chosen
// name ends in another or none, and when that names a file already there the user is asked once whether to
// overwrite it (no: nothing). The two writers above ask the same way; the workbook's also keeps a name ending in
// .xlsx, which it writes so.
std::optional<QString> AskSavePath(QWidget* parent, const QString& defaultName, const char16_t* filter,
                                   const char16_t* extension);

// The open dialog of a template workbook, from the desktop; nothing when the user cancelled. The definition imports
// the chosen file (CReportBase::ImportTemplateWorkbook).
std::optional<QString> AskTemplateWorkbook(QWidget* parent);

// The dialogs' texts.
using app::kForbiddenNameMessage;
inline constexpr char16_t kInvalidNameMessage[] = u"指定されたファイル名が正しくありません。";
using app::kOverwriteQuestion;
inline constexpr char16_t kSaveTitle[] = u"名前を付けて保存";
inline constexpr char16_t kCsvFilter[] = u"CSV(カンマ区切り)(*.csv)";
inline constexpr char16_t kXlsxFilter[] = u"Microsoft Office Excelブック(*.xlsx)";
inline constexpr char16_t kTemplateOpenTitle[] = u"開く";

}  // namespace reports
