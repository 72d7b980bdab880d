#pragma once

// The messages and progress lines of the report control's workbook, CSV and clipboard output.
namespace reports {

inline constexpr char16_t kPathTooLongMessage[] =
    u"パス名，またはファイル名が長すぎます。\nフォルダ階層を浅くするか，ファイル名を短縮してください。";
inline constexpr char16_t kCannotWriteMessage[] =
    u"指定されたファイルには書き込むことができません。\n他のアプリケーションによって開かれている可能性があります。";
inline constexpr char16_t kNoSpreadsheetMessage[] =
    u"Microsoft EXCELがインストールされていません。EXCEL出力機能を使用するためには，Microsoft EXCEL "
    u"2000以降が必要です。";
inline constexpr char16_t kNoXlsxMessage[] = u"xlsx形式での保存を行うためにはMicrosoft Excel 2007以降が必要となります";
inline constexpr char16_t kTooManyColumnsXls[] =
    u"列数が256を超えています。\r\n256列を超えるデータを出力する場合はxlsx形式で出力してください。";
inline constexpr char16_t kTooManyColumnsXlsx[] =
    u"列数が16384を超えています。\r\n16384列を超えるデータを出力することはできません。";
inline constexpr char16_t kWorkbookErrorMessage[] = u"エクセルファイルの出力でエラーが発生しました。";
inline constexpr char16_t kCsvErrorMessage[] = u"CSVファイルの出力でエラーが発生しました。";

inline constexpr char16_t kWorkbookPreparing[] = u"エクセルファイルの出力を準備しています...";
inline constexpr char16_t kWorkbookTemplateProgress[] = u"エクセルファイルのテンプレートを作成中... (%1%)";
inline constexpr char16_t kWorkbookCopyProgress[] = u"エクセルファイルのテンプレートをコピー中... (%1/%2)";
inline constexpr char16_t kWorkbookCopied[] = u"エクセルファイルのテンプレートをコピーしました。";
inline constexpr char16_t kWorkbookFillPreparing[] = u"エクセルファイルのデータファイル書き込みを準備中です...";
inline constexpr char16_t kWorkbookDataProgress[] = u"エクセルファイルにデータを出力中... (%1/%2)";
inline constexpr char16_t kWorkbookSaving[] = u"エクセルファイルを保存中...";
inline constexpr char16_t kWorkbookSaved[] = u"エクセルファイルを出力しました。";
inline constexpr char16_t kCsvPreparing[] = u"CSVファイルの出力を準備しています...";
inline constexpr char16_t kCsvDataProgress[] = u"CSVファイルにデータを出力中... (%1/%2)";
inline constexpr char16_t kCsvSaving[] = u"CSVファイルを保存中...";
inline constexpr char16_t kCsvSaved[] = u"CSVファイルを出力しました。";

// Sheet names the writers give on the way.
inline constexpr char16_t kNumberedSheetFormat[] = u"Sheet%1";
inline constexpr char16_t kFreshSheetFormat[] = u"新規シート%1";
inline constexpr char16_t kFreshSheetCopy[] = u"コピー新規";

// The file names of the pictures of graph and picture cells, in the export's private folder.
inline constexpr char16_t kExportPictureFormat[] = u"mstp%1.xtf";

// The font styles the writers set.
inline constexpr char16_t kBoldStyle[] = u"太字";
inline constexpr char16_t kPlainStyle[] = u"標準";

// Paths the output accepts.
inline constexpr int kExportPathLimit = 255;

}  // namespace reports
