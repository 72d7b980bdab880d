/*
 * Reads the archives and settings files under a folder into a map keyed by relative path, so that
 * two readings of the same folder can be compared. Both public readers go through one private
 * read; stamps leaves the contents out, which is enough for changed but not for gained. To
 * compare, take one reading before an action and one after, and call the later one with the
 * earlier as its argument.
 */
#include "tests/screens/StoreTexts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace tests {

namespace {

// The values of a settings file: what stands after the first '=' of each line.
QStringList settingValues(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    // Without a byte order mark that tells the encoding, the bytes are taken as UTF-8.
    QStringDecoder decode(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    QStringList values;
    for (const QString& line : QString(decode(bytes)).split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        // A line without '=' or with nothing before it gives no value. From "a=b=c" the value is
        // "b=c"; trimming also drops the '\r' of a CRLF line.
        if (equals > 0) {
            values << line.mid(equals + 1).trimmed();
        }
    }
    return values;
}

}  // namespace

StoreTexts StoreTexts::stamps(const QString& folder, const QStringList& apart) {
    return read(folder, apart, false);
}

StoreTexts StoreTexts::read(const QString& folder, const QStringList& apart) {
    return read(folder, apart, true);
}

StoreTexts StoreTexts::read(const QString& folder, const QStringList& apart, bool contents) {
    StoreTexts texts;
    {
        QDirIterator it(folder, {u"*.zip"_qs, u"*.ZIP"_qs, u"*.ini"_qs, u"*.INI"_qs}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            const QString name = QDir(folder).relativeFilePath(path);
            // The slash keeps the match to whole folder names: "old" leaves out "old/x.ini" but
            // not "older/x.ini".
            if (std::any_of(apart.begin(), apart.end(), [&](const QString& a) { return name.startsWith(a + u'/'); })) {
                continue;
            }
            File file;
            file.written = info.lastModified();
            file.size = info.size();
            file.isArchive = path.endsWith(u".zip"_qs, Qt::CaseInsensitive);
            // For stamps, archive and values stay empty; only time, size and kind are filled.
            if (!contents) {
            } else if (file.isArchive) {
                file.archive = ArchiveTexts::read(path);
            } else {
                file.values = settingValues(path);
            }
            texts.m_files.emplace(name, std::move(file));
        }
    }
    return texts;
}

QStringList StoreTexts::gained(const StoreTexts& before, const QString& value) const {
    QStringList files;
    for (const auto& [name, file] : m_files) {
        const auto then = before.m_files.find(name);
        const bool had = then != before.m_files.end();
        // In a file that was there before, a settings value counts only if no line held it then,
        // whatever its key. In a new file, holding it is enough.
        const bool holds = file.isArchive
                               ? (had ? file.archive.gained(then->second.archive, value) : file.archive.holds(value))
                               : file.values.contains(value) && !(had && then->second.values.contains(value));
        if (holds) {
            files << name;
        }
    }
    return files;
}

QStringList StoreTexts::changed(const StoreTexts& before) const {
    QStringList files;
    for (const auto& [name, file] : m_files) {
        const auto then = before.m_files.find(name);
        if (then == before.m_files.end() || then->second.size != file.size || then->second.written != file.written) {
            files << name;
        }
    }
    // Files gone since are missing from m_files, so the first loop can't meet them; they follow
    // the others, marked in their name.
    for (const auto& [name, file] : before.m_files) {
        if (!m_files.contains(name)) {
            files << name + u" (消えた)"_qs;
        }
    }
    return files;
}

}  // namespace tests
