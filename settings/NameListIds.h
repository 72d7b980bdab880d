/*
 * Holds the values that the name list page and its file exchange share: control numbers, grid
 * layout, field limits, special identities and user texts. The import code checks files against
 * the limits and marks defined here, so changing one changes which files are accepted. Several
 * limits are also spelled out in column headings and messages and have to be changed together with
 * them. Texts with %1 are patterns for QString::arg.
 */
#pragma once

#include "controls/grid/GridConstants.h"
#include "platform/paint/ColorRef.h"

#include <QString>

// The pupil name list page: its controls, grid layout, limits and texts.
namespace settings::namelist {

inline constexpr int kTemplate = 141;

inline constexpr int kInsertButton = 3088;
inline constexpr int kDeleteButton = 3089;
inline constexpr int kCsvImportButton = 3090;
inline constexpr int kCsvExportButton = 3091;
inline constexpr int kPasteButton = 3092;
inline constexpr int kPrintButton = 3093;
inline constexpr int kWorkbookButton = 3094;
inline constexpr int kUpButton = 3095;
inline constexpr int kDownButton = 3096;
inline constexpr int kSaveButton = 3097;
inline constexpr int kCancelButton = 3098;
inline constexpr int kHelpText = 3099;
inline constexpr int kMoveLabel = 3100;
inline constexpr int kGridPlaceholder = 3101;
inline constexpr int kScrollBar = 3102;
inline constexpr int kReportPlaceholder = 3208;
inline constexpr int kIdImportButton = 10227;
inline constexpr int kModeButton = 10228;
inline constexpr int kIdOutputCheck = 10229;
inline constexpr int kIdLockCheck = 10230;

// Holds the page's buttons except kModeButton. A new button does not join by itself; it has to be
// added here, and to kRestrictedControls if it changes the roster.
inline constexpr int kSkinnedButtons[] = {kInsertButton, kDeleteButton, kCsvImportButton, kCsvExportButton,
                                          kPasteButton,  kPrintButton,  kWorkbookButton,  kUpButton,
                                          kDownButton,   kSaveButton,   kCancelButton,    kIdImportButton};
// What administrators and special-subject teachers may not use.
inline constexpr int kRestrictedControls[] = {kInsertButton,    kDeleteButton,  kUpButton,   kDownButton,
                                              kCsvImportButton, kPasteButton,   kSaveButton, kCancelButton,
                                              kIdLockCheck,     kIdImportButton};
// The list's print and workbook, there when the program has installed the list's report.
inline constexpr int kReportButtons[] = {kPrintButton, kWorkbookButton};
// Grade and class fill the markers, as in 児童名簿(3年1組).xls. kCsvFileName follows the same pattern,
// so both files of a class differ only in their extension.
inline constexpr char16_t kWorkbookNameFormat[] = u"児童名簿(%1年%2組).xls";

inline constexpr int kButtonFontSlot = 1;
inline constexpr int kHelpFontSlot = 0;
inline constexpr int kModeFontSlot = 2;

// Screen settings rows of the two check boxes.
inline constexpr int kRowIdLock = 197;
inline constexpr int kRowIdOutput = 198;

// The grid.
inline constexpr int kRows = 45;
inline constexpr int kRowHeight = 21;
inline constexpr int kGridStyle = controls::kGridBanded | controls::kGridMultiSelect;
// Divides the 45 rows evenly into nine groups; another row count should stay a multiple of 5 to
// avoid a short last group.
inline constexpr int kGroupRows = 5;
inline constexpr int kHeaderHeight = 21;
inline constexpr int kHeaderLetterSpacing = 3;
// The only colour here whose channels differ, so the only one that depends on the byte order of
// ColorRef; the greys and black read the same either way.
inline constexpr platform::paint::ColorRef kHeaderBack = 0xE0FFFF;
inline constexpr platform::paint::ColorRef kHeaderBorder = 0x808080;
inline constexpr platform::paint::ColorRef kLockedBack = 0xD3D3D3;
inline constexpr platform::paint::ColorRef kBlack = 0x000000;

// These are QString objects, not constexpr arrays like most texts here, and may be set up only at
// program start. No static initialiser in another source file should rely on them.
inline const QString kNumberColumn = u"番号"_qs;
inline const QString kNameColumn = u"氏名(全角20文字)"_qs;
inline const QString kReadingColumn = u"ふりがな(全角20文字)"_qs;
inline const QString kSexColumn = u"性別"_qs;
inline const QString kTransferredColumn = u"転出"_qs;
inline constexpr char16_t kIdHeader[] = u"生徒管理コード(40文字)";

// The five widths add up to 663, so a wider column has to take its gain from another if the table
// is to keep its width.
inline constexpr int kNumberWidth = 50;
inline constexpr int kNameWidth = 230;
inline constexpr int kReadingWidth = 280;
inline constexpr int kSexWidth = 50;
inline constexpr int kTransferredWidth = 53;

inline constexpr int kNumberFlags = controls::kCellClickable | controls::kCellDigits | controls::kCellVCentred |
                                    controls::kCellCentred | controls::kCellSelectable;
// Names and readings are Japanese text, so the input method is switched on for them; the number
// and school code cells do without it.
inline constexpr int kNameFlags =
    controls::kCellClickable | controls::kCellImeOn | controls::kCellVCentred | controls::kCellSelectable;
inline constexpr int kReadingFlags = kNameFlags;
inline constexpr int kIdFlags = controls::kCellClickable | controls::kCellVCentred | controls::kCellSelectable;
// No free typing in this cell: SexCode knows only two exact texts, so the value comes from
// kSexChoices.
inline constexpr int kSexFlags = controls::kCellNoEditor | controls::kCellClickable | controls::kCellVCentred |
                                 controls::kCellCentred | controls::kCellSelectable;
// Unlike the other columns, this one lacks kCellClickable.
inline constexpr int kTransferredFlags = controls::kCellVCentred | controls::kCellCentred | controls::kCellSelectable;

// The CSV reader refuses a higher number, while the workbook import lowers it to this one and
// counts a correction.
inline constexpr int kMaxNumber = 99;
// Measured with controls::byteCount, not in characters: 40 units are the 20 full-width characters
// that the column heading and kCsvNameTooLong speak of. The reading has the same limit.
inline constexpr int kNameUnits = 40;
inline constexpr int kReadingUnits = 40;
// Twice the 40 characters named in kIdHeader, which leaves room for a code written wholly in
// full-width characters.
inline constexpr int kIdUnits = 80;
inline constexpr int kReadingChars = 40;
// The two gender texts have to stay equal to kMale and kFemale, because SexCode compares the whole
// text.
inline const QString kSexChoices = u"男;[null];女"_qs;
inline constexpr char16_t kMale[] = u"男";
inline constexpr char16_t kFemale[] = u"女";
// One space, not an empty text. It is what the CSV holds for a pupil without gender; the reader
// accepts it and an empty field alike.
inline constexpr char16_t kNoSex[] = u" ";
// Compared exactly when a CSV is read, so another circle character that looks similar is refused.
inline constexpr char16_t kTransferredMark[] = u"○";

// Row identities besides a pupil's 児童管理番号.
inline constexpr int kNewPupil = -1;
// Both special identities are below zero, and AssignCsvIdentities skips rows by that test. A
// further special value has to be negative too, or it would be taken for a saved pupil.
inline constexpr int kNoPupil = -2;

// The caption names the other view, not the current one: the button reads I D while readings are
// shown, and かな while codes are shown.
inline constexpr char16_t kReadingModeCaption[] = u"I D";
inline constexpr char16_t kIdModeCaption[] = u"かな";
inline constexpr char16_t kBadValueMessage[] = u"入力された値が不正です。";
inline constexpr char16_t kListFullMessage[] = u"これ以上は挿入できません。";
// Begins with the particle を, so the text for what is deleted has to be put in front.
inline constexpr char16_t kDeleteQuestion[] =
    u"を削除します。\r\n削除すると，入力したデータも消えます。\r\n一度削除した児童は復活させることができません。\r\n\r"
    u"\n削除しますか？";
inline constexpr char16_t kGapMessage[] =
    u"名前が入力されていない行があります。名前を入力するか，空行を削除してください。";
inline constexpr char16_t kNoNumberMessage[] = u"出席番号が入力されていない行があります。出席番号を入力してください。";
// Has a printf-style %d, unlike the %1 patterns around it; QString::arg would leave it unfilled.
inline constexpr char16_t kDuplicateMessage[] = u"出席番号[%d]が重複しています。";
inline constexpr char16_t kDiscardQuestion[] = u"今までの入力を破棄し，前回保存した状態に戻します。";
inline constexpr char16_t kSaveQuestion[] = u"データが編集されています。保存しますか？";

// The CSV file.
inline constexpr char16_t kCsvFilter[] = u"CSV(カンマ区切り) (*.csv)";
inline constexpr char16_t kCsvFileName[] = u"児童名簿(%1年%2組).csv";
inline constexpr char16_t kSaveAsTitle[] = u"名前を付けて保存";
inline constexpr char16_t kOpenTitle[] = u"開く";
inline constexpr int kLongestCsvPath = 255;
inline constexpr char16_t kCsvCannotCreate[] = u"ファイルを作成することができません。";
inline constexpr char16_t kCsvImportQuestion[] =
    u"CSVデータを読み込んで現在の名簿を上書きします。\r\n現在の名簿と入力したデータは消えてしまいます。\r\n\r\n"
    u"読み込みを実行しますか？";
inline constexpr char16_t kCsvImportCaption[] = u"読込確認";
inline constexpr char16_t kCsvNoFile[] = u"ファイルの場所を取得できませんでした";
inline constexpr char16_t kCsvCannotOpen[] =
    u"他のアプリケーションで使用しているため，\nファイルを開くことができません。";
inline constexpr char16_t kCsvRefusedLines[] = u"読み込めなかった行が%1行ありました。";
// A file with a line the page cannot take as it is: refused whole, the lines named with why.
inline constexpr char16_t kCsvRosterUnchanged[] = u"名簿は変更していません。";
inline constexpr char16_t kCsvBadNumber[] = u"出席番号が1から99の数ではありません。";
inline constexpr char16_t kCsvNameTooLong[] = u"氏名が全角20文字を超えています。";
inline constexpr char16_t kCsvReadingTooLong[] = u"ふりがなが全角20文字を超えています。";
inline constexpr char16_t kCsvBadSex[] = u"性別が「男」「女」または空欄ではありません。";
inline constexpr char16_t kCsvBadTransferred[] = u"転出が「○」または空欄ではありません。";
// The marker takes the capacity given to ReadNameListCsv, so the text follows the real limit.
inline constexpr char16_t kCsvPastCapacity[] = u"名簿の%1行を超えています。";
// Lines that have a pupil's number or name but not both: the roster stays as it was.
inline constexpr char16_t kCsvUnmatchedLines[] =
    u"次の行は，出席番号と氏名の一方だけが名簿の児童と一致するため，どの児童のデータか判断できません。\r\n%1\r\n"
    u"名簿は変更していません。出席番号や氏名の変更は，この画面で行ってください。";
// Filled in the order file line, attendance number, name by UnmatchedLinesMessage; the results are
// joined into %1 of kCsvUnmatchedLines.
inline constexpr char16_t kUnmatchedLineFormat[] = u"%1行目（%2番　%3）";
// Keeps the message box to a readable height however many lines fail; the rest are only counted
// through kMoreUnmatchedLines.
inline constexpr int kListedUnmatchedLines = 10;
inline constexpr char16_t kMoreUnmatchedLines[] = u"ほか%1行";
// A file that is not a UTF-8 CSV file of a sensible size: the rows stay as they were.
inline constexpr char16_t kCsvNotReadable[] =
    u"このファイルは名簿のCSVファイルとして読み込めません。\nUTF-8で保存されたCSVファイルを選んでください。";

// The workbook with school codes.
inline constexpr char16_t kIdImportQuestion[] = u"生徒情報を取り込みます。\r\n取り込みを実行しますか？";
inline constexpr char16_t kIdImportCaption[] = u"ID取込確認";
inline constexpr char16_t kIdNoFile[] = u"ファイルの場所を取得できませんでした。";
inline constexpr char16_t kIdMissingColumn[] = u"ファイルに「%1」の列がありません。";
// The seven titles correspond to the fields of WorkbookPupil. They are texts of the user's file,
// so rewording one changes which workbooks fit.
inline constexpr char16_t kIdCodeTitle[] = u"生徒管理コード";
inline constexpr char16_t kIdNumberTitle[] = u"番号";
inline constexpr char16_t kIdFamilyTitle[] = u"姓";
inline constexpr char16_t kIdGivenTitle[] = u"名";
inline constexpr char16_t kIdFamilyReadingTitle[] = u"姓ふりがな";
inline constexpr char16_t kIdGivenReadingTitle[] = u"名ふりがな";
inline constexpr char16_t kIdSexTitle[] = u"性別";
inline constexpr int kIdCellChars = 99;
// IdImportMessage picks among the three texts by its two counts. Discarding means a missing code
// or name, correcting a bad or overlong value, and this text covers both.
inline constexpr char16_t kIdDiscardedAndCorrectedMessage[] =
    u"生徒管理コードや姓名などに未入力や不正な値が見つかった生徒情報を破棄または補正して表示しています。\r\n"
    u"正しい生徒情報となっているかファイルを確認してください。";
inline constexpr char16_t kIdDiscardedMessage[] =
    u"生徒管理コードや姓名の未入力が見つかった生徒情報を破棄しました。\r\n"
    u"正しい生徒情報となっているかファイルを確認してください。";
inline constexpr char16_t kIdCorrectedMessage[] =
    u"生徒管理コードや姓名などに不正な値や文字溢れが見つかった生徒情報を補正して表示しています。\r\n"
    u"正しい生徒情報となっているかファイルを確認してください。";

// The steps rise to 100; a step added between them needs a value that keeps the order, or the
// display would run backwards.
inline constexpr int kProgressStart = 20;
inline constexpr int kProgressReload = 90;
inline constexpr int kProgressDone = 100;

}  // namespace settings::namelist
