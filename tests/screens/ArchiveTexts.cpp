#include "tests/screens/ArchiveTexts.h"

#include "platform/archive/ArchiveCommands.h"
#include "store/StoreState.h"
#include "tests/support/ZipRecords.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace tests {

namespace {

// Extracted texts by entry name and checksum: a walk reads the same archive many times.
std::map<std::pair<QString, quint32>, QString>& extracted() {
    static std::map<std::pair<QString, quint32>, QString> texts;
    return texts;
}

std::optional<QString> extract(const QString& archive, const ZipRecord& record) {
    const auto key = std::pair{record.name, record.crc};
    if (const auto it = extracted().find(key); it != extracted().end()) {
        return it->second;
    }
    QTemporaryDir folder;
    if (!folder.isValid() || !platform::archive::RunArchiver(record.name, false, archive, folder.path(), std::nullopt,
                                                             store::archivePassword())) {
        return std::nullopt;
    }
    QFile file(folder.filePath(record.name));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // The documents are written in UTF-16 with a byte-order mark, some in UTF-8.
    const QByteArray bytes = file.readAll();
    QStringDecoder decode(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    const QString text = decode(bytes);
    extracted()[key] = text;
    return text;
}

}  // namespace

ArchiveTexts ArchiveTexts::read(const QString& archive) {
    ArchiveTexts texts;
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly)) {
        return texts;
    }
    const std::vector<ZipRecord> records = readZipRecords(file.readAll());
    texts.m_ok = !records.empty();
    for (const ZipRecord& record : records) {
        if (!record.name.endsWith(u".xml"_qs, Qt::CaseInsensitive)) {
            continue;
        }
        const std::optional<QString> text = extract(archive, record);
        if (!text) {
            texts.m_ok = false;
            continue;
        }
        texts.m_documents[record.name] = *text;
    }
    return texts;
}

int ArchiveTexts::count(const QString& value) const {
    const QString asField = u">"_qs + value.toHtmlEscaped() + u"<"_qs;
    const QString asAttribute = u"\""_qs + value.toHtmlEscaped() + u"\""_qs;
    int n = 0;
    for (const auto& [name, text] : m_documents) {
        n += static_cast<int>(text.count(asField)) + static_cast<int>(text.count(asAttribute));
    }
    return n;
}

}  // namespace tests
