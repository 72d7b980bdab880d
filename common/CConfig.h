#pragma once

#include "platform/paint/ColorRef.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <set>

namespace common {

using platform::paint::ColorRef;

// The [COLOR] keys of config.ini, in the order of the settings' colour slots.
enum class ConfigColor {
    TitleBg,
    TitleStripe1,
    TitleStripe2,
    DialogBg,
    MainBg,
    BtnScore,
    BtnKainitai,
    BtnClass,
    BtnPerson,
    BtnYear,
    BtnSetting,
    BtnOther,
    BtnDb,
    BtnHelp,
    BtnLogout,
    BtnSeal,
    BtnEnd,
    BtnLogin,
    FontScore,
    FontKainitai,
    FontClass,
    FontPerson,
    FontYear,
    FontSetting,
    FontOther,
    FontDb,
    FontHelp,
    FontLogout,
    FontEnd,
    FontLogin,
    FontActive,
    FontSeal,
    BtnActive,
    ActiveScore,
    ActiveKainitai,
    ActiveClass,
    ActivePerson,
    ActiveYear,
    ActiveSetting,
    ActiveOther,
    ActiveDb,
    ActiveHelp,
    ActiveLogout,
    ActiveEnd,
    ActiveLogin,
    ActiveSeal,
    AdminBg,
    Count
};

// [GRID_TEMP]: how the grid draws the text-count cell of a column with a length limit.
struct GridCountSettings {
    platform::paint::ColorRef cellColor = 0;
    int cellFontSize = 0;
    platform::paint::ColorRef textColor = 0;
    platform::paint::ColorRef backColor = 0;
    platform::paint::ColorRef lineColor = 0;
    platform::paint::ColorRef cellColorOver = 0;
    platform::paint::ColorRef textColorOver = 0;
    platform::paint::ColorRef backColorOver = 0;
    platform::paint::ColorRef lineColorOver = 0;
    int margin = 0;
    int lineSize = 0;
    QString fontName;
    int fontSize = 0;
    int bold = 0;
};

// The data-folder table: D is the base folder followed by "/Data_Talliard2019".
struct DataPaths {
    QString configArchive;             // D/ConfigXML.zip
    QString masterDocument;            // D/BaseXML.xml
    QString dataFolder;                // D/ (with the separator)
    QString classTemplateDocument;     // D/ClassXMLTemp.xml
    QString classTemplateArchive;      // D/ClassXMLTemp.zip
    QString formatFolder;              // D/Format/
    QString outsideFolder;             // D/Outside/
    QString outsideFolderRelative;     // ./Outside/
    QString autoBackupFolder;          // D/AutoBackUp/
    QString autoBackupFolderRelative;  // ./AutoBackUp/
    QString backupFolder;              // D/BackUp/
    QString interannualArchive;        // D/interannual.zip
};

// Everything the program reads from config.ini beside it, the data-folder table derived from it, the login mode
// and the control ids restricted in administrator, special-subject and no-subject situations.
class CConfig {
public:
    CConfig();

    // Reads config.ini; a missing file or key gives the defaults.
    bool Load();
    // Writes [SYSTEM] AUTOBKUPPATH and BKUPDATAPATH; false when config.ini is missing or cannot be written.
    bool SaveBackupPaths();
    // Write one [FILE_PATH] key and reload the program's settings; false when config.ini is missing or cannot be
    // written.
    bool WriteDataFilePath(const QString& path);
    bool WriteNormalFlag(bool on);
    bool WriteAdminReadPath(const QString& path);
    // A seam for tests: the [FILE_PATH] writes of the keys the fault picks fail, as a full disk would make them
    // fail; none: every write is made.
    static void SetFilePathWriteFault(std::function<bool(const QString& key)> fault);

    void BuildDataPaths(const QString& baseFolder);

    static QString iniPath();

    const DataPaths& dataPaths() const { return m_paths; }
    const QString& baseFolder() const { return m_baseFolder; }
    platform::paint::ColorRef color(ConfigColor which) const { return m_colors[static_cast<size_t>(which)]; }
    const GridCountSettings& gridCount() const { return m_gridCount; }
    int schoolSupportFormatLoad() const { return m_ssFormatLoad; }
    const QString& reportFont1() const { return m_reportFont1; }
    const QString& reportFont2() const { return m_reportFont2; }
    int reportFont1Size() const { return m_reportFont1Size; }
    int reportFont2Size() const { return m_reportFont2Size; }
    const QString& verticalRotate() const { return m_verticalRotate; }
    const QString& verticalPos() const { return m_verticalPos; }
    const QString& verticalVert() const { return m_verticalVert; }
    const QString& exVersionId() const { return m_exVersionId; }
    // [UPDATE] VERSION_URL: where the published version file lies; empty: no version check.
    const QString& versionFileUrl() const { return m_versionFileUrl; }
    // [UPDATE] CA_FILE made absolute against the program's folder, as the updater reads it: the authorities that
    // certify the update server in place of the system's; empty: the system's.
    const QString& updateCaFile() const { return m_updateCaFile; }
    // [SUPPORT]: the recipient and FAX number printed on the contact sheet and the sample address of its form.
    const QString& supportRecipient() const { return m_supportRecipient; }
    const QString& supportFax() const { return m_supportFax; }
    const QString& supportSampleMail() const { return m_supportSampleMail; }
    const QString& lineBreakHead() const { return m_lineBreakHead; }
    const QString& lineBreakEnd() const { return m_lineBreakEnd; }
    int printScale() const { return m_printScale; }
    int viewScale() const { return m_viewScale; }
    int autoBackupGenerations() const { return m_generations; }
    bool localCopy() const { return m_localCopy; }
    const QString& appDataFolder() const { return m_appDataFolder; }
    const QString& archivePassword() const { return m_archivePassword; }

