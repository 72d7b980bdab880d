#pragma once

#include "controls/grid/GridConstants.h"
#include "platform/paint/ColorRef.h"

#include <QString>

// The take-out screen: its controls, colours, limits and texts.
namespace accounts::takeout {

inline constexpr int kTemplate = 204;

inline constexpr int kMainLabel = 3188;
inline constexpr int kDestinationText = 3190;
inline constexpr int kDestinationButton = 3189;
inline constexpr int kSubjectGrid = 3187;
inline constexpr int kDestinationGrid = 3191;
inline constexpr int kTakeOutButton = 3192;
inline constexpr int kTakeBackButton = 3193;
inline constexpr int kExplanation = 3194;
inline constexpr int kPasswordGroup = 3198;
inline constexpr int kLoginPasswordRadio = 1206;
inline constexpr int kOwnPasswordRadio = 3199;
inline constexpr int kOwnPasswordNote = 3200;
inline constexpr int kPasswordLabel = 3201;
inline constexpr int kPasswordEdit = 3203;
inline constexpr int kConfirmLabel = 3202;
inline constexpr int kConfirmEdit = 3204;
inline constexpr int kSelectAllSubjects = 1183;
inline constexpr int kRestoreButton = 3195;
inline constexpr int kSelectAllDestination = 3196;
inline constexpr int kRestoreNote = 3197;

// Every control of the screen, in template order (all go off for a class without pupils).
inline constexpr int kAllControls[] = {kMainLabel,         kDestinationText,    kDestinationButton,    kSubjectGrid,
                                       kDestinationGrid,   kTakeOutButton,      kTakeBackButton,       kExplanation,
                                       kPasswordGroup,     kLoginPasswordRadio, kOwnPasswordRadio,     kOwnPasswordNote,
                                       kPasswordLabel,     kPasswordEdit,       kConfirmLabel,         kConfirmEdit,
                                       kSelectAllSubjects, kRestoreButton,      kSelectAllDestination, kRestoreNote};
// The regular font; every other control takes the bold one.
inline constexpr int kRegularFontControls[] = {kOwnPasswordNote, kPasswordEdit, kConfirmEdit, kExplanation,
                                               kRestoreNote};
inline constexpr int kBoldFont = 1;
inline constexpr int kRegularFont = 0;
inline constexpr int kGridFontSlot = 16;

inline const QString kSubjectColumn = u"教科"_qs;
inline const QString kDestinationColumn = u"持出し先教科"_qs;
inline constexpr int kGridRowHeight = 24;
// Several subjects go at once: a click adds a row to the selection or takes it away.
inline constexpr int kGridStyle = controls::kGridMultiSelect | controls::kGridCtrlAlwaysHeld;
// The one column fills its grid, less the room of the vertical scroll bar.
inline constexpr int kScrollBarRoom = 20;
inline constexpr int kEnterUpwards = 4;
// Locked rows still tell the screen of clicks; open rows are also selectable.
inline constexpr int kLockedRowFlags = 2145;
inline constexpr int kOpenRowFlags = 2147;

inline constexpr platform::paint::ColorRef kAtHomeColour = 0xE6D8AD;
inline constexpr platform::paint::ColorRef kOutColour = 0xC1B6FF;
inline constexpr platform::paint::ColorRef kInactiveColour = 0xA9A9A9;
inline constexpr platform::paint::ColorRef kBlack = 0x000000;

inline constexpr char16_t kPasswordFirst = 0x21;
inline constexpr char16_t kPasswordLast = 0x7E;

inline constexpr char16_t kDateFormat[] = u"yyyy/MM/dd";
inline constexpr char16_t kTakenOutSuffix[] = u"： 持出中";
inline constexpr char16_t kWaitingSuffix[] = u"： 待機中";
inline constexpr char16_t kWorkingOutsideSuffix[] = u"： 外部作業中 ";
inline constexpr char16_t kNotOutSuffix[] = u"： ";
inline constexpr char16_t kNoDestination[] = u"-";

inline constexpr char16_t kBrowseTitle[] = u"フォルダの参照";
inline constexpr char16_t kNoRosterMessage[] =
    u"児童名簿が作成されていません！\r\n[設定変更]→[名簿設定]から， 児童名簿を設定してください。";
inline constexpr char16_t kNoRosterCaption[] = u"児童名簿未設定";
inline constexpr char16_t kCannotTakeOutMessage[] = u"%sに持出すことはできません。";
inline constexpr char16_t kOtherClassMessage[] = u"%sには既に別のクラスが持出しています。";
inline constexpr char16_t kSetupIncompleteMessage[] = u"設定に不備があるため，外部への転送を開始できません。";
inline constexpr char16_t kFirstSpaceMessage[] =
    u"持ち出し先に十分な空き容量がないか，持ち出し先の指定が不正です。\n必要ないファイルを削除し，空き容量を増やしてく"
    u"だ"
    u"さい。\nデータ持ちだしには，持ち出し先に最低40MBの空きが必要です。\n持ち出しに失敗する可能性がありますが，この"
    u"まま続行しますか？";
inline constexpr char16_t kAdditionalSpaceMessage[] =
    u"持ち出し先に十分な空き容量がないか，持ち出し先の指定が不正です。\n必要ないファイルを削除し，空き容量を増やしてく"
    u"だ"
    u"さい。\n追加のデータ持ちだしには，持ち出し先には約10MBの空き容量が必要です。\n持ち出しに失敗する可能性がありま"
    u"すが，このまま続行しますか？";
inline constexpr char16_t kConfirmMessage[] = u"選択された教科を持出して作業します。";
inline constexpr char16_t kConfirmCaption[] = u"持出し確認";
inline constexpr char16_t kTakeOutFailedMessage[] = u"データの持出しに失敗しました。";
inline constexpr char16_t kNoAccessMessage[] = u"このフォルダにはアクセスできません。\n持ち出しに失敗しました。";
// %1: the files of the program folder the copy could not start without, one a line.
inline constexpr char16_t kProgramFilesMissingMessage[] =
    u"プログラムのフォルダに次のファイルがないため，持出しできません。\n%1\n\n"
    u"Talliard2019をインストールし直してから，もう一度持出してください。";
inline constexpr char16_t kWrongPasswordMessage[] = u"パスワードが違います！";
// Asked when the copy and the class keep the login password in forms that only the password itself can compare.
inline constexpr char16_t kLoginPasswordQuestion[] = u"ログインパスワードを入力してください。";
inline constexpr char16_t kLoginPasswordCaption[] = u"パスワードの確認";
inline constexpr char16_t kTakeBackFailedMessage[] = u"データの復元に失敗しました。";
inline constexpr char16_t kRestoreQuestion[] =
    u"選択された教科の持出しを取り消して，持出し前の状態に戻します。\r\nこの操作を行った後，持出していた教科を戻すこと"
    u"は"
    u"できなくなります。\r\n\r\n持出し前の状態に戻しますか？";
inline constexpr char16_t kRestoreCaption[] = u"持出し取消確認";

}  // namespace accounts::takeout
