/*
 * Keeps an ini file in memory as a list of lines, so that a write changes or adds single lines and
 * carries comments, blank lines and their order along. The constructor reads and decodes the file
 * once and notes its encoding and line break, which save() uses again. Lookups go through
 * locate(), which yields line indexes for string(), integer() and writeString() to work from.
 * Nothing is read again later: a change made to the file by another program after construction is
 * not seen, and the next write replaces it.
 */
#include "platform/ini/PrivateProfile.h"

#include "platform/fs/AtomicFile.h"
#include "platform/text/Cp932.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

namespace platform::ini {

namespace {

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The name of a section header line "[name]", or a null string when the line is no header.
QString sectionName(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'[')) {
        return {};
    }
    // Text after the bracket is ignored: "[Main] x" has close at 5, and mid(1, 4) gives "Main".
    // "[Main" without its bracket is an ordinary line and does not end the section before it.
    const auto close = t.indexOf(u']');
    if (close < 0) {
        return {};
    }
    return t.mid(1, close - 1).trimmed();
}

bool isComment(const QString& line) {
    return line.trimmed().startsWith(u';');
}

// Key and value of a "key=value" line; false for lines without '='.
bool splitKeyLine(const QString& line, QString* key, QString* value) {
    // The first '=' splits the line: "a=b=c" has the key "a" and the value "b=c". A line such as
    // "; a=1" is refused, so writeString() cannot overwrite a comment.
    const auto eq = line.indexOf(u'=');
    if (eq < 0 || isComment(line)) {
        return false;
    }
    *key = line.left(eq).trimmed();
    if (value) {
        *value = line.mid(eq + 1).trimmed();
    }
    return true;
}

QString unquote(const QString& value) {
    // A lone quote character is first and last at once; the size test keeps it as the value.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first) {
            return value.mid(1, value.size() - 2);
        }
    }
    return value;
}

// A line break or NUL in a name or value would end its line early: what follows would become a line, or a section,
// of its own.
bool breaksLine(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(u'\0'));
}

QString cut(const QString& text, int bufferLength) {
    // A bufferLength of 4 cuts "hello" to "hel"; 1 or less gives an empty string.
    const int room = std::max(0, bufferLength - 1);
    return text.size() > room ? text.left(room) : text;
}

}  // namespace

int leadingInteger(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Large numbers wrap to 32 bits instead of being clamped: "4294967295" gives -1 and
    // "4294967298" gives 2. Unsigned arithmetic keeps the overflow defined, for the digits and for
    // the negation below.
    quint64 value = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10 + static_cast<quint64>(text[i].unicode() - u'0');
        ++i;
    }
    const auto wrapped = static_cast<quint32>(value);
    return static_cast<int>(negative ? 0u - wrapped : wrapped);
}

PrivateProfile::PrivateProfile(QString path) : m_path(std::move(path)) {
    // Only a plain file of an ini's size is read: a device or pipe in its place would never end, and a file of
    // gigabytes is no settings file.
    const QFileInfo info(m_path);
    // A path where nothing exists passes this test with m_refused still false, so that
    // writeString() can create the file.
    if (info.exists() && (!info.isFile() || info.size() > kMaxFileBytes)) {
        m_refused = true;
        return;
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    // The file may have grown since its size was checked; asking for one byte past the limit shows
    // that without reading all of it.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) {
        m_refused = true;
        return;
    }
    m_exists = true;
    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
        m_encoding = Encoding::Utf16Le;
        QStringDecoder decoder(QStringConverter::Utf16LE);
        text = decoder.decode(bytes.mid(2));
    } else {
        bool cp932 = false;
        text = text::decodeUtf8OrCp932(bytes, &cp932).value_or(QString());
        m_encoding = cp932 ? Encoding::Cp932 : Encoding::Utf8;
    }
    // A single CRLF makes the next save use CRLF throughout; a text without any line break keeps
    // the CRLF default.
    if (!text.contains(u"\r\n") && text.contains(u'\n')) {
        m_newline = QStringLiteral("\n");
    }
    text.replace(u"\r\n"_qs, u"\n"_qs);
    m_lines = text.split(u'\n');
    // A final line break leaves an empty last element, which would grow into one more blank line
    // at each write, since save() ends the text with a break itself.
    if (!m_lines.isEmpty() && m_lines.back().isEmpty()) {
        m_lines.removeLast();
    }
}

