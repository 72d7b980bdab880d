#pragma once

#include <QString>

namespace settings {

// A class settings file: a copy of a class archive that other classes of the grade can take their term division,
// tests, units, viewpoints, criteria and evaluation items from. It holds no pupils, scores, evaluations or
// sentences, and no password or secret answer (DB code 12).

enum class SettingsFileWrite {
    Written,
    CopyFailed,  // the class archive could not be copied to the file
    NotSaved,    // the copy could not be emptied and saved (the save routine has said why); it is gone again
};

// Writes the settings file of the class archive to the path, replacing a file there.
SettingsFileWrite WriteClassSettingsFile(const QString& classArchive, const QString& path);

inline constexpr int kSettingsFileDbCode = 12;

}  // namespace settings
