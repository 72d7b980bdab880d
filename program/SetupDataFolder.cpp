/*
 * Makes sure that the shared system folder is known and holds a data folder. The path of a shared
 * ini file is read from the program's own ini, and the system folder is read from that shared
 * file. If the folder is missing or cannot be used, the user chooses one, which is stored in the
 * shared file before the data folder is created.
 */
#include "accounts/CSetSystemDlg.h"
#include "common/CConfig.h"
#include "common/PathNames.h"
#include "common/Product.h"
#include "common/RunMode.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/fs/StoredPath.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Prompts.h"
#include "program/COrvaneApp.h"

#include <QDir>

namespace program {

namespace {

// Unlike the other three messages, this one does not end the setup: the folder dialog follows it.
constexpr char16_t kSystemFolderUnreachable[] =
    u"システムエラー。システムフォルダのパスにアクセスすることができません。\n\n"
    u"・ネットワークフォルダを指定している場合，ネットワークが切断されている可能性があります。";
constexpr char16_t kSharedIniFolderFailed[] =
    u"システムエラー。iniファイルに不正なパスが指定されています。\n\n"
    u"・ネットワークフォルダを指定している場合，ネットワークが切断されている可能性があります。\n"
    u"・iniファイルで指定しているパスが長すぎる(200文字以上)場合，Brisel.iniファイルを作成することはできません。";
constexpr char16_t kSharedIniWriteFailed[] =
    u"システムエラー。iniファイルに不正なパスが指定されています。\n\n"
    u"・ネットワークフォルダを指定している場合，ネットワークが切断されている可能性があります。\n"
    u"・iniファイルで指定しているパスが長すぎる(200文字以上)場合，Brisel.iniファイルに書き込むことはできません。";
constexpr char16_t kSystemFolderCreateFailed[] =
    u"システムエラー。ダイアログで指定したパスにアクセスすることができません。\n\n"
    u"・ネットワークフォルダを指定している場合，ネットワークが切断されている可能性があります。\n"
    u"・指定したパスが長すぎる(200文字以上)場合，システムフォルダを作成することはできません。";

// Testing has a side effect: a missing folder is created along with its missing parents, and false
// means that it could not be.
bool ensureFolder(const QString& folder) {
    return QDir(folder).exists() || QDir().mkpath(folder);
}

QString dataFolderBelow(const QString& systemFolder) {
    return systemFolder + u'/' + platform::fs::kDataFolderName;
}

}  // namespace

bool SetupDataFolder() {
    const common::RunMode& mode = common::runMode();
    // Other variants and take-out mode have no shared folder to set up, so they succeed without
    // reading an ini file.
    if (mode.variant != common::Variant::SharedSystemFolder || mode.takeOut) {
        return true;
    }
    using platform::fs::fromStoredPath;
    QString sharedIni =
        fromStoredPath(platform::ini::readProfileString(common::CConfig::iniPath(), u"INIFILE"_qs, u"ALL"_qs));
    // Named relative to config.ini's folder, not to whatever folder the program was started from.
    if (!sharedIni.isEmpty() && QDir::isRelativePath(sharedIni)) {
        // With the program in C:/App, "../shared/a.ini" becomes "C:/shared/a.ini".
        sharedIni = QDir::cleanPath(QDir(platform::fs::programFolder()).absoluteFilePath(sharedIni));
    }
    // Keeps the final slash: "D:/conf/a.ini" gives "D:/conf/". Without a slash, lastIndexOf gives
    // -1, the length is 0 and the folder is empty.
    const QString sharedIniFolder = sharedIni.left(sharedIni.lastIndexOf(u'/') + 1);
    QString systemFolder = fromStoredPath(platform::ini::readProfileString(sharedIni, u"FILE_PATH"_qs, u"QUENBY"_qs));

    // An empty entry means no folder has been chosen yet, so the dialog opens without an error
    // message first.
    if (!systemFolder.isEmpty()) {
        // The dialog takes no relative folder either: one would be made wherever the program was started from.
        if (common::IsAbsoluteFolderPath(systemFolder) && ensureFolder(dataFolderBelow(systemFolder))) {
            return true;
        }
        platform::ui::appMessageBox(QString::fromUtf16(kSystemFolderUnreachable));
    }

    accounts::CSetSystemDlg dialog;
    if (dialog.doModal() != platform::ui::IDOK) {
        return false;
    }
    systemFolder = dialog.GetSystemFolder();
    // The ini file's folder has to exist before the write below can create the file in it.
    if (!sharedIniFolder.isEmpty() && !ensureFolder(sharedIniFolder)) {
        platform::ui::appMessageBox(QString::fromUtf16(kSharedIniFolderFailed));
        return false;
    }
    if (sharedIni.isEmpty() ||
        !platform::ini::writeProfileString(sharedIni, u"FILE_PATH"_qs, u"QUENBY"_qs, systemFolder)) {
        platform::ui::appMessageBox(QString::fromUtf16(kSharedIniWriteFailed));
        return false;
    }
    // The choice is already stored at this point, so after a failure here the next start tries the
    // same folder again.
    if (!ensureFolder(dataFolderBelow(systemFolder))) {
        platform::ui::appMessageBox(QString::fromUtf16(kSystemFolderCreateFailed));
        return false;
    }
    return true;
}

}  // namespace program
