#include "tests/screens/ArchiveTexts.h"

#include "platform/archive/ArchiveCommands.h"
#include "store/StoreState.h"
#include "tests/support/ZipRecords.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <iterator>

namespace tests {

namespace {

// The records of one document.
ArchiveTexts::Records recordsOf(const QString& text) {
    ArchiveTexts::Records records;
    struct Open {
        QString name;
        QString attributes;
        QStringList attributeValues;
        QString leaves;
        QStringList leafValues;
        QString text;
        bool hasChildren = false;
    };
    std::vector<Open> open;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
            case QXmlStreamReader::StartElement: {
                if (!open.empty()) {
                    open.back().hasChildren = true;
                }
                Open element;
                element.name = xml.name().toString();
                for (const QXmlStreamAttribute& a : xml.attributes()) {
                    element.attributes += u' ' + a.name().toString() + u"=\""_qs + a.value().toString() + u'"';
                    element.attributeValues << a.value().toString();
                }
                open.push_back(std::move(element));
                break;
            }
            case QXmlStreamReader::Characters:
                if (!open.empty()) {
                    open.back().text += xml.text().toString();
                }
                break;
            case QXmlStreamReader::EndElement: {
                Open element = std::move(open.back());
                open.pop_back();
                if (!element.hasChildren && element.attributeValues.isEmpty()) {
                    // A leaf: a field of the record around it.
                    if (!open.empty()) {
                        open.back().leaves += u" <"_qs + element.name + u'>' + element.text;
                        open.back().leafValues << element.text;
                    }
                    break;
                }
                ArchiveTexts::Record record{element.name + element.attributes + u" |"_qs + element.leaves, {}};
                for (const QString& v : element.attributeValues + element.leafValues) {
                    record.values.push_back(v);
                }
                records.push_back(std::move(record));
                break;
            }
            default:
                break;
        }
    }
    return records;
}

// Records by entry name and checksum: a walk reads the same archive many times.
std::map<std::pair<QString, quint32>, std::shared_ptr<const ArchiveTexts::Records>>& extracted() {
    static std::map<std::pair<QString, quint32>, std::shared_ptr<const ArchiveTexts::Records>> records;
    return records;
}

std::shared_ptr<const ArchiveTexts::Records> extract(const QString& archive, const ZipRecord& record) {
    const auto key = std::pair{record.name, record.crc};
    if (const auto it = extracted().find(key); it != extracted().end()) {
        return it->second;
    }
    QTemporaryDir folder;
    if (!folder.isValid() || !platform::archive::RunArchiver(record.name, false, archive, folder.path(), std::nullopt,
                                                             store::archivePassword())) {
        return nullptr;
    }
    QFile file(folder.filePath(record.name));
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    // The documents are written in UTF-16 with a byte-order mark, some in UTF-8.
    const QByteArray bytes = file.readAll();
    QStringDecoder decode(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    auto records = std::make_shared<const ArchiveTexts::Records>(recordsOf(decode(bytes)));
    extracted()[key] = records;
    return records;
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
        std::shared_ptr<const Records> records = extract(archive, record);
        if (!records) {
            texts.m_ok = false;
            continue;
        }
        texts.m_documents[record.name] = std::move(records);
    }
    return texts;
}

std::vector<QString> ArchiveTexts::holding(const QString& value) const {
    std::vector<QString> texts;
    for (const auto& [name, records] : m_documents) {
        for (const Record& record : *records) {
            if (std::find(record.values.begin(), record.values.end(), value) != record.values.end()) {
                texts.push_back(name + u':' + record.text);
            }
        }
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

bool ArchiveTexts::gained(const ArchiveTexts& before, const QString& value) const {
    const std::vector<QString> now = holding(value);
    const std::vector<QString> then = before.holding(value);
    std::vector<QString> added;
    std::set_difference(now.begin(), now.end(), then.begin(), then.end(), std::back_inserter(added));
    return !added.empty();
}

}  // namespace tests
