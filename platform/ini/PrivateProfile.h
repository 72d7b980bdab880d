#pragma once

#include <QString>
#include <QStringList>

namespace platform::ini {

// An ini file read and written with the rules the program's ini files were made under: section and key names
// compare case-insensitively, the first matching section is the only one searched and its first matching key
// wins, values are trimmed and lose one pair of enclosing quotes, a missing key gives the default.
// Read as UTF-8 (BOM dropped), UTF-16LE with a BOM, or CP932 when the bytes are not valid UTF-8.
class PrivateProfile {
public:
    enum class Encoding { Utf8, Cp932, Utf16Le };

    static constexpr int kDefaultBufferLength = 1024;
    // Larger files, and anything that is no plain file, are not read: they count as not there, and are not written.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

    explicit PrivateProfile(QString path);

    const QString& path() const { return m_path; }
    bool exists() const { return m_exists; }
    Encoding encoding() const { return m_encoding; }

    // At most bufferLength - 1 characters, as the fixed buffers of the callers hold.
    QString string(const QString& section, const QString& key, const QString& defaultValue = {},
                   int bufferLength = kDefaultBufferLength) const;
    // The leading decimal digits of the value (an optional sign first); 0 when it starts otherwise,
    // the default when the key is missing or empty.
    int integer(const QString& section, const QString& key, int defaultValue) const;
    bool contains(const QString& section, const QString& key) const;
    // The names of the file's sections in their order, each as its first header writes it.
    QStringList sections() const;

    // Sets one key, keeping every other line; the file is replaced atomically. False (and the file as it was)
    // when it cannot be written, was not read (see kMaxFileBytes), would grow past kMaxFileBytes, or when the
    // section, key or value holds a CR, LF or NUL.
    [[nodiscard]] bool writeString(const QString& section, const QString& key, const QString& value);

private:
    struct Location {
        int sectionLine = -1;      // line of the first matching section header
        int keyLine = -1;          // line of the first matching key in it
        int lastContentLine = -1;  // last non-blank line of that section
    };

    Location locate(const QString& section, const QString& key) const;
    bool save() const;

    QString m_path;
    QStringList m_lines;
    QString m_newline = QStringLiteral("\r\n");
    Encoding m_encoding = Encoding::Utf8;
    bool m_exists = false;
    bool m_refused = false;
};

// The leading decimal number of a text as the ini readers convert it: optional blanks and sign, then digits.
// A text that does not start with digits gives 0.
int leadingInteger(const QString& text);

// One-shot helpers: read or write a single key of a file.
QString readProfileString(const QString& path, const QString& section, const QString& key,
                          const QString& defaultValue = {}, int bufferLength = PrivateProfile::kDefaultBufferLength);
int readProfileInt(const QString& path, const QString& section, const QString& key, int defaultValue);
bool writeProfileString(const QString& path, const QString& section, const QString& key, const QString& value);

}  // namespace platform::ini
