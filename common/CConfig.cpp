#include "common/CConfig.h"

#include "common/Product.h"
#include "common/RunMode.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/fs/StoredPath.h"
#include "platform/ini/PrivateProfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace common {

namespace {

using platform::ini::PrivateProfile;

constexpr int kTextBuffer = 1024;

struct ColorKey {
    const char* key;
    const char* defaultValue;
};

// In ConfigColor order. A key the file lacks takes the value config.ini is shipped with, so that no button is drawn
// black on black.
constexpr std::array<ColorKey, static_cast<size_t>(ConfigColor::Count)> kColorKeys = {{
    {"COL_TITLE_BG", "F0F0E0"},      {"COL_TITLE_STRIPE1", "FFFFFF"},   {"COL_TITLE_STRIPE2", "C0FFFF"},
    {"COL_DIALOG_BG", "F0F0E0"},     {"COL_MAIN_BG", "FFEBEB"},         {"COL_BTN_SCORE", "000000"},
    {"COL_BTN_KAINITAI", "000000"},  {"COL_BTN_CLASS", "000000"},       {"COL_BTN_PERSON", "000000"},
    {"COL_BTN_YEAR", "000000"},      {"COL_BTN_SETTING", "000000"},     {"COL_BTN_OTHER", "000000"},
    {"COL_BTN_DB", "000000"},        {"COL_BTN_HELP", "000000"},        {"COL_BTN_LOGOUT", "000000"},
    {"COL_BTN_SEAL", "000000"},      {"COL_BTN_END", "7D8A96"},         {"COL_BTN_LOGIN", "2F80D0"},
    {"COL_FONT_SCORE", "000000"},    {"COL_FONT_KAINITAI", "000000"},   {"COL_FONT_CLASS", "000000"},
    {"COL_FONT_PERSON", "000000"},   {"COL_FONT_YEAR", "000000"},       {"COL_FONT_SETTING", "000000"},
    {"COL_FONT_OTHER", "000000"},    {"COL_FONT_DB", "000000"},         {"COL_FONT_HELP", "000000"},
    {"COL_FONT_LOGOUT", "000000"},   {"COL_FONT_END", "FFFFFF"},        {"COL_FONT_LOGIN", "FFFFFF"},
    {"COL_FONT_ACTIVE", "000000"},   {"COL_FONT_SEAL", "000000"},       {"COL_BTN_ACTIVE", "FFD89B"},
    {"COL_ACTIVE_SCORE", "000000"},  {"COL_ACTIVE_KAINITAI", "000000"}, {"COL_ACTIVE_CLASS", "000000"},
    {"COL_ACTIVE_PERSON", "000000"}, {"COL_ACTIVE_YEAR", "000000"},     {"COL_ACTIVE_SETTING", "000000"},
    {"COL_ACTIVE_OTHER", "000000"},  {"COL_ACTIVE_DB", "000000"},       {"COL_ACTIVE_HELP", "000000"},
    {"COL_ACTIVE_LOGOUT", "000000"}, {"COL_ACTIVE_END", "000000"},      {"COL_ACTIVE_LOGIN", "000000"},
    {"COL_ACTIVE_SEAL", "000000"},   {"COL_ADMIN_BG", "FFFFFF"},
}};

// Control ids disabled in administrator mode.
const std::set<int> kAdminHidden = {1093, 10112, 5040, 5041, 10616, 10627, 10635, 10637, 6100, 1021, 1014,  1022,
                                    1028, 1030,  3063, 3065, 3072,  3073,  3074,  3071,  3083, 3085, 3084,  3087,
                                    1515, 1511,  3088, 3089, 3095,  3096,  3090,  3092,  3097, 3098, 10230, 10227,
                                    2094, 2095,  9945, 9946, 9948,  10203, 3145,  3147,  1130, 1131, 1140,  1142,
                                    1129, 1139,  3200, 3201, 3202,  3204,  3203,  1206,  3199};

// Control ids disabled in special-subject-teacher mode.
const std::set<int> kSpecialHidden = {1154, 10594, 3063, 3065, 3072, 3073, 3074, 3071, 3083, 3085, 3084,  3087,
                                      1515, 1511,  3088, 3089, 3095, 3096, 3090, 3092, 3097, 3098, 10230, 10227,
                                      9945, 9946,  9948, 3145, 3147, 3200, 3201, 3202, 3204, 3203, 1206,  3199};

// Control ids that need a class with subjects.
const std::set<int> kNeedsSubjects = {1090, 4011, 5309, 5869, 5315, 5404, 5348, 5302, 32181, 10203};

QString withoutTrailingSeparator(QString path) {
    while (path.size() > 1 && path.endsWith(u'/')) {
        path.chop(1);
    }
    return path;
}

// A path the file gives relative to no folder is taken from the program folder, where config.ini lies: the
// folder the program happens to be started from is no setting.
QString besideProgram(const QString& path) {
    if (path.isEmpty() || !QDir::isRelativePath(path)) {
        return path;
    }
    return QDir::cleanPath(QDir(platform::fs::programFolder()).absoluteFilePath(path));
}

QString text(const PrivateProfile& ini, const char* section, const char* key, const QString& defaultValue = {}) {
    return ini.string(QString::fromLatin1(section), QString::fromLatin1(key), defaultValue, kTextBuffer);
}

int number(const PrivateProfile& ini, const char* section, const char* key, int defaultValue) {
    return ini.integer(QString::fromLatin1(section), QString::fromLatin1(key), defaultValue);
}

constexpr int kDefaultPrintScale = 200;
constexpr int kDefaultViewScale = 500;
// The print preview's smallest zoom: a limit below it would leave no zoom to print or show at.
constexpr int kLowestScale = 10;

int scale(const PrivateProfile& ini, const char* key, int defaultValue) {
    const int value = number(ini, "SCALE", key, defaultValue);
    return value < kLowestScale ? defaultValue : value;
}

// Keys whose value is read as text and then converted as a decimal number.
int textNumber(const PrivateProfile& ini, const char* section, const char* key, const char* defaultValue) {
    return platform::ini::leadingInteger(text(ini, section, key, QString::fromLatin1(defaultValue)));
}

platform::paint::ColorRef colour(const PrivateProfile& ini, const char* section, const char* key,
                                 const char* defaultValue) {
    return ParseIniColor(text(ini, section, key, QString::fromLatin1(defaultValue)));
}

}  // namespace

