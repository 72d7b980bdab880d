#pragma once

#include <QString>

#include <optional>

namespace common {

// Checks of names and paths that need no window: the text of a name, its extension, and whether a file is there.

// True only when the text from the path's last dot is exactly ".zip" or ".ZIP".
bool HasZipExtension(const QString& path);
// True when the path names an existing file (not a folder).
bool FileExists(const QString& path);
// The text from the path's last dot (the whole path when it has no dot after its first character); nullopt when it
// is longer than five characters.
std::optional<QString> GetExtensionText(const QString& path);
// The last component of a path with the separator before it ("/b.zip"); the whole path when it has no separator;
// nullopt when that is longer than 260 characters.
std::optional<QString> GetLastPathComponent(const QString& path);
// The 1-based position of the first character that is not printable ASCII other than space; 0 when there is none.
int FindNonGraphicAscii(const QString& text);
// The characters no file name may hold.
inline constexpr char16_t kForbiddenFileNameCharacters[] = u"\\/:*?\"<>|";

// True when a name holds none of kForbiddenFileNameCharacters nor "%" (file and class names).
bool IsValidFileName(const QString& name);
// True when a path holds a control character (a line break, a tab, NUL …). A folder name may hold one, but such a
// folder is refused: written into a settings file, it would break its line.
bool HasControlCharacter(const QString& path);

// True when a folder names one place wherever the program is started: an absolute path, local ("/srv/school") or
// on the network ("//server/share"), with "/" or "\" as its separators. The system folder must be one: a relative one
// would be made below whatever folder the program was started from.
bool IsAbsoluteFolderPath(const QString& folder);

inline constexpr int kMaxExtensionLength = 5;
inline constexpr int kMaxPathComponentLength = 260;

}  // namespace common
