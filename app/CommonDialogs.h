#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace app {

// The folder and file choosers of the screens. They start in the given folder, or in the user's documents folder
// when none is given; nullopt when the user cancelled. Every export, settings file and backup is named here, so a
// file chosen to save to:
// - gets the extension its filter offers when typed without it ("名簿": "名簿.csv"), and is checked as completed;
// - is typed with a name SaveNameIsUsable takes, or told and asked again ("1年/2組" makes no folder "1年");
// - that is an archive of the data folder is refused with kDataFolderArchiveMessage and asked again in its folder;
// - that is already there is asked about once, in kOverwriteQuestion's words (no: nullopt).
std::optional<QString> BrowseForFolder(QWidget* owner, const QString& initialFolder, const QString& title);
std::optional<QString> ShowFileDialog(const QString& fileName, const QString& filter, const QString& initialFolder,
                                      QWidget* parent, const QString& title, bool open);
// ShowFileDialog to save, for a caller that completes the chosen name (its own extensions) and so asks about
// overwriting the completed file itself, with MayOverwrite.
std::optional<QString> ShowSaveDialogForCompletedName(const QString& fileName, const QString& filter,
                                                      const QString& initialFolder, QWidget* parent,
                                                      const QString& title);
// True for a file name without any of common::kForbiddenFileNameCharacters; otherwise false after telling the user.
bool SaveNameIsUsable(const QString& name);
// True when no file is at the path or the user agrees to write over it (asked once, kOverwriteQuestion).
bool MayOverwrite(const QString& path);
// True, after telling the user, when a file saved to the path would take the place of an archive of the data folder
// (common::IsDataFolderArchive): the save chooser asks it, and so does a save to a path the user typed.
bool RefuseDataFolderArchive(QWidget* parent, const QString& path);
// ShowFileDialog for zip archives; a current path naming a readable file gives the start folder and name.
std::optional<QString> ShowZipFileDialog(QWidget* parent, const QString& title, bool open, const QString& currentPath,
                                         const QString& initialFolder, const QString& fileName);

inline constexpr char16_t kDataFolderArchiveMessage[] =
    u"このファイルはデータフォルダのクラスデータです。上書きすると失われるため，保存できません。\n"
    u"別の名前を指定してください。";
inline constexpr char16_t kForbiddenNameMessage[] = u"ファイル名として使用できない文字を使用しています。";
inline constexpr char16_t kOverwriteQuestion[] = u"%1 は既に存在します。\n上書きしますか？";
inline constexpr char16_t kZipFileFilter[] = u"ZIP圧縮書庫(*.zip)";
// Every chooser of an .xls workbook, to open or to save.
inline constexpr char16_t kXlsFileFilter[] = u"Microsoft Office Excelブック(*.xls)";

// The user's documents folder, where the choosers start by default.
QString DocumentsFolder();

}  // namespace app
