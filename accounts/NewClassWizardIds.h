#pragma once

#include "app/CNewClsWait.h"
#include "platform/ui/Messages.h"
#include "store/ClassValues.h"

// The new-class wizard: its dialogs, controls, messages and texts.
namespace accounts::wizard {

// Templates: the wizard's frame, its two pages, the confirmation and the wait window.
inline constexpr int kFrameTemplate = 133;
inline constexpr int kClassPageTemplate = 125;
inline constexpr int kTestPageTemplate = 132;
inline constexpr int kConfirmTemplate = 135;
inline constexpr int kWaitTemplate = app::kWaitTemplate;

// A page asks the frame to act: (page template, request).
inline constexpr int kPageRequestMessage = platform::ui::kAppMessage + 3;
struct PageRequest {
    int page = 0;
    int request = 0;
};
inline constexpr int kToTestPage = 1;        // from the class page, new data
inline constexpr int kFromSettingsFile = 2;  // from the class page, copied data
inline constexpr int kBackToClassPage = 0;   // from the test page
inline constexpr int kConfirmAndCreate = 1;  // from the test page

// The confirmation loads the masters the creation reads, one a message.
inline constexpr int kPreloadMessage = platform::ui::kAppMessage + 0x2BD;

// Results of the wizard and of the confirmation.
inline constexpr int kWizardDone = 1;
inline constexpr int kCreate = 1;

// ---- page 1: the class
inline constexpr int kGradeCombo = 3001;
inline constexpr int kClassNameEdit = 3002;
inline constexpr int kTeacherEdit = 3003;
inline constexpr int kPasswordEdit = 1108;
inline constexpr int kConfirmationEdit = 3004;
inline constexpr int kQuestionCombo = 1009;
inline constexpr int kAnswerEdit = 3005;
inline constexpr int kNewDataRadio = 3006;
inline constexpr int kCopiedDataRadio = 3007;
inline constexpr int kSettingsFileEdit = 3008;
inline constexpr int kNextButton = 3024;
inline constexpr int kBrowseButton = 3027;
inline constexpr int kRegisterFileButton = 3028;
inline constexpr int kCancelButton = 3029;
inline constexpr int kSettingsFileGroup = 3025;
inline constexpr int kSettingsFileLabel = 3026;
inline constexpr int kClassNameNote = 3012;
inline constexpr int kTeacherNote = 3014;
inline constexpr int kPasswordNote = 3017;
inline constexpr int kAnswerNote = 3021;

// The grade combo's items are the full-width digits "１" to "６".
inline constexpr char16_t kFullWidthZero = u'０';
inline constexpr int kGrades = 6;

// ---- page 2: terms and tests
inline constexpr int kBackButton = 3030;
inline constexpr int kRegisterButton = 3031;
inline constexpr int kTestCancelButton = 3032;
inline constexpr int kTermCombo = 3037;
inline constexpr int kLevelsCombo = 3038;
inline constexpr int kTermLabel = 3039;
inline constexpr int kLevelsLabel = 3040;
// The embedded test settings page: below the term choice, above the buttons.
inline constexpr int kTestScreenTop = 30;
inline constexpr int kTestScreenHeightLess = 120;
inline constexpr int kDefaultLevels = store::classxml::kThreeLevels;

// ---- the confirmation
inline constexpr int kConfirmText = 3035;
inline constexpr int kSummaryEdit = 3036;
inline constexpr int kCreateButton = 3228;
inline constexpr int kConfirmCancelButton = 3229;
inline constexpr int kSummaryTabStopUnits = 4;

// ---- the wait window
inline constexpr int kWaitFirstLine = app::kWaitFirstLine;
inline constexpr int kWaitSecondLine = app::kWaitSecondLine;

// ---- texts (caption "エラー" unless said otherwise)
inline constexpr char16_t kCreatingMessage[] = u"クラスを作成しています...";
inline constexpr char16_t kWindowFailedMessage[] = u"ウインドウの生成に失敗しました";
inline constexpr char16_t kScreenFailedMessage[] = u"画面の生成に失敗しました";
inline constexpr char16_t kEnterClassNameMessage[] = u"組名を入力してください。";
inline constexpr char16_t kEnterTeacherMessage[] = u"担任氏名を入力してください。";
inline constexpr char16_t kForbiddenClassNameMessage[] =
    u"組名に以下の文字は使用できません。\n　　　　　　　\\ / : * ? \" < > | % ";
// Warning icon.
inline constexpr char16_t kPasswordCharacterMessage[] =
    u"パスワードの中に使用できない文字が含まれています。\nパスワードに指定できる文字は半角の英数字，および記号だけです"
    u"。";
// Warning icon.
inline constexpr char16_t kRemovablePasswordMessage[] =
    u"パスワードが未入力です。\nUSBメモリ等のリムーバブルディスクでのご利用時には，\n必ずパスワードを設定して下さい。";
inline constexpr char16_t kPasswordMismatchMessage[] = u"パスワードに誤りがあります。";
// %1: the class name.
inline constexpr char16_t kClassExistsMessage[] = u"%1組は既に登録されています。";
// %1 the grade, %2 the class name, %3 the file: a damaged archive of the class lies where the new one would go.
inline constexpr char16_t kUnreadableArchiveMessage[] =
    u"%1年%2組のデータファイルが既にありますが，読み込めません。\n%3\n\n"
    u"バックアップがあれば，ログイン画面の「クラスの復元」でクラスを元に戻すことができます。";
inline constexpr char16_t kChooseSettingsFileMessage[] = u"設定ファイルを指定してください。";
inline constexpr char16_t kSettingsFileMissingMessage[] = u"設定ファイルが見つかりません。";
inline constexpr char16_t kSettingsFileUnreadableMessage[] = u"設定ファイルの読み込みに失敗しました。";
// The program's plain message box.
inline constexpr char16_t kSettingsXmlUnreadableMessage[] = u"指定されたXMLを読み込めませんでした。";
// %1: the file's grade.
inline constexpr char16_t kOtherGradeFileMessage[] = u"この設定ファイルは%1年の設定ファイルです";
inline constexpr char16_t kQuestionLookupMessage[] = u"設定XMLからデータを読み込めませんでした。";
inline constexpr char16_t kChooseTermDivisionMessage[] = u"期区分を選択してください。";
inline constexpr char16_t kChooseEntry[] = u"--選択--";
inline constexpr char16_t kBrowseTitle[] = u"設定ファイルを開く";

}  // namespace accounts::wizard
