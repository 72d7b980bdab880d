/*
 * Names the control ids, fonts and texts of the file and backup settings page. The ids follow its
 * blocks: data folder, automatic backup with its folder and restore, and manual save and restore.
 * Two lists gather controls that are switched together, one for the login mode and one for the
 * automatic backup. A control added to a block has to be added to these lists as well if it should
 * follow them.
 */
#pragma once

namespace accounts::filepage {

// The file and backup settings page: where the class lies, its automatic backup, manual backups and restores.
inline constexpr int kTemplate = 116;

inline constexpr int kDataGroup = 1101;
inline constexpr int kDataFolderEdit = 1102;
inline constexpr int kDataFolderLabel = 1103;
// Numbered away from its block, next to the ids of the automatic backup. The grouping in this
// header goes by use and not by number.
inline constexpr int kCopyDataFolder = 1117;
inline constexpr int kDataFolderNote = 1123;

inline constexpr int kAutoGroup = 1118;
// On and off are not neighbours, 3146 lying between them, so the pair has to be handled by name
// and not as a range.
inline constexpr int kAutoOn = 3145;
inline constexpr int kAutoOff = 3147;
inline constexpr int kAutoNote = 1137;
inline constexpr int kAutoFolderGroup = 1121;
inline constexpr int kAutoFolderLabel = 1122;
inline constexpr int kAutoFolderEdit = 1124;
inline constexpr int kAutoFolderNote = 1125;
inline constexpr int kCopyAutoFolder = 1126;

inline constexpr int kAutoRestoreGroup = 1128;
inline constexpr int kAutoRestoreEdit = 1129;
inline constexpr int kAutoRestoreBrowse = 1130;
inline constexpr int kAutoRestoreButton = 1131;
inline constexpr int kAutoRestoreLabel = 1132;
inline constexpr int kAutoRestoreNote = 1133;

inline constexpr int kManualGroup = 1135;
inline constexpr int kManualSaveGroup = 1143;
inline constexpr int kManualSaveLabel = 1144;
inline constexpr int kManualSaveBrowse = 1134;
inline constexpr int kManualSaveEdit = 1138;
// The manual save controls are missing from kRestrictable, while the restore ones are in it: as
// far as that list goes, a restricted login can still save a backup.
inline constexpr int kManualSaveButton = 1141;
inline constexpr int kManualSaveNote = 7109;
inline constexpr int kManualRestoreGroup = 1145;
inline constexpr int kManualRestoreLabel = 1146;
// The restore's browse button and edit, 1140 and 1139, lie between the save's edit 1138 and button
// 1141, so a range of numbers would mix saving with restoring.
inline constexpr int kManualRestoreBrowse = 1140;
inline constexpr int kManualRestoreEdit = 1139;
inline constexpr int kManualRestoreButton = 1142;
inline constexpr int kManualRestoreNote = 1147;

// The controls the login mode may disable.
inline constexpr int kRestrictable[] = {kAutoOn,
                                        kAutoOff,
                                        kAutoRestoreBrowse,
                                        kAutoRestoreButton,
                                        kManualRestoreBrowse,
                                        kManualRestoreButton,
                                        kAutoRestoreEdit,
                                        kManualRestoreEdit};
// The automatic-backup folder's controls, off while the automatic backup is.
inline constexpr int kAutoFolderControls[] = {kAutoFolderGroup, kAutoFolderLabel, kAutoFolderEdit, kAutoFolderNote,
                                              kCopyAutoFolder};

inline constexpr int kPathLength = 255;

// Font slots of the main frame.
inline constexpr int kFieldFont = 0;
inline constexpr int kLabelFont = 1;
inline constexpr int kGroupFont = 16;
inline constexpr int kActionFont = 17;
inline constexpr char16_t kRestoreCaption[] = u"クラスデータ復元確認";

inline constexpr char16_t kWrittenMessage[] = u"ファイルを出力しました";
inline constexpr char16_t kBackupFailedMessage[] = u"バックアップファイルの作成に失敗しました";
inline constexpr char16_t kNoFileMessage[] = u"ファイルがありません。";
// The first line warns that changes made after the backup are lost and the second asks. The manual
// restore has its own wording, so each question must go with its own button.
inline constexpr char16_t kAutoRestoreQuestion[] =
    u"自動バックアップ以降に行った変更は消えてしまいます。\r\nクラスデータを復元しますか？";
inline constexpr char16_t kManualRestoreQuestion[] =
    u"手動バックアップ以降に行った変更は消えてしまいます。\r\nクラスデータを復元しますか？";
// For a backup without the special-subject teacher's document, which is a different case from a
// restore that was tried and failed.
inline constexpr char16_t kNotSpecialClassMessage[] = u"専科設定されていないクラスデータは復元できません。";
inline constexpr char16_t kRestoreFailedMessage[] = u"ファイルの復元に失敗しました";
inline constexpr char16_t kRestoredMessage[] = u"クラスデータを復元しました。";
// The restored settings did not reach the class list (its login password and teacher name).
inline constexpr char16_t kClassListNotUpdatedMessage[] =
    u"クラスデータを復元しましたが、クラス一覧を更新できませんでした。\r\nもう一度復元を実行してください。";
inline constexpr char16_t kAutoBackupNotChangedMessage[] = u"自動バックアップの設定を変更できませんでした。";

// "Talliard2019_<grade>年<class>組<yyyyMMdd_hhmmss>.zip"
inline constexpr char16_t kManualBackupPrefix[] = u"Talliard2019_";
// Case matters to Qt here: MM is the month and mm the minutes. HH counts 24 hours, so seven
// minutes and nine seconds past two in the afternoon gives 140709. The fixed width lets one
// class's backups sort by time.
inline constexpr char16_t kManualBackupTimeFormat[] = u"yyyyMMdd_HHmmss";

}  // namespace accounts::filepage
