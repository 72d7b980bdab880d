#pragma once

namespace common {

// The fixed titles of the program's message boxes.
inline constexpr char16_t kErrorCaption[] = u"エラー";
inline constexpr char16_t kSuccessCaption[] = u"成功";
inline constexpr char16_t kSaveCaption[] = u"保存確認";
inline constexpr char16_t kCancelCaption[] = u"取消確認";
inline constexpr char16_t kChangeCaption[] = u"変更確認";
inline constexpr char16_t kDeleteCaption[] = u"削除確認";
inline constexpr char16_t kResetCaption[] = u"初期化確認";
inline constexpr char16_t kPasswordErrorCaption[] = u"パスワードエラー";

}  // namespace common
