#pragma once

#include "platform/paint/ColorRef.h"
#include "platform/ui/Messages.h"

#include <QPoint>

// The login screen (dialog 105): its controls, pictures, colours and texts.
namespace accounts::login {

using platform::paint::ColorRef;

inline constexpr int kLoginDialog = 105;

// Controls.
inline constexpr int kClassGrid = 5554;
inline constexpr int kClassScrollBar = 7075;
inline constexpr int kLoginGroup = 7187;
inline constexpr int kClassCaption = 2196;
inline constexpr int kClassLabel = 7131;
inline constexpr int kTeacherCaption = 7076;
inline constexpr int kTeacherLabel = 7132;
inline constexpr int kPasswordCaption = 7079;
inline constexpr int kPasswordEdit = 1104;
inline constexpr int kLoginButton = 1002;
inline constexpr int kInstructions = 7037;
inline constexpr int kUpdateNotice1 = 10543;
inline constexpr int kUpdateNotice2 = 10931;
inline constexpr int kAdminModeLabel = 10805;
inline constexpr int kSpecialModeLabel = 10808;
inline constexpr int kVersionButton = 1072;
inline constexpr int kSupportButton = 1073;
// The maker's support-video page.
inline constexpr char16_t kSupportPageAddress[] = u"https://www.example.jp/syo/brisel/index.html";
inline constexpr int kExitButton = 1176;
inline constexpr int kAddClassButton = 1074;
inline constexpr int kDeleteClassButton = 1077;
inline constexpr int kRestoreClassButton = 1086;
inline constexpr int kAdminLoginButton = 10690;
inline constexpr int kAdminLogoutButton = 10735;
inline constexpr int kAdminRegisterButton = 10774;
inline constexpr int kAdminSettingsButton = 10688;
inline constexpr int kAdminSpecialSettingsButton = 10733;
inline constexpr int kAdminClassFoldersButton = 10734;
inline constexpr int kSpecialLoginButton = 10806;
inline constexpr int kSpecialLogoutButton = 10809;
inline constexpr int kSpecialTeacherSettingsButton = 10807;
inline constexpr int kYearComparisonButton = 10605;
inline constexpr int kDataFolderButton = 10707;
inline constexpr int kAutoNewClassButton = 7072;

// The seventeen push buttons, in the order the screen holds them.
inline constexpr int kPushButtons[] = {
    kVersionButton,           kExitButton,          kLoginButton,         kAdminLoginButton,
    kAdminLogoutButton,       kAdminRegisterButton, kAdminSettingsButton, kAdminSpecialSettingsButton,
    kAdminClassFoldersButton, kSpecialLoginButton,  kSpecialLogoutButton, kSpecialTeacherSettingsButton,
    kAddClassButton,          kDeleteClassButton,   kRestoreClassButton,  kYearComparisonButton,
    kDataFolderButton};

// The buttons shown in each mode (the normal mode adds administrator login or registration).
inline constexpr int kNormalModeButtons[] = {kAddClassButton, kDeleteClassButton, kRestoreClassButton,
                                             kDataFolderButton, kSpecialLoginButton};
inline constexpr int kAdminModeButtons[] = {kAdminSettingsButton, kAdminSpecialSettingsButton, kAdminClassFoldersButton,
                                            kAdminLogoutButton, kYearComparisonButton};
inline constexpr int kSpecialModeButtons[] = {kSpecialTeacherSettingsButton, kSpecialLogoutButton};

// The year comparison's dialog, which the program registers; without it the entrance stays disabled.
inline constexpr int kYearComparisonDialog = 385;

// The entrances closed while the program runs on data taken out to another computer.
inline constexpr int kClosedInExternalWork[] = {
    kVersionButton,    kAddClassButton,      kDeleteClassButton, kRestoreClassButton,          kYearComparisonButton,
    kDataFolderButton, kAdminRegisterButton, kAdminLoginButton,  kSpecialTeacherSettingsButton};

// The class list.
inline constexpr char16_t kClassColumn[] = u"1";
inline constexpr int kClassRowHeight = 50;
inline constexpr int kClassColumnWidth = 300;
inline constexpr int kClassGridFontSlot = 15;
inline constexpr int kClassCellLines = 2;
inline constexpr ColorRef kMissingClassText = 0xA9A9A9;
inline constexpr ColorRef kPresentClassText = 0x000000;

// Frame font slots of the labels.
inline constexpr int kGroupFontSlot = 16;
inline constexpr int kAdminLabelFontSlot = 26;

// Colours (COLORREF values).
inline constexpr ColorRef kLabelBorder = 0xA9A9A9;
inline constexpr ColorRef kNoticeText = 0x0000FF;
inline constexpr ColorRef kSpecialLabelText = 0x8B0000;
inline constexpr ColorRef kBlackText = 0x000000;
inline constexpr ColorRef kWhiteText = 0xFFFFFF;
inline constexpr ColorRef kAdminLogoutFace = 0x78D2FF;
inline constexpr ColorRef kSpecialLogoutFace = 0xFF78D2;
inline constexpr ColorRef kListFrame = 0x808080;

// The notices' own font.
inline constexpr char16_t kNoticeFace[] = u"ＭＳ Ｐゴシック";
inline constexpr int kNoticeFontHeight = 27;
inline constexpr int kNoticeFontWeight = 600;

// The pictures of the screen, by mode: the name the image cache keeps, the resource and the place.
struct LoginPicture {
    const char16_t* name;
    int resource;
    QPoint at;
};
inline constexpr LoginPicture kPictures[] = {{u"chara1", 367, {589, 350}},
                                             {u"charaname", 368, {483, 611}},
                                             {u"title", 216, {21, 3}},
                                             {u"arrow", 265, {295, 220}}};
inline constexpr LoginPicture kAdminPictures[] = {{u"chara1_admin", 399, {589, 350}},
                                                  {u"charaname_admin", 400, {483, 611}},
                                                  {u"title_admin", 404, {21, 3}},
                                                  {u"arrow_admin", 403, {295, 220}}};

// Sent by the version check when it has finished.
inline constexpr int WM_VERSIONCHECKED = platform::ui::kAppMessage + 0x259;

// Texts.
inline constexpr char16_t kClassRowFormat[] = u"　%1 年 %2 組\n%3 先生";
inline constexpr char16_t kClassLabelFormat[] = u" %1年%2組";
inline constexpr char16_t kTeacherLabelFormat[] = u" %1先生";
inline constexpr char16_t kDatabaseFileFormat[] = u"データベースファイル： %1";
inline constexpr char16_t kChooseClassMessage[] = u"クラスを選択してください。";
inline constexpr char16_t kWrongPasswordMessage[] = u"パスワードが違います！";
// The secret question lets the user set a new password; it never shows the stored one.
inline constexpr char16_t kOfferSecretQuestionMessage[] =
    u"パスワードが違います！\r\n\r\n設定しておいた秘密の質問に答えると，パスワードを再設定することができます。\r\n"
    u"秘密の質問を入力しますか？";
inline constexpr char16_t kClassUnreadableMessage[] =
    u"クラスデータの読込ができませんでした。\r\n再度ログインを実行するか、クラスの復元を行ってください。\r\n"
    u"また、上記操作でも実行できない際は、Velmoraまでお問い合わせください。";
// The class archives of the data folder that could not be read, told once when the screen comes up or the list is
// rebuilt: the files (at most kUnreadableFilesListed, then how many more), and the way back when it is open.
inline constexpr char16_t kUnreadableClassesMessage[] =
    u"次のクラスのデータファイルを読み込めませんでした。\nファイルが壊れているか，このプログラムで読める形式ではありま"
    u"せん。"
    u"\n\n%1";
inline constexpr char16_t kUnreadableMoreFiles[] = u"ほか %1 件";
inline constexpr char16_t kUnreadableRestoreHint[] =
    u"\n\nバックアップがあれば，「クラスの復元」でクラスを元に戻すことができます。";
inline constexpr int kUnreadableFilesListed = 10;
// The row of a class archive that cannot be read: the class its file name names (or the file name), and why it
// cannot be logged into.
inline constexpr char16_t kUnreadableClassRowFormat[] = u"　%1 年 %2 組\n（データファイルを読み込めません）";
inline constexpr char16_t kUnreadableFileRowFormat[] = u"　%1\n（データファイルを読み込めません）";
inline constexpr char16_t kLeaveModeMessage[] = u"データベースファイルが開けないためログアウトします。";
inline constexpr char16_t kAutoBackupFailedMessage[] = u"自動バックアップに失敗しました。";

// The configuration archive's backups.
inline constexpr char16_t kConfigBackupBaseName[] = u"ConfigXML";

// The class archives carry this DB code.
inline constexpr int kClassDbCode = 11;

}  // namespace accounts::login
