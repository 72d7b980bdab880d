#pragma once

#include "platform/paint/ColorRef.h"

#include <array>

// The test settings page (template 109): its controls, table and colours.
namespace settings::page {

inline constexpr int kTemplate = 109;

// One subject row's controls; 0 where the row has none.
struct RowIds {
    int use;
    int maker;
    int selfMade;
    int kindList;
    int textbookList;
    int label;
    int yearly;
    int perTerm;
    int setButton;
};
inline constexpr int kRowCount = 12;
// Rows 0-4 offer tests per term; rows 10 and 11 are the review prints (学習の整理).
inline constexpr int kPerTermRows = 5;
inline constexpr int kFirstReviewRow = 10;
inline constexpr std::array<RowIds, kRowCount> kRows = {{
    {2033, 2047, 2048, 2023, 2073, 2002, 7191, 7192, 7209},
    {2034, 2049, 2050, 2024, 2075, 2001, 7193, 7194, 7206},
    {2035, 2051, 2052, 2025, 2079, 2003, 7195, 7196, 7207},
    {2037, 2053, 2054, 2026, 2080, 2004, 7197, 7198, 7208},
    {2038, 2060, 2062, 2036, 2081, 2010, 7199, 7200, 10664},
    {2039, 2055, 2056, 2027, 2083, 2005, 0, 0, 0},
    {2041, 2057, 2058, 2028, 2084, 2006, 0, 0, 0},
    {2043, 2059, 2061, 2029, 2085, 2007, 0, 0, 0},
    {2044, 2063, 2065, 2031, 2086, 2008, 0, 0, 0},
    {2045, 2067, 2069, 2032, 2087, 2009, 0, 0, 0},
    {2088, 0, 0, 0, 2090, 2014, 0, 0, 0},
    {2089, 0, 0, 0, 2091, 2015, 0, 0, 0},
}};

// Headings, groups and notes.
inline constexpr int kTestsGroup = 2019;
inline constexpr int kReviewGroup = 2020;
inline constexpr int kNewClassNote = 2198;
inline constexpr int kTermModeNote = 2199;
inline constexpr int kExportGroup = 2021;
inline constexpr int kImportGroup = 2022;
inline constexpr int kExportText = 9942;
inline constexpr int kExportButton = 9943;
inline constexpr int kImportText = 9944;
inline constexpr int kBrowseButton = 9945;
inline constexpr int kImportButton = 9946;
inline constexpr int kFileLabel = 9947;
inline constexpr int kFileEdit = 9948;
inline constexpr std::array<int, 19> kHeadings = {2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010,
                                                  2011, 2012, 2013, 2014, 2015, 2016, 2017, 2018, 5154};

// The list entry that asks for a choice.
inline constexpr char16_t kChooseEntry[] = u"--選択--";
inline constexpr char16_t kMixedKinds[] = u"テスト種類が混在しています";
inline constexpr char16_t kMixedTextbooks[] = u"混在中";
inline constexpr char16_t kNoTextbook[] = u"なし";

// ---- writing a class settings file
inline constexpr char16_t kSettingsFileName[] = u"クラス設定データ(%1年%2組).zip";
inline constexpr char16_t kSaveAsTitle[] = u"名前を付けて保存";
inline constexpr int kLongestSettingsFilePath = 220;
inline constexpr char16_t kPathTooLong[] =
    u"パス名，またはファイル名が長すぎます。\nフォルダ階層を浅くするか，ファイル名を短縮してください。";
inline constexpr char16_t kExportFailed[] =
    u"ファイルを出力できませんでした。\nディスクまたはネットワークのエラーです。";
inline constexpr char16_t kExported[] = u"ファイルを出力しました。";
inline constexpr char16_t kSavingProgress[] = u"保存中...";

// ---- reading a class settings file into the class
inline constexpr char16_t kOpenTitle[] = u"開く";
inline constexpr char16_t kNoSettingsFile[] = u"設定ファイルを指定してください。";
inline constexpr char16_t kSettingsFileMissing[] = u"設定ファイルが見つかりません。";
inline constexpr char16_t kImportFailed[] = u"設定ファイルの読み込みに失敗しました。";
inline constexpr char16_t kImportQuestion[] =
    u"設定ファイルを読み込むと，テストで入力された得点がすべて削除されます。\nまた，この操作は「取消」ができません。\n"
    u"設定ファイルを読み込みますか？";
inline constexpr char16_t kImportConfirmation[] = u"「取消」はできませんが，本当によろしいですか？";
inline constexpr char16_t kReadCaption[] = u"読込確認";
inline constexpr char16_t kOtherGrade[] = u"設定ファイルの学年がクラスの設定と異なるため読み込めません。";
inline constexpr char16_t kOtherTermDivision[] =
    u"設定ファイルの期区分がクラスの設定と異なるため読み込めません。\n"
    u"道徳の評価や児童の所見が学期ごとに入力されています。";
inline constexpr char16_t kUpdatingClass[] = u"クラスデータを更新しています...";

// Frame font and brush slots.
inline constexpr int kTextFont = 0;
inline constexpr int kLabelFont = 1;
inline constexpr int kNoteFont = 18;

// The two tables the page draws, in pixels of the client area.
struct TableRect {
    int x, y, width, height;
};
// Each stands inside its group box, below the box's title.
inline constexpr TableRect kUpperCells = {78, 51, 748, 320};
inline constexpr TableRect kUpperHeadColumn = {22, 51, 56, 320};
inline constexpr TableRect kUpperHeadRow = {78, 20, 748, 31};
inline constexpr TableRect kLowerCells = {78, 429, 165, 64};
inline constexpr TableRect kLowerHeadColumn = {22, 429, 56, 64};
inline constexpr TableRect kLowerHeadRow = {78, 398, 165, 31};
inline constexpr int kRowHeight = 32;
inline constexpr std::array<int, 3> kUpperColumnLines = {120, 298, 476};
inline constexpr int kUpperLastColumnLine = 723;
inline constexpr int kLowerColumnLine = 120;

inline constexpr platform::paint::ColorRef kWhite = platform::paint::rgb(255, 255, 255);
inline constexpr platform::paint::ColorRef kHeadColour = platform::paint::rgb(255, 255, 224);
inline constexpr platform::paint::ColorRef kGridColour = platform::paint::rgb(169, 169, 169);
inline constexpr platform::paint::ColorRef kBorderColour = platform::paint::rgb(0, 0, 0);
inline constexpr platform::paint::ColorRef kRed = platform::paint::rgb(255, 0, 0);
// The export and import buttons' face and text.
inline constexpr platform::paint::ColorRef kFileButtonFace = platform::paint::rgb(248, 200, 92);
// Dark: white does not read on the pale face.
inline constexpr platform::paint::ColorRef kFileButtonText = platform::paint::rgb(0, 0, 0);

}  // namespace settings::page
