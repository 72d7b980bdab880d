#pragma once

#include <QString>

#include <optional>

namespace common {

// Names of the shared archives and master documents, built on the settings' data-folder table.
QString GetConfigArchivePath();
QString GetBaseArchivePath();
QString GetFormatTemplateArchivePath();
QString GetClassTemplateArchivePath();
QString GetInterannualArchivePath();

// The per-grade master documents; nullopt for a grade outside 1 to 6.
std::optional<QString> GetUnitMasterFileName(int grade);
std::optional<QString> GetUnitPointMasterFileName(int grade);
std::optional<QString> GetUnitSentenceMasterFileName(int grade);

}  // namespace common
