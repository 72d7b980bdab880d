#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace app {

// The folder and file choosers of the screens. They start in the given folder, or in the user's documents folder
// when none is given; nullopt when the user cancelled.
std::optional<QString> BrowseForFolder(QWidget* owner, const QString& initialFolder, const QString& title);
std::optional<QString> ShowFileDialog(const QString& fileName, const QString& filter, const QString& initialFolder,
                                      QWidget* parent, const QString& title, bool open);
// ShowFileDialog for zip archives; a current path naming a readable file gives the start folder and name.
std::optional<QString> ShowZipFileDialog(QWidget* parent, const QString& title, bool open, const QString& currentPath,
                                         const QString& initialFolder, const QString& fileName);

inline constexpr char16_t kZipFileFilter[] = u"ZIP圧縮書庫 (*.zip)";

// The user's documents folder, where the choosers start by default.
QString DocumentsFolder();

}  // namespace app