platform::paint::ColorRef ParseIniColor(const QString& value) {
    if (value == u"BTNDEFAULT") {
        return platform::paint::buttonFaceColor();
    }
    // Six hexadecimal digits and nothing else: the number reader would also take a sign, blanks or "0x".
    const auto isHexDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    if (value.size() != 6 || !std::all_of(value.begin(), value.end(), isHexDigit)) {
        return 0;
    }
    const uint hex = value.toUInt(nullptr, 16);
    return platform::paint::rgb((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF);
}

CConfig::CConfig() = default;

QString CConfig::iniPath() {
    return platform::fs::programFolder() + u"config.ini"_qs;
}

ConfigFileState CheckConfigFile() {
    const QString path = CConfig::iniPath();
    if (!QFileInfo(path).exists()) {
        return ConfigFileState::Missing;
    }
    // The archives' password lives only there: without it no archive of the data folder can be opened.
    const PrivateProfile ini(path);
    return ini.exists() && !text(ini, "ARCHIVE", "PASSWORD").isEmpty() ? ConfigFileState::Usable
                                                                       : ConfigFileState::Damaged;
}

QString ConfigFileMessage(ConfigFileState state) {
    const char16_t* text = state == ConfigFileState::Missing ? kConfigFileMissingMessage : kConfigFileDamagedMessage;
    return QString::fromUtf16(text).arg(QDir::toNativeSeparators(CConfig::iniPath()));
}

bool CConfig::Load() {
    using platform::fs::collapseDoubledSeparators;
    using platform::fs::fromStoredPath;
    const PrivateProfile ini(iniPath());
    const bool takeOut = runMode().takeOut;

    const QString dataFilePath = besideProgram(fromStoredPath(text(ini, "FILE_PATH", "DATA_FILE_PATH")));
    m_baseFolder.clear();
    if (!dataFilePath.isEmpty() && !takeOut) {
        m_baseFolder = dataFilePath;
    }

    m_localCopy = number(ini, "FILE_PATH", "NORMAL_FLG", 0) == 1;
    m_appDataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (m_appDataFolder.isEmpty()) {
        m_localCopy = false;
    }

    m_exVersionId = text(ini, "EXVERSION", "ID", standardVariantCode());
    m_versionFileUrl = text(ini, "UPDATE", "VERSION_URL", QString());
    const QString caFile = text(ini, "UPDATE", "CA_FILE", QString());
    m_updateCaFile =
        caFile.isEmpty() ? QString() : QFileInfo(QDir(platform::fs::programFolder()), caFile).absoluteFilePath();
    m_supportRecipient = text(ini, "SUPPORT", "RECIPIENT", QString());
    m_supportFax = text(ini, "SUPPORT", "FAX", QString());
    m_supportSampleMail = text(ini, "SUPPORT", "SAMPLE_MAIL", QString());
    m_reportFont1 = text(ini, "FONT", "REPORT1", QStringLiteral("ＭＳ 明朝"));
    m_reportFont2 = text(ini, "FONT", "REPORT2", QStringLiteral("ＭＳ ゴシック"));
    m_reportFont1Size = number(ini, "FONT", "REPORT1SIZE", 100);
    m_reportFont2Size = number(ini, "FONT", "REPORT2SIZE", 100);
    m_printScale = scale(ini, "PRINT", kDefaultPrintScale);
    m_viewScale = scale(ini, "VIEW", kDefaultViewScale);

    if (m_baseFolder.isEmpty()) {
        m_baseFolder = withoutTrailingSeparator(platform::fs::programFolder());
    }
    BuildDataPaths(m_baseFolder);

    m_readFolderMax = number(ini, "FILE_PATH", "READ_FOLDER_MAX_NUMBER", 5000);
    const QString adminRead =
        besideProgram(collapseDoubledSeparators(fromStoredPath(text(ini, "FILE_PATH", "ADMIN_READ_PATH"))));
    m_adminReadPath = !adminRead.isEmpty() && !takeOut ? adminRead : withoutTrailingSeparator(m_paths.dataFolder);

    m_lineBreakHead = text(ini, "K_FONT", "HEAD");
    m_lineBreakEnd = text(ini, "K_FONT", "END");
    m_verticalRotate = text(ini, "VERTICAL_FONT", "ROTATE");
    m_verticalPos = text(ini, "VERTICAL_FONT", "POS");
    m_verticalVert = text(ini, "VERTICAL_FONT", "VERT");
    for (size_t i = 0; i < kColorKeys.size(); ++i) {
        m_colors[i] = colour(ini, "COLOR", kColorKeys[i].key, kColorKeys[i].defaultValue);
    }
    m_generations = textNumber(ini, "AUTOBACKUP", "GENERATION", "000000");
    m_ssTextColor = text(ini, "SCHOOL_SUPPORT", "TEXTCLR", QStringLiteral("RGB(255,255,255)"));
    m_ssBackColor = text(ini, "SCHOOL_SUPPORT", "BACKCLR", QStringLiteral("RGB(0,0,139)"));
    m_ssFormatLoad = textNumber(ini, "REPORT", "SS_FORMAT_LOAD", "0");

    // Missing keys take the shipped values: the original zeros drew the character counts black on black.
    GridCountSettings& g = m_gridCount;
    g.cellColor = colour(ini, "GRID_TEMP", "COLOR_CELL_COUNT", "808080");
    g.cellFontSize = textNumber(ini, "GRID_TEMP", "COLOR_CELL_FONT_SIZE", "10");
    g.textColor = colour(ini, "GRID_TEMP", "COLOR_TEXT_COUNT", "000000");
    g.backColor = colour(ini, "GRID_TEMP", "COLOR_TEXT_BACK", "FFFFE0");
    g.lineColor = colour(ini, "GRID_TEMP", "COLOR_TEXT_LINE", "808080");
    g.margin = textNumber(ini, "GRID_TEMP", "COLOR_TEXT_MARGIN", "2");
    g.lineSize = textNumber(ini, "GRID_TEMP", "COLOR_TEXT_LINE_SIZE", "1");
    g.fontName = text(ini, "GRID_TEMP", "COLOR_TEXT_FONT_NAME", QStringLiteral("ＭＳ Ｐゴシック"));
    g.fontSize = textNumber(ini, "GRID_TEMP", "COLOR_TEXT_FONT_SIZE", "12");
    g.bold = textNumber(ini, "GRID_TEMP", "COLOR_TEXT_FONT_BOLD", "0");
    g.cellColorOver = colour(ini, "GRID_TEMP", "COLOR_CELL_COUNT_OVER", "FF0000");
    g.textColorOver = colour(ini, "GRID_TEMP", "COLOR_TEXT_COUNT_OVER", "FFFFFF");
    g.backColorOver = colour(ini, "GRID_TEMP", "COLOR_TEXT_BACK_OVER", "FF4040");
    g.lineColorOver = colour(ini, "GRID_TEMP", "COLOR_TEXT_LINE_OVER", "C00000");

    // The archives' password is installation data kept in config.ini, never in the program.
    m_archivePassword = text(ini, "ARCHIVE", "PASSWORD");
    return true;
}

void CConfig::BuildDataPaths(const QString& baseFolder) {
    const QString d = platform::fs::collapseDoubledSeparators(baseFolder + u'/' + platform::fs::kDataFolderName);
    m_paths.configArchive = d + u"/ConfigXML.zip"_qs;
    m_paths.masterDocument = d + u"/BaseXML.xml"_qs;
    m_paths.dataFolder = d + u'/';
    m_paths.classTemplateDocument = d + u"/ClassXMLTemp.xml"_qs;
    m_paths.classTemplateArchive = d + u"/ClassXMLTemp.zip"_qs;
    m_paths.formatFolder = d + u"/Format/"_qs;
    m_paths.outsideFolder = d + u"/Outside/"_qs;
    m_paths.outsideFolderRelative = QStringLiteral("./Outside/");
    m_paths.autoBackupFolder = d + u"/AutoBackUp/"_qs;
    m_paths.autoBackupFolderRelative = QStringLiteral("./AutoBackUp/");
    m_paths.backupFolder = d + u"/BackUp/"_qs;
    m_paths.interannualArchive = d + u"/interannual.zip"_qs;
}

bool CConfig::SaveBackupPaths() {
    PrivateProfile ini(iniPath());
    return ini.exists() && ini.writeString(u"SYSTEM"_qs, u"AUTOBKUPPATH"_qs, m_paths.autoBackupFolder) &&
           ini.writeString(u"SYSTEM"_qs, u"BKUPDATAPATH"_qs, m_paths.backupFolder);
}

namespace {

std::function<bool(const QString&)>& filePathWriteFault() {
    static std::function<bool(const QString&)> fault;
    return fault;
}

}  // namespace

void CConfig::SetFilePathWriteFault(std::function<bool(const QString& key)> fault) {
    filePathWriteFault() = std::move(fault);
}

bool CConfig::writeFilePathKey(const QString& key, const QString& value) {
    // Only a config.ini that is there is changed: a new one would lack the archives' password.
    const bool failed = filePathWriteFault() && filePathWriteFault()(key);
    PrivateProfile ini(iniPath());
    const bool written = !failed && ini.exists() && ini.writeString(u"FILE_PATH"_qs, key, value);
    GetConfig().Load();
    return written;
}

bool CConfig::WriteDataFilePath(const QString& path) {
    return writeFilePathKey(u"DATA_FILE_PATH"_qs, path);
}

bool CConfig::WriteNormalFlag(bool on) {
    return writeFilePathKey(u"NORMAL_FLG"_qs, on ? u"1"_qs : u"0"_qs);
}

bool CConfig::WriteAdminReadPath(const QString& path) {
    return writeFilePathKey(u"ADMIN_READ_PATH"_qs, path);
}

bool CConfig::isAdminHidden(int id) {
    return kAdminHidden.contains(id);
}

bool CConfig::isSpecialTeacherHidden(int id) {
    return kSpecialHidden.contains(id);
}

bool CConfig::needsSubjects(int id) {
    return kNeedsSubjects.contains(id);
}

CConfig& GetConfig() {
    static CConfig config;
    static bool loaded = false;
    if (!loaded) {
        config.Load();
        loaded = true;
    }
    return config;
}

}  // namespace common
