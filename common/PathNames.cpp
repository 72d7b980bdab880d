/*
 * Cuts names and paths at their last dot or slash and tests their characters, while FileExists
 * looks on the disk. HasZipExtension and GetExtensionText share extensionPart, so a short name
 * without a dot comes back as its own extension.
 */
#include "common/PathNames.h"

#include "platform/fs/StoredPath.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace common {

namespace {

// The text from the last dot, searched from the second character on; the whole path without such a dot.
QString extensionPart(const QString& path) {
    // Folder names are searched too: "/a.b/c" gives ".b/c".
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot >= 1 ? path.mid(dot) : path;
}

}  // namespace

bool HasZipExtension(const QString& path) {
    const QString extension = extensionPart(path);
    return extension.size() <= kMaxExtensionLength && (extension == u".zip" || extension == u".ZIP");
}

bool FileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

std::optional<QString> GetExtensionText(const QString& path) {
    const QString extension = extensionPart(path);
    if (extension.size() > kMaxExtensionLength) {
        return std::nullopt;
    }
    return extension;
}

std::optional<QString> GetLastPathComponent(const QString& path) {
    // Only "/" separates here; a path written with "\" alone is treated as one component.
    const qsizetype separator = path.lastIndexOf(u'/');
    const QString last = separator >= 0 ? path.mid(separator) : path;
    if (last.size() > kMaxPathComponentLength) {
        return std::nullopt;
    }
    return last;
}

int FindNonGraphicAscii(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x21 || c > 0x7E) {
            // Counting from 1 leaves 0 free for "none found": "ab c" gives 3 for its space.
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

bool IsValidFileName(const QString& name) {
    static const QString forbidden = QString::fromUtf16(kForbiddenFileNameCharacters) + u'%';
    // An empty name passes, so a caller that needs one must test for that itself.
    return std::none_of(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c); });
}

bool HasControlCharacter(const QString& path) {
    return std::any_of(path.begin(), path.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool IsAbsoluteFolderPath(const QString& folder) {
    return QDir::isAbsolutePath(platform::fs::fromStoredPath(folder));
}

}  // namespace common
