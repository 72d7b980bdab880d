/*
 * Gives the version dialogs and the master-data update their control numbers, colours and
 * user-visible texts as compile-time constants. Nothing here runs or holds state: code elsewhere
 * picks a constant by namespace and, where a text contains %1, has to fill in the value before
 * showing it. Several names recur with different values, such as kDialog, which is 144 in popup,
 * 8080 in dialog and 142 in update, so keep the namespace qualifier at the point of use. The
 * control numbers have to agree with the dialog resources, so change both together.
 */
#pragma once

#include "platform/paint/ColorRef.h"

// The version dialogs: controls, colours and texts.
namespace version {

using platform::paint::ColorRef;

// The byte order is 0xBBGGRR, not the RGB order of web colours: the high byte FF is blue here, and
// the low byte FF below is red.
inline constexpr ColorRef kLinkColour = 0xFF0000;     // blue
inline constexpr ColorRef kWarningColour = 0x0000FF;  // red
// Case matters: MM is the month and mm the minutes.
inline constexpr char16_t kDateFormat[] = u"yyyy/MM/dd HH:mm:ss";
// When no browser could be started for the support page.
inline constexpr char16_t kNoBrowserMessage[] =
    u"ブラウザを起動できませんでした。\n次のアドレスをブラウザで開いてください。\n\n%1";
// The maker's notice line of both version dialogs.
inline constexpr char16_t kNoticeLine[] = u"Copyright (C) 2019 Velmora Co., Ltd. All rights reserved.";

// The version popup of the settings page (dialog 144).
namespace popup {
inline constexpr int kDialog = 144;
inline constexpr int kVersion = 3223;
inline constexpr int kLastUpdate = 3222;
inline constexpr int kLocationCaption = 3224;
inline constexpr int kLocation = 3227;
inline constexpr int kNotice = 3225;
inline constexpr int kSupportLink = 3226;
inline constexpr int kOkButton = 3230;
// Complete as it stands, unlike dialog::kVersionFormat, which needs a value for %1.
inline constexpr char16_t kVersionText[] = u"Version 1.0";
inline constexpr char16_t kLastUpdateFormat[] = u"データベース最終更新日時：%1";
inline constexpr char16_t kReadFailedMessage[] = u"設定XMLからデータを読み込めませんでした。";
}  // namespace popup

// The version dialog of the login screen (dialog 8080).
namespace dialog {
inline constexpr int kDialog = 8080;
inline constexpr int kOkButton = 10103;
inline constexpr int kUpdaterButton = 5560;
inline constexpr int kUpdateDataButton = 10104;
inline constexpr int kVersion = 10102;
inline constexpr int kDistribution = 10105;
inline constexpr int kNotice = 10107;
inline constexpr int kSupportLink = 10101;
inline constexpr int kBackgroundPicture = 257;
inline constexpr char16_t kBackgroundName[] = u"vdialog";
// Only the last part varies: 7 for %1 gives "Version : 1.0.7".
inline constexpr char16_t kVersionFormat[] = u"Version : 1.0.%1";
inline constexpr char16_t kDistributionFormat[] = u"データベース配布日 : %1";
inline constexpr char16_t kReadFailedMessage[] = u"ベースXMLからデータを読み込めませんでした。";
inline constexpr char16_t kUpdateWarning[] =
    u"【ご注意】\r\nすべてのテスト／単元情報を収めたマスターデータを更新します。\r\nすでにクラスを登録している場合は，"
    u"マスターデータ更新後に\r\nログインし，クラスの単元情報を最新の単元情報に更新してください。";
inline constexpr char16_t kUpdateWarningCaption[] = u"更新確認";
inline constexpr char16_t kEventFailedFormat[] = u"CreateEvent失敗 ERRNO=%1";
// Has no %1, unlike its two neighbours, so an error code cannot be shown through it.
inline constexpr char16_t kStartFailedMessage[] = u"ShellExecute失敗";
inline constexpr char16_t kWaitFailedFormat[] = u"何らかのエラーが発生 dwResult=%1";
}  // namespace dialog

// The master-data update (dialogs 142 and 143).
namespace update {
inline constexpr int kDialog = 142;
inline constexpr int kNewGroup = 3103;
inline constexpr int kPathCaption = 3104;
inline constexpr int kExplanation = 3107;
inline constexpr int kBrowseButton = 3109;
inline constexpr int kPathEdit = 3112;
inline constexpr int kUpdateButton = 7085;
inline constexpr int kCancelButton = 7086;

// Shares the namespace with dialog 142, hence names such as kNewGroupCert (3111) beside kNewGroup
// (3103), and kCertCancelButton (7088) beside kCancelButton (7086).
inline constexpr int kCertDialog = 143;
inline constexpr int kCurrentGroup = 3110;
inline constexpr int kNewGroupCert = 3111;
inline constexpr int kQuestion = 3113;
inline constexpr int kCurrentDateCaption = 3115;
inline constexpr int kCurrentUpdateCaption = 3116;
inline constexpr int kNewDateCaption = 3117;
inline constexpr int kCurrentDate = 3119;
inline constexpr int kCurrentUpdate = 3121;
inline constexpr int kNewDate = 3123;
inline constexpr int kConfirmButton = 7087;
inline constexpr int kCertCancelButton = 7088;

// Pale yellow: blue E0 is slightly below green F0 and red F0.
inline constexpr ColorRef kDisplayBackground = 0xE0F0F0;

// Results of the confirmation.
inline constexpr int kConfirmed = 1;
inline constexpr int kCancelled = 2;
// Distinct from kCancelled, so a failed read can be told apart from the user backing out.
inline constexpr int kUnreadable = 3;

inline constexpr char16_t kMasterArchiveName[] = u"BaseXML.zip";
inline constexpr char16_t kOpenTitle[] = u"開く";
inline constexpr char16_t kSamePathMessage[] =
    u"更新元のデータベースと，更新先のデータベースのパスが同一です。\nこのパスは指定できません。";
inline constexpr char16_t kNoFileMessage[] = u"ファイルがありません。";
inline constexpr char16_t kNotZipMessage[] = u"データベースファイルが指定されていません";
inline constexpr char16_t kUnreadableMessage[] = u"指定されたXMLを読み込めませんでした。";
inline constexpr char16_t kUpdatedMessage[] = u"データベースを更新しました。";
// Tells the user that the current database is still in place, so it fits only failures that leave
// the old data intact.
inline constexpr char16_t kReplaceFailedMessage[] =
    u"データベースを更新できませんでした。\n現在のデータベースはそのまま残っています。";
inline constexpr char16_t kBadPathMessage[] = u"パスが不正です";
inline constexpr char16_t kQueryFailedMessage[] = u"データベースの問い合わせに失敗しました。";
inline constexpr char16_t kOlderWarning[] = u"データベースが古い状態に戻る可能性があります！\r\n更新を実行しますか？";
}  // namespace update

}  // namespace version