// For the lines "[A]", "x=1", "" and "[B]", a search for y in A gives sectionLine 0,
// lastContentLine 1 and keyLine -1. writeString() then inserts at 2, ahead of the blank line
// between the sections. The scan goes on past a found key up to the next header.
PrivateProfile::Location PrivateProfile::locate(const QString& section, const QString& key) const {
    Location loc;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString name = sectionName(m_lines[i]);
        if (loc.sectionLine < 0) {
            if (!name.isNull() && sameName(name, section.trimmed())) {
                loc.sectionLine = i;
                loc.lastContentLine = i;
            }
            continue;
        }
        if (!name.isNull()) {
            break;  // only the first matching section counts
        }
        if (!m_lines[i].trimmed().isEmpty()) {
            loc.lastContentLine = i;
        }
        QString k;
        if (loc.keyLine < 0 && splitKeyLine(m_lines[i], &k, nullptr) && sameName(k, key.trimmed())) {
            loc.keyLine = i;
        }
    }
    return loc;
}

QString PrivateProfile::string(const QString& section, const QString& key, const QString& defaultValue,
                               int bufferLength) const {
    const Location loc = locate(section, key);
    if (loc.keyLine < 0) {
        return cut(defaultValue.trimmed(), bufferLength);
    }
    QString k;
    QString value;
    splitKeyLine(m_lines[loc.keyLine], &k, &value);
    return cut(unquote(value), bufferLength);
}

int PrivateProfile::integer(const QString& section, const QString& key, int defaultValue) const {
    const Location loc = locate(section, key);
    if (loc.keyLine < 0) {
        return defaultValue;
    }
    // Quotes are gone by here: a quoted 7 reads as 7, and an empty pair of quotes gives the
    // default.
    const QString value = string(section, key);
    return value.isEmpty() ? defaultValue : leadingInteger(value);
}

bool PrivateProfile::contains(const QString& section, const QString& key) const {
    return locate(section, key).keyLine >= 0;
}

QStringList PrivateProfile::sections() const {
    QStringList names;
    QSet<QString> seen;
    for (const QString& line : m_lines) {
        const QString name = sectionName(line);
        if (!name.isNull() && !seen.contains(name.toCaseFolded())) {
            seen.insert(name.toCaseFolded());
            names << name;
        }
    }
    return names;
}

bool PrivateProfile::writeString(const QString& section, const QString& key, const QString& value) {
    // A file that was not read is not replaced by one of a single key.
    if (m_refused || breaksLine(section) || breaksLine(key) || breaksLine(value)) {
        return false;
    }
    // If the save fails, the old lines come back, so that later reads from this object do not show
    // a value the file lacks.
    const QStringList before = m_lines;
    const Location loc = locate(section, key);
    const QString line = key.trimmed() + u'=' + value;
    if (loc.keyLine >= 0) {
        // The key keeps the spelling it has in the file: writing NAME over "Name = 1" gives a line
        // that starts with "Name=".
        QString oldKey;
        splitKeyLine(m_lines[loc.keyLine], &oldKey, nullptr);
        m_lines[loc.keyLine] = oldKey + u'=' + value;
    } else if (loc.sectionLine >= 0) {
        m_lines.insert(loc.lastContentLine + 1, line);
    } else {
        m_lines.append(u'[' + section.trimmed() + u']');
        m_lines.append(line);
    }
    if (!save()) {
        m_lines = before;
        return false;
    }
    m_exists = true;
    return true;
}

bool PrivateProfile::save() const {
    const QString text = m_lines.join(m_newline) + m_newline;
    QByteArray bytes;
    switch (m_encoding) {
        case Encoding::Utf16Le: {
            // The constructor cut the byte order mark off; without it the next read would not
            // recognise UTF-16.
            QStringEncoder encoder(QStringConverter::Utf16LE);
            bytes = QByteArray("\xFF\xFE", 2) + QByteArray(encoder.encode(text));
            break;
        }
        case Encoding::Cp932:
            // A value CP932 cannot hold turns the whole file into UTF-8 rather than losing characters.
            bytes = text::toCp932(text).value_or(text.toUtf8());
            break;
        case Encoding::Utf8:
            bytes = text.toUtf8();
            break;
    }
    // The writer keeps the reader's bound: a file past it would be refused, every key lost, at the next read.
    return bytes.size() <= kMaxFileBytes && fs::writeFileAtomically(m_path, bytes);
}

// Each call of these helpers reads and parses the whole file; for several keys, one PrivateProfile
// does that once.
QString readProfileString(const QString& path, const QString& section, const QString& key, const QString& defaultValue,
                          int bufferLength) {
    return PrivateProfile(path).string(section, key, defaultValue, bufferLength);
}

int readProfileInt(const QString& path, const QString& section, const QString& key, int defaultValue) {
    return PrivateProfile(path).integer(section, key, defaultValue);
}

bool writeProfileString(const QString& path, const QString& section, const QString& key, const QString& value) {
    return PrivateProfile(path).writeString(section, key, value);
}

}  // namespace platform::ini
