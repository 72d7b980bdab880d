/*
 * Produces broken class archives on request, so that tests can check how a class list copes with
 * them. One function picks the recipe by kind of damage and reports success only when every step
 * of it worked. Some recipes write plain bytes, while others run the zip tool or the program's own
 * archiver in the scratch folder.
 */
#include "tests/accounts/DamagedArchives.h"

#include "common/CConfig.h"
#include "platform/archive/ArchiveCommands.h"
#include "tests/support/ZipTool.h"

#include <QDir>
#include <QFile>

namespace tests {

namespace {

const QString kClassList = u"mini_class.xml"_qs;

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives an empty array, which the Truncated case treats as a failure.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

QString damageName(Damage damage) {
    switch (damage) {
        case Damage::Garbage:
            return u"garbage"_qs;
        case Damage::Truncated:
            return u"truncated"_qs;
        case Damage::Empty:
            return u"empty"_qs;
        case Damage::Foreign:
            return u"foreign"_qs;
        case Damage::OtherPassword:
            return u"other-password"_qs;
    }
    return {};
}

bool WriteDamagedArchive(Damage damage, const QString& goodArchive, const QString& target, const QString& scratch) {
    QDir().mkpath(scratch);
    switch (damage) {
        case Damage::Garbage:
            return writeBytes(target, "this is no archive, only a few words");
        case Damage::Truncated: {
            const QByteArray whole = bytesOf(goodArchive);
            // The size is halved as an integer, so 1001 bytes leave the first 500.
            return !whole.isEmpty() && writeBytes(target, whole.left(whole.size() / 2));
        }
        case Damage::Empty:
            return writeBytes(target, {});
        case Damage::Foreign:
            // The tool runs inside the scratch folder, so the note can be named without a path.
            return writeBytes(QDir(scratch).filePath(u"notes.txt"_qs), "a note of another program") &&
                   runZipTool({u"a"_qs, u"-tzip"_qs, target, u"notes.txt"_qs}, scratch).exitCode == 0;
        case Damage::OtherPassword: {
            const QString password = common::GetConfig().archivePassword();
            // The class list is taken out with the right password, then put into the copy with the
            // other one, so the good archive keeps its own. QFile::copy does not overwrite, so the
            // target must not exist yet.
            return platform::archive::RunArchiver(kClassList, false, goodArchive, scratch, std::nullopt, password) &&
                   QFile::copy(goodArchive, target) &&
                   platform::archive::RunArchiver(kClassList, true, target, scratch, std::nullopt,
                                                  password + u"-another"_qs);
        }
    }
    return false;
}

}  // namespace tests
