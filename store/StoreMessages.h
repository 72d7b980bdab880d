#pragma once

namespace store {

// Messages of the common save routine.
inline constexpr char16_t kSaveFailedMessage[] =
    u"データの保存が、正常に完了できませんでした。\r\n再度保存を実行してください。\r\n"
    u"また、上記操作でも実行できない際は、Velmoraまでお問い合わせください。";
inline constexpr char16_t kSaveConflictMessage[] =
    u"他のユーザーに更新されているため、データの保存に失敗しました。\r\nログアウト後に再実行してください。";

// An archive refused because it inflates past the bounds of every extraction; %1 is the file.
inline constexpr char16_t kArchiveTooLargeMessage[] =
    u"次のファイルは展開すると大きすぎるため、読み込めません。\r\n%1\r\n"
    u"ファイルが壊れているか、このソフトウェアのデータではない可能性があります。";

// Message of the backup size check.
inline constexpr char16_t kFileOpenFailedMessage[] = u"ファイルを開けませんでした。";

// Messages of the table cursor.
inline constexpr char16_t kAlreadyOpenMessage[] = u"XMLは既にオープンしています。";
inline constexpr char16_t kAlreadyClosedMessage[] = u"XMLは既にクローズしています。";
inline constexpr char16_t kNormalModeReadMessage[] = u"通常モードでの読み込みのため、データを取得できませんでした。";
inline constexpr char16_t kFastModeReadMessage[] = u"高速モードでの読み込みのため、データを取得できませんでした。";
inline constexpr char16_t kCopySourceNotOpenMessage[] = u"コピー元のXMLがオープンされていません。";
inline constexpr char16_t kCopyTargetNotOpenMessage[] = u"コピー先のXMLがオープンされていません。";
inline constexpr char16_t kCopySourceUnreadableMessage[] = u"コピー元のXMLが読み込めませんでした。";
inline constexpr char16_t kCopyFailedMessage[] = u"テーブルのコピーに失敗しました。";

}  // namespace store
