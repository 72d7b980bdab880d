#include "support/FormatArchives.h"

#include "classdata/ClassArchiveQueries.h"
#include "platform/fs/AtomicFile.h"
#include "store/ArchiveBounds.h"
#include "store/MyXmlRWApp.h"
#include "store/WholeArchive.h"
#include "store/XmlTableCursor.h"
#include "support/BaseReportXml.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace support {

namespace {

namespace brx = basereportxml;

constexpr int kFirstFormatNumber = 1;
constexpr int kLastFormatNumber = 9999;

QString formatFileName(int number) {
    return u"format_%1.zip"_qs.arg(number, 4, 10, QLatin1Char('0'));
}

// The name of the first sheet row, empty when there is none; nullopt when the document cannot be read.
std::optional<QString> firstFormatName(const QString& archive) {
    std::optional<QString> name;
    if (store::MyXmlRWApp::LoadXML(archive, brx::kDocument)) {
        store::XmlTableCursor cursor;
        cursor.Open(archive, brx::kDocument);
        name = cursor.Select(brx::kSheetTable) && cursor.HasRow() ? cursor.GetString(brx::kFormatNameField) : QString();
        cursor.Close();
    }
    store::MyXmlRWApp::ReleaseXML(archive, brx::kDocument);
    return name;
}

}  // namespace

std::vector<FormatEntry> ListFormats(const QString& folder) {
    std::vector<FormatEntry> formats;
    const QStringList files = QDir(folder).entryList({u"format_*.zip"_qs}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString archive = folder + file;
        if (file == kFormatTemplateName || classdata::ReadDbCode(archive) != kFormatDbCode) {
            continue;
        }
        const std::optional<QString> name = firstFormatName(archive);
        if (name) {
            formats.push_back({name->isEmpty() ? file : *name, file});
        }
    }
    return formats;
}

QString FreeFormatPath(const QString& folder) {
    for (int number = kFirstFormatNumber; number <= kLastFormatNumber; ++number) {
        const QString path = folder + formatFileName(number);
        if (!QFileInfo::exists(path)) {
            return path;
        }
    }
    return {};
}

std::optional<QString> CreateFormatArchive(const QString& folder) {
    const QString source = folder + kFormatTemplateName;
    const QString target = FreeFormatPath(folder);
    if (target.isEmpty() || !QFileInfo(source).isFile() || !QFile::copy(source, target)) {
        return std::nullopt;
    }
    return target;
}

namespace {

// An earlier version staged an import as "new_format_XXXXXX.zip" and held no lock on it: an import takes seconds, so
// one an hour old was left by an import that was cut short.
constexpr int kStagedLeftoverSeconds = 3600;

void removeEarlierStagedLeftovers(const QString& folder) {
    const QDateTime before = QDateTime::currentDateTime().addSecs(-kStagedLeftoverSeconds);
    for (const QFileInfo& staged : QDir(folder).entryInfoList({u"new_format_*.zip"_qs}, QDir::Files)) {
        if (staged.lastModified() < before) {
            QFile::remove(staged.filePath());
        }
    }
}

// What a staged format is built as: its number is free only when it is published.
const QString kStagedFormatName = u"format.zip"_qs;

}  // namespace

std::optional<store::ArchiveBuildName> CreateStagedFormatArchive(const QString& folder) {
    removeEarlierStagedLeftovers(folder);
    const QString source = folder + kFormatTemplateName;
    if (!QFileInfo(source).isFile()) {
        return std::nullopt;
    }
    std::optional<store::ArchiveBuildName> staged = store::ReserveArchiveBuild(folder + kStagedFormatName);
    // The format is read by every teacher of the data folder, as its template.
    if (!staged || !platform::fs::copyFileReplacing(source, staged->path) ||
        !QFile::setPermissions(staged->path, QFile::permissions(source))) {
        if (staged) {
            QFile::remove(staged->path);
        }
        return std::nullopt;
    }
    return staged;
}

std::optional<QString> PublishFormatArchive(const QString& folder, const QString& staged) {
    for (int number = kFirstFormatNumber; number <= kLastFormatNumber; ++number) {
        const QString target = folder + formatFileName(number);
        if (QFileInfo::exists(target)) {
            continue;
        }
        if (platform::fs::moveFileNoReplace(staged, target)) {
            return target;
        }
        // Taken meanwhile by another copy of the program: the next number.
        if (!QFileInfo::exists(target)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

LoadFormatResult LoadFormat(const QString& folder, const QString& chosen) {
    if (!QFileInfo(chosen).isFile()) {
        return LoadFormatResult::Missing;
    }
    switch (store::CheckArchive(chosen)) {
        case platform::archive::ArchiveCheck::Sound:
            break;
        case platform::archive::ArchiveCheck::TooLarge:
            return LoadFormatResult::TooLarge;
        case platform::archive::ArchiveCheck::Unreadable:
            return LoadFormatResult::NotAFormat;
    }
    // A format the list could not read would lie in the folder unseen.
    if (classdata::ReadDbCode(chosen) != kFormatDbCode || !firstFormatName(chosen)) {
        return LoadFormatResult::NotAFormat;
    }
    const QString target = FreeFormatPath(folder);
    // QFile::copy never replaces an existing file.
    if (target.isEmpty() || !QDir().mkpath(folder) || !QFile::copy(chosen, target)) {
        return LoadFormatResult::CopyFailed;
    }
    return LoadFormatResult::Loaded;
}

bool RemoveFormat(const QString& folder, const QString& file) {
    const QString archive = folder + file;
    return store::ChangeArchiveWhole(archive, [&] { return QFile::remove(archive); });
}

}  // namespace support
