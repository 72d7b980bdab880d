/*
 * Holds the numbers and texts of three dialogs: the class settings (115) and the two result lists
 * (131 and 136). Names such as kTemplate and kPreviewButton recur with other values, so each
 * dialog has a namespace of its own, and code using two of them must qualify the names. Texts with
 * %1, %2 or %3 are patterns that the caller fills in before showing them. The subject box arrays
 * are read by position, so their order matters as much as their values.
 */
#pragma once

// The grade-total screens' templates, controls and texts.
namespace totals::screens {

// ---- the class settings (dialog 115)
namespace classchoice {
inline constexpr int kTemplate = 115;
// The ids do not follow the order of the names, so none can be worked out from its neighbour.
inline constexpr int kUsedHeading = 6896;
inline constexpr int kNameHeading = 4119;
inline constexpr int kGrid = 6901;
inline constexpr int kGridBar = 5164;
inline constexpr int kImportGroup = 6100;
inline constexpr int kPathLabel = 1021;
inline constexpr int kPathEdit = 1014;
inline constexpr int kImportButton = 1022;
inline constexpr int kBrowseButton = 1028;
inline constexpr int kDeleteButton = 1030;
inline constexpr int kUpButton = 1060;
inline constexpr int kMoveLabel = 1062;
inline constexpr int kDownButton = 1017;
inline constexpr int kExportGroup = 1020;
inline constexpr int kExportNote = 1064;
inline constexpr int kExportButton = 1032;
inline constexpr int kFolderGroup = 1066;
inline constexpr int kFolderNote = 1068;
inline constexpr int kFolderLabel = 1070;
inline constexpr int kFolderEdit = 1038;
inline constexpr int kCopyNote = 10706;
inline constexpr int kCopyButton = 1040;
inline constexpr int kSaveButton = 4002;
inline constexpr int kCancelButton = 4001;
inline constexpr int kExportPathLimit = 220;

inline constexpr char16_t kUsedColumn[] = u"使用";
inline constexpr char16_t kNameColumn[] = u"クラス名";
inline constexpr char16_t kErrorCaption[] = u"エラー";
// The pieces are joined into one text when compiled: the bracket that opens the second piece
// closes the quotation begun in the first.
inline constexpr char16_t kNotExportedFileMessage[] =
    u"外部クラスデータの読み込みに失敗しました。\nここで読み込めるファイルは，「学年集計のためにクラスデータを出力する"
    u"」\nで出力されたファイルだけです。";
inline constexpr char16_t kNotZipMessage[] = u"データベースファイルが指定されていません";
inline constexpr char16_t kBadFolderMessage[] =
    u"外部読込クラスデータを保存するフォルダパスが不正です。\n外部クラスデータの読み込みに失敗しました";
inline constexpr char16_t kOtherGradeMessage[] = u"%1年のクラスデータではありません。";
// %1 is the grade and %2 the class: 3 and 2 give "3年2組はすでに読み込まれています".
inline constexpr char16_t kAlreadyImportedMessage[] = u"%1年%2組はすでに読み込まれています";
inline constexpr char16_t kCopyFailedMessage[] =
    u"ファイルコピーに失敗しました。\n外部クラスデータの読み込みに失敗しました";
inline constexpr char16_t kOpenTitle[] = u"ファイルを開く";
inline constexpr char16_t kSaveTitle[] = u"名前を付けて保存";
inline constexpr char16_t kDeleteQuestion[] = u"%1年%2組の学年集計用データをディスクから削除します。";
inline constexpr char16_t kDeleteCaption[] = u"学年集計用外部クラスデータ削除";
// The first piece ends in the percent sign of %2 and the second starts with its digit; they work
// as a placeholder only joined, so neither end may be changed alone. This text is for a file in
// use, kNotDeletedMessage for a class still in the settings, and kFileKeptMessage for a class
// removed from them whose file stays on disk.
inline constexpr char16_t kInUseMessage[] =
    u"%1年%"
    u"2組の学年集計用データは使用中のため削除できませんでした。\nファイルを使っているプログラムを閉じてから，もう一度削"
    u"除してください。";
inline constexpr char16_t kNotDeletedMessage[] = u"%1年%2組の学年集計用データを設定から削除できませんでした。";
// Takes a third value, the file that stays on disk, on a line of its own at the end.
inline constexpr char16_t kFileKeptMessage[] =
    u"%1年%2組を学年集計の設定から削除しました。\n次のファイルは外部読込クラスデータの保存フォルダにないか，削除でき"
    u"なかったため，ディスクに残っています。\n%3";
// Grade 3, class 2 gives "学年集計用データ(3年2組).zip".
inline constexpr char16_t kExportName[] = u"学年集計用データ(%1年%2組).zip";
inline constexpr char16_t kPathTooLongMessage[] =
    u"パス名，またはファイル名が長すぎます。\nフォルダ階層を浅くするか，ファイル名を短縮してください。";
inline constexpr char16_t kExportedMessage[] = u"ファイルを出力しました。";
inline constexpr char16_t kExportedCaption[] = u"成功";
inline constexpr char16_t kExportFailedMessage[] = u"クラスデータの出力に失敗しました。";
inline constexpr char16_t kNotSavedMessage[] = u"学年集計の設定を保存できませんでした。";
}  // namespace classchoice

// ---- the result lists (dialogs 131 and 136)
inline constexpr char16_t kNoDefinitionMessage[] = u"帳票クラスが設定されていません。";
inline constexpr char16_t kNoDefinitionCaption[] = u"エラー";
// GradeTotalListScreen passes this to the preview for both lists.
inline constexpr int kListPreviewOption = 4;

namespace pupillist {
inline constexpr int kTemplate = 131;
inline constexpr int kSubjectGroup = 4102;
// The subject boxes in the order 10, 20, 30, 40, 50.
inline constexpr int kSubjectBoxes[] = {4103, 1510, 1502, 1159, 10667};
inline constexpr int kOrderGroup = 4104;
inline constexpr int kAttendanceOrder = 4096;
inline constexpr int kAchievementOrder = 4097;
inline constexpr int kCriterionLabel = 4105;
inline constexpr int kCriterionList = 4098;
inline constexpr int kOutputGroup = 4106;
inline constexpr int kPreviewButton = 4099;
inline constexpr int kWorkbookButton = 4100;
inline constexpr int kCsvButton = 4101;
inline constexpr int kReportPlace = 5799;
inline constexpr int kVerticalBar = 8644;
inline constexpr int kHorizontalBar = 7051;
// Only the grade is filled in: grade 4 gives "児童成績一覧表(4年).xls".
inline constexpr char16_t kWorkbookName[] = u"児童成績一覧表(%1年).xls";
inline constexpr char16_t kCsvName[] = u"児童成績一覧表(%1年).csv";
}  // namespace pupillist

namespace classlist {
inline constexpr int kTemplate = 136;
inline constexpr int kSubjectGroup = 4107;
// Position decides the subject, as on the pupil list. The ids are not ascending (4110 stands
// before 4109), and sorting them would tie those two boxes to each other's subject and remembered
// flag.
inline constexpr int kSubjectBoxes[] = {4108, 4110, 4109, 4111, 4118};
inline constexpr int kLanguageGroup = 4112;
inline constexpr int kLanguageBox = 4113;
inline constexpr int kOutputGroup = 4114;
inline constexpr int kPreviewButton = 4115;
inline constexpr int kWorkbookButton = 4116;
inline constexpr int kCsvButton = 4117;
inline constexpr int kReportPlace = 7059;
inline constexpr int kVerticalBar = 5167;
inline constexpr int kHorizontalBar = 5168;
inline constexpr char16_t kWorkbookName[] = u"クラス成績一覧表(%1年).xls";
inline constexpr char16_t kCsvName[] = u"クラス成績一覧表(%1年).csv";
}  // namespace classlist

// The context's subject selections of the two lists (their flags in the order 10, 20, 30, 40, 50) and the pupil
// list's order and criterion.
inline constexpr int kPupilListSelection = 7;
// Must differ from the pupil list's 7: the number picks the set of remembered flags, and with a
// shared one each list would overwrite the other's ticks.
inline constexpr int kClassListSelection = 8;
// Order and criterion have rows for the pupil list only; the class list has no such controls.
inline constexpr int kRowPupilListOrder = 169;
inline constexpr int kRowPupilListCriterion = 170;

}  // namespace totals::screens
