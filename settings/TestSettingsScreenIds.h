#pragma once

#include "platform/paint/ColorRef.h"
#include "platform/ui/Messages.h"

// The test settings screen of the settings menu (template 108): the page above, the note and the save bar below.
namespace settings::screen {

inline constexpr int kTemplate = 108;

inline constexpr int kNote = 2093;
inline constexpr int kSaveButton = 2094;
inline constexpr int kCancelButton = 2095;

// The page takes the top of the screen; the bar is painted below it.
inline constexpr int kPageHeight = 500;
inline constexpr platform::paint::ColorRef kBarColour = platform::paint::rgb(255, 235, 235);
inline constexpr int kNoteFont = 1;

// Posted to itself when the test settings could not be read while the screen was being built.
inline constexpr int kLogoutAfterErrorMessage = platform::ui::kAppMessage + 300;

// ---- texts
inline constexpr char16_t kSavingProgress[] = u"保存中...";
inline constexpr char16_t kLoadingProgress[] = u"読み込み中...";
inline constexpr char16_t kUpdatingTests[] = u"テストデータを更新しています...";
inline constexpr char16_t kScoresDeletedWarning[] =
    u"テストの変更/削除を行った場合，変更前のテストで入力された得点がすべて削除されます。\n\nよろしいですか？";
inline constexpr char16_t kDiscardQuestion[] = u"今までの入力を破棄し，前回保存した状態に戻します。";
inline constexpr char16_t kEditedQuestion[] = u"データが編集されています。保存しますか？";
inline constexpr char16_t kClassMissing[] = u"XMLが存在しなかったため処理を中断します。";
inline constexpr char16_t kFatalError[] = u"データの処理中に継続不可能なエラーが発生したためログアウトします。";

}  // namespace settings::screen
