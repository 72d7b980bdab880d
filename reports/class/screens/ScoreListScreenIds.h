#pragma once

// The class score list (児童成績一覧表): its template, controls and what they hold.
namespace reports::classscreens::scorelist {

inline constexpr int kTemplate = 6006;
// The id under which the school-support page shows the list.
inline constexpr int kScreenId = 1161;
inline constexpr int kGradeEditorTemplate = 8079;
inline constexpr int kOrderDialogTemplate = 377;
// The longest name the order dialog takes for a subject and for a column of a subject.
inline constexpr int kSubjectNameLimit = 6;
inline constexpr int kColumnNameLimit = 12;

inline constexpr int kReport = 2330;
inline constexpr int kVerticalBar = 2331;
inline constexpr int kHorizontalBar = 2332;
inline constexpr int kSupportReport = 10187;
inline constexpr int kSupportFormats = 10180;
// School support's output-format dialog, opened by kSupportFormats.
inline constexpr int kSupportFormatsDialog = 10181;
inline constexpr int kGradeGroup = 2184;
inline constexpr int kGradeEditor = 32181;
inline constexpr int kPeriodLabel = 10108;
inline constexpr int kPeriodCombo = 2185;
inline constexpr int kOrderGroup = 2158;
inline constexpr int kSubjectOrder = 10595;
inline constexpr int kViewpointOrder = 10596;
inline constexpr int kLayoutGroup = 2156;
inline constexpr int kViewpointsOnTop = 2157;
inline constexpr int kMarksGroup = 2168;
inline constexpr int kMarkALabel = 10694;
inline constexpr int kMarkBLabel = 10695;
inline constexpr int kMarkCLabel = 10696;
inline constexpr int kMarkAEdit = 10691;
inline constexpr int kMarkBEdit = 10692;
inline constexpr int kMarkCEdit = 10693;
inline constexpr int kTallyGroup = 2189;
inline constexpr int kShowTally = 2190;
inline constexpr int kPupilOrderGroup = 2171;
inline constexpr int kPupilOrder = 2124;
inline constexpr int kClipboardGroup = 10668;
inline constexpr int kCopyAll = 10669;
inline constexpr int kCopyData = 10670;
inline constexpr int kCopyNamesAndData = 10671;
inline constexpr int kOutputGroup = 2176;
inline constexpr int kPreview = 2177;
inline constexpr int kWorkbook = 2178;
inline constexpr int kCsv = 2179;

inline constexpr char16_t kAttendanceOrder[] = u"出席番号順";
inline constexpr char16_t kAchievementOrder[] = u"総合到達度順";
inline constexpr char16_t kYearName[] = u"年間";
inline constexpr char16_t kCopiedMessage[] = u"クリップボードにデータをコピーしました。";
inline constexpr char16_t kEditedMarksQuestion[] = u"データが編集されています。保存しますか？";
inline constexpr char16_t kCopiedCaption[] = u"コピー完了";
inline constexpr char16_t kLoadingStatus[] = u"読み込み中";
inline constexpr char16_t kFileName[] = u"児童成績一覧表(%1年%2組・%3).%4";
inline constexpr char16_t kSheetName[] = u"%1年%2組";

}  // namespace reports::classscreens::scorelist
