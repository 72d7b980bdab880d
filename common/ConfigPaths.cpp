/*
 * Resolves the places of the shared archives through the settings that GetConfig() holds, and
 * makes the names of the per-grade master documents from a grade number. The per-grade functions
 * return a bare file name, which the caller has to join to a folder.
 */
#include "common/ConfigPaths.h"

#include "common/CConfig.h"

namespace common {

namespace {

// Grade 3 with "BaseXML_tangen_%1.xml" gives "BaseXML_tangen_3.xml".
std::optional<QString> perGrade(const char* format, int grade) {
    if (grade < 1 || grade > 6) {
        return std::nullopt;
    }
    return QString::fromLatin1(format).arg(grade);
}

}  // namespace

QString GetConfigArchivePath() {
    return GetConfig().dataPaths().configArchive;
}

QString GetBaseArchivePath() {
    // dataFolder already ends with its separator, so the name follows directly.
    return GetConfig().dataPaths().dataFolder + u"BaseXML.zip"_qs;
}

QString GetFormatTemplateArchivePath() {
    return GetConfig().dataPaths().formatFolder + u"format_Temp.zip"_qs;
}

QString GetClassTemplateArchivePath() {
    return GetConfig().dataPaths().classTemplateArchive;
}

QString GetInterannualArchivePath() {
    return GetConfig().dataPaths().interannualArchive;
}

std::optional<QString> GetUnitMasterFileName(int grade) {
    return perGrade("BaseXML_tangen_%1.xml", grade);
}

std::optional<QString> GetUnitPointMasterFileName(int grade) {
    return perGrade("BaseXML_tangenkanten_%1.xml", grade);
}

std::optional<QString> GetUnitSentenceMasterFileName(int grade) {
    return perGrade("BaseXML_tangensyoken_%1.xml", grade);
}

}  // namespace common
