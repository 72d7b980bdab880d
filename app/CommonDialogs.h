#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace app {

// The folder and file choosers of the screens. They start in the given folder, or in the user's documents folder
// when none is given; nullopt when the user cancelled. A file chosen to save to that is an archive of the data folder
// is refused with kDataFolderArchiveMessage and the chooser comes up again in its folder: every export, settings
// file and backup is named here.
std::optional<QString> BrowseForFolder(QWidget* owner, const QString& initialFolder, const QString& title);
std::optional<QString> ShowFileDialog(const QString& fileName, const QString& filter, const QString& initialFolder,
                                      QWidget* parent, const QString& title, bool open);
// ShowFileDialog to save, for a caller that holds the name the user types to its own rule (false keeps the dialog
// open; the rule has said why) and asks itself before writing over a file, in its own words and once.
std::optional<QString> ShowCheckedSaveDialog(const QString& fileName, const QString& filter,
                                             const QString& initialFolder, QWidget* parent, const QString& title,
                                             std::function<bool(const QString& typedName)> nameCheck);
// True, after telling the user, when a file saved to the path would take the place of an archive of the data folder
// (common::IsDataFolderArchive): the save chooser asks it, and so does a save to a path the user typed.
bool RefuseDataFolderArchive(QWidget* parent, const QString& path);
// ShowFileDialog for zip archives; a current path naming a readable file gives the start folder and name.
std::optional<QString> ShowZipFileDialog(QWidget* parent, const QString& title, bool open, const QString& currentPath,
                                         const QString& initialFolder, const QString& fileName);

inline constexpr char16_t kDataFolderArchiveMessage[] =
    u"このファイルはデータフォルダのクラスデータです。上書きすると失われるため，保存できません。\n"
    u"別の名前を指定してください。";
inline constexpr char16_t kZipFileFilter[] = u"ZIP圧縮書庫(*.zip)";
// Every chooser of an .xls workbook, to open or to save.
inline constexpr char16_t kXlsFileFilter[] = u"Microsoft Office Excelブック(*.xls)";

// The user's documents folder, where the choosers start by default.
QString DocumentsFolder();

}  // namespace app
