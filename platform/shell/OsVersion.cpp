/*
 * Builds a one-line description of the system from an os-release file and uname(). The file's text
 * is parsed into a table of keys, from which a display name is picked, and the kernel's name and
 * release follow when uname() succeeds.
 */
#include "platform/shell/OsVersion.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <sys/utsname.h>

namespace platform::shell {

namespace {

constexpr char kOsRelease[] = "/etc/os-release";
constexpr char kOsReleaseFallback[] = "/usr/lib/os-release";

QString unquoted(QString value) {
    value = value.trimmed();
    // The length test keeps a lone quote from counting as both ends of a pair.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front()) {
        value = value.mid(1, value.size() - 2);
    }
    return value.replace(u"\\\""_qs, u"\""_qs);
}

QString readFile(const char* path) {
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

QString DistributionName(const QString& osRelease) {
    QHash<QString, QString> values;
    for (const QString& line : osRelease.split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        // A line with nothing before its "=" is skipped; a repeated key keeps its last value.
        if (equals > 0 && !line.startsWith(u'#')) {
            values.insert(line.left(equals).trimmed(), unquoted(line.mid(equals + 1)));
        }
    }
    if (const QString pretty = values.value(u"PRETTY_NAME"_qs); !pretty.isEmpty()) {
        return pretty;
    }
    // Trimming removes the joining space when either part is missing.
    return (values.value(u"NAME"_qs) + u' ' + values.value(u"VERSION"_qs)).trimmed();
}

QString OsVersionText() {
    QString release = readFile(kOsRelease);
    // An unreadable file and an empty one both lead here.
    if (release.isEmpty()) {
        release = readFile(kOsReleaseFallback);
    }
    QString distribution = DistributionName(release);
    if (distribution.isEmpty()) {
        distribution = u"unknown"_qs;
    }
    utsname names{};
    if (uname(&names) != 0) {
        return distribution;
    }
    return distribution + u" - "_qs + QString::fromLocal8Bit(names.sysname) + u' ' +
           QString::fromLocal8Bit(names.release);
}

}  // namespace platform::shell