    QString GetSchoolSupportTextColor() const { return m_ssTextColor; }
    QString GetSchoolSupportBackColor() const { return m_ssBackColor; }
    void SetSchoolSupportTextColor(const QString& text) { m_ssTextColor = text; }
    void SetSchoolSupportBackColor(const QString& text) { m_ssBackColor = text; }

    bool adminMode() const { return m_adminMode; }
    bool specialTeacherMode() const { return m_specialMode; }
    void setAdminMode(bool on) { m_adminMode = on; }
    void setSpecialTeacherMode(bool on) { m_specialMode = on; }
    const QString& specialTeacherName() const { return m_specialTeacherName; }
    void SetSpecialTeacherName(const QString& name) { m_specialTeacherName = name; }

    const QString& adminReadPath() const { return m_adminReadPath; }
    void SetAdminReadPath(const QString& path) { m_adminReadPath = path; }
    int readFolderMax() const { return m_readFolderMax; }
    const QStringList& readDataFolders() const { return m_readDataFolders; }
    void AddReadDataFolder(const QString& folder) { m_readDataFolders << folder; }
    void ClearReadDataFolders() { m_readDataFolders.clear(); }

    static bool isAdminHidden(int id);
    static bool isSpecialTeacherHidden(int id);
    static bool needsSubjects(int id);

private:
    bool writeFilePathKey(const QString& key, const QString& value);

    GridCountSettings m_gridCount;
    int m_ssFormatLoad = 0;
    DataPaths m_paths;
    std::array<platform::paint::ColorRef, static_cast<size_t>(ConfigColor::Count)> m_colors{};
    QString m_reportFont1;
    QString m_reportFont2;
    int m_reportFont1Size = 0;
    int m_reportFont2Size = 0;
    QString m_verticalRotate;
    QString m_verticalPos;
    QString m_verticalVert;
    QString m_exVersionId;
    QString m_versionFileUrl;
    QString m_updateCaFile;
    QString m_supportRecipient;
    QString m_supportFax;
    QString m_supportSampleMail;
    QString m_lineBreakHead;
    QString m_lineBreakEnd;
    int m_printScale = 0;
    int m_viewScale = 0;
    int m_generations = 0;
    QString m_baseFolder;
    bool m_localCopy = false;
    QString m_appDataFolder;
    QString m_ssTextColor;
    QString m_ssBackColor;
    bool m_adminMode = false;
    bool m_specialMode = false;
    QString m_specialTeacherName;
    QString m_adminReadPath;
    int m_readFolderMax = 0;
    QStringList m_readDataFolders;
    QString m_archivePassword;
};

// The program's settings, loaded from config.ini on first use.
CConfig& GetConfig();

// What start-up finds of config.ini beside the program: the program cannot go on without a readable one that holds
// [ARCHIVE] PASSWORD, and never makes one up.
enum class ConfigFileState { Usable, Missing, Damaged };
ConfigFileState CheckConfigFile();
// What the user is told of a config.ini that is not usable, with its path.
QString ConfigFileMessage(ConfigFileState state);

inline constexpr char16_t kConfigFileMissingMessage[] =
    u"プログラムと同じフォルダにある設定ファイル(config.ini)が見つかりません。\n%1\n\n"
    u"設定ファイルがないとクラスのデータを開くことができないため，Talliard2019を終了します。\n"
    u"設定ファイルを元に戻すか，Talliard2019をインストールし直してください。";
inline constexpr char16_t kConfigFileDamagedMessage[] =
    u"プログラムと同じフォルダにある設定ファイル(config.ini)を読み込めないか，内容が壊れています。\n%1\n\n"
    u"設定ファイルが正しくないとクラスのデータを開くことができないため，Talliard2019を終了します。\n"
    u"設定ファイルを元に戻すか，Talliard2019をインストールし直してください。";

// "BTNDEFAULT" gives the system button face; six hexadecimal digits RRGGBB give that colour; anything else black.
platform::paint::ColorRef ParseIniColor(const QString& text);

}  // namespace common
