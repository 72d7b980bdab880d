#pragma once

#include "store/ClassValues.h"

#include <QColor>

// The unit-list workbook dialog: its controls and texts.
namespace settings::unitlist {

inline constexpr int kTemplate = 10204;

inline constexpr int kPathLabel = 10205;
inline constexpr int kPathEdit = 10206;
inline constexpr int kBrowseButton = 10207;
inline constexpr int kCheckButton = 10208;
inline constexpr int kTermGroup = 10209;
inline constexpr int kTermBoxes[] = {10210, 10211, 10212};
inline constexpr int kSubjectGroup = 10213;
inline constexpr int kNote = 10223;
inline constexpr int kExecuteButton = 10224;
inline constexpr int kCancelButton = 10225;

// The subject boxes, always handled in this order, with the subjects they stand for.
struct SubjectBox {
    int id;
    const char16_t* name;
};
inline constexpr SubjectBox kSubjectBoxes[] = {{10214, u"国語"}, {10215, u"社会"}, {10216, u"算数"}, {10217, u"理科"},
                                               {10227, u"英語"}, {10218, u"生活"}, {10219, u"音楽"}, {10220, u"図工"},
                                               {10221, u"家庭"}, {10222, u"体育"}};

inline constexpr int kTwoTermFirst = 4;
using store::classxml::kThreeTerms;
using store::classxml::kTwoTerms;
// Sheet names are compared on this many characters.
inline constexpr int kSheetNameChars = 6;
inline const QColor kNoteColour(255, 0, 0);

inline constexpr char16_t kExportCaption[] = u"設定ファイルの書き出し";
inline constexpr char16_t kExportPathLabel[] = u"出力フォルダ";
inline constexpr char16_t kExportTermGroup[] = u"書き出し学期選択";
inline constexpr char16_t kExportSubjectGroup[] = u"書き出し教科選択";
inline constexpr char16_t kExportButtonText[] = u"書き出し";
inline constexpr char16_t kFirstHalf[] = u"前期";
inline constexpr char16_t kSecondHalf[] = u"後期";
inline constexpr char16_t kFolderTitle[] = u"フォルダの参照";
inline constexpr char16_t kBrowseFailed[] = u"設定ファイルの読み込みに失敗しました。";
inline constexpr char16_t kNoFile[] = u"ファイルがありません。";
inline constexpr char16_t kImportQuestion[] =
    u"Excelファイルを読み込んで現在の単元情報を上書きします。\n読み込んだ学期の自作単元に関連するデータは削除され，\n"
    u"復元はできません。\nファイルを読み込みますか？";
inline constexpr char16_t kImportCaption[] = u"読み込み確認";
inline constexpr char16_t kUnitLimitMessage[] =
    u"単元は1つの教科につき，100件までしか登録できません。\nExcelの単元か，読み込まない学期の単元を削除してください。";
inline constexpr char16_t kImportDone[] = u"読み込みが完了しました。";
// Units with entered marks that no row of the sheet stands for: nothing is read.
inline constexpr char16_t kEnteredUnitsMissingMessage[] =
    u"読み込みに失敗しました。\n得点や評価が入力されている次の自作単元が，ファイルにありません。\n%1\n"
    u"単元名や学期の変更，単元の削除は単元設定画面で行ってから読み込んでください。";
// Units whose viewpoints the sheet changes, as the unit settings screen asks before it deletes their scores.
inline constexpr char16_t kRescoredUnitsQuestion[] =
    u"次の自作単元は観点の設定が変更されるため，その単元の得点データ等も削除されます。\n%1\n\n"
    u"ファイルを読み込みますか？";
inline constexpr char16_t kMissingUnitFormat[] = u"%1「%2」";
// A term of a three-term class, named as the term boxes name it: "１学期".
inline constexpr char16_t kTermNameFormat[] = u"%1学期";
inline constexpr char16_t kFullWidthZero = u'０';
inline constexpr int kListedMissingUnits = 10;
inline constexpr char16_t kMoreMissingUnits[] = u"ほか%1件";
inline constexpr int kMaxCellChars = 261;
// Why the export's step stays off: the program installed no list writer.

// The export.
inline constexpr char16_t kExportFileName[] = u"単元設定データ(%1年%2組_%3).xls";
// Characters a folder name may not hold; "/" separates the names, and an empty name between two is refused too.
inline constexpr char16_t kForbiddenPathCharacters[] = u"*?\"<>|";
// The longest name the file system takes between two separators, in bytes.
inline constexpr int kLongestName = 255;
inline constexpr char16_t kForbiddenPathMessage[] =
    u"パスとして使用できない文字を使用しています。\n　　　　　　　// * ? \" < > |";
inline constexpr char16_t kNotAFolderMessage[] = u"パスが不正です";
inline constexpr char16_t kOverwriteQuestion[] =
    u"このフォルダには既に単元設定データがあります。\r\n上書きしてもよろしいですか？";
inline constexpr char16_t kOverwriteCaption[] = u"上書き確認";
inline constexpr char16_t kExportDone[] = u"ファイルを出力しました。";

}  // namespace settings::unitlist
