#include "platform/spreadsheet/CsvTable.h"

#include "platform/text/Cp932.h"

#include <QFile>

namespace platform::spreadsheet {

std::optional<QString> decodeCsv(const QByteArray& bytes, CsvEncoding encoding) {
    if (bytes.size() > kMaxCsvBytes) {
        return std::nullopt;
    }
    if (encoding == CsvEncoding::Utf8OrCp932) {
        return platform::text::decodeUtf8OrCp932(bytes);
    }
    if (!platform::text::isValidUtf8(bytes)) {
        return std::nullopt;
    }
    return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
}

std::optional<CsvTable> readCsvFile(const QString& path, CsvEncoding encoding) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // One byte past the limit tells a file that is too big without reading it whole.
    const auto text = decodeCsv(file.read(kMaxCsvBytes + 1), encoding);
    if (!text) {
        return std::nullopt;
    }
    return parseCsv(*text);
}

CsvTable parseCsv(const QString& text) {
    CsvTable rows;
    std::vector<QString> row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    const auto endField = [&] {
        row.push_back(field);
        field.clear();
        fieldStarted = false;
    };
    const auto endRow = [&] {
        endField();
        rows.push_back(std::move(row));
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field.append(c);
            }
            continue;
        }
        if (c == u'"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            endRow();
        } else {
            field.append(c);
            fieldStarted = true;
        }
    }
    if (fieldStarted || !field.isEmpty() || !row.empty()) {
        endRow();
    }
    return rows;
}

}  // namespace platform::spreadsheet
