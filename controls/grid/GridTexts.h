/*
 * Holds the grid's Japanese texts as UTF-16 constants: complaints about column names, pasting and
 * input outside the limits, a copy notice and two menu entries.
 */
#pragma once

namespace controls::gridtext {

// Messages of the grid, shown through the prompt seam. "%1" is filled with the limit.
inline constexpr char16_t kColumnNameTooLong[] = u"カラム名が長すぎます";
inline constexpr char16_t kColumnNameDefined[] = u"そのカラム名は既に定義されています。";
inline constexpr char16_t kColumnNameUnknown[] = u"そのカラム名は定義されていません。";
inline constexpr char16_t kNotPasted[] = u"貼り付けられないデータがありました。";
inline constexpr char16_t kNotNumber[] = u"入力された文字列が数値ではありません。";
// The limits are inclusive: with 10 filled in, 以下 still accepts 10, as does 以上 in the minimum
// texts.
inline constexpr char16_t kTooManyChars[] = u"入力できる文字数は %1 文字以下です。";
inline constexpr char16_t kTooFewChars[] = u"最低 %1 文字以上の入力が必要です。";
inline constexpr char16_t kBelowMinimum[] = u"%1 以上の数値を入力してください。";
inline constexpr char16_t kAboveMaximum[] = u"%1 以下の数値を入力してください。";
inline constexpr char16_t kTooManyBytes[] = u"入力は %1 バイトまでにして下さい。";
inline constexpr char16_t kAlreadyMerged[] = u"すでにセルが結合されています。";
inline constexpr char16_t kCopied[] = u"クリップボードにデータをコピーしました。";
// The ampersand marks the access key, and the tab sets off the shortcut shown beside the entry.
inline constexpr char16_t kMenuCopyText[] = u"コピー(&C)\tCtrl+C";
inline constexpr char16_t kMenuPasteText[] = u"貼り付け(&P)\tCtrl+V";
inline constexpr char16_t kAllowedEmpty[] = u"[null]";

}  // namespace controls::gridtext
