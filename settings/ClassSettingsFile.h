#pragma once

#include <QString>

namespace settings {

// A class settings file: an archive (DB code 12) that other classes of the grade can take their term division,
// tests, units, viewpoints, criteria and evaluation items from. What it carries is listed in
// SettingsFileContents.h: no pupils, scores, evaluations or sentences, and no password or secret answer.

enum class SettingsFileWrite {
    Written,
    CopyFailed,  // the class archive could not be read, or the file could not be put at the path
    NotSaved,    // the file could not be built and saved (the save routine has said why); the path is as it was
};

// Writes the settings file of the class archive to the path, replacing a file there only when it is complete.
SettingsFileWrite WriteClassSettingsFile(const QString& classArchive, const QString& path);

inline constexpr int kSettingsFileDbCode = 12;

}  // namespace settings
