#pragma once

#include <QString>

#include <map>

namespace tests {

// What a class archive holds as it lies on disk, read apart from the program's open documents: the text of every
// document, extracted with the archiver. An entry unchanged since an earlier read is not extracted again.
class ArchiveTexts {
public:
    static ArchiveTexts read(const QString& archive);

    bool ok() const { return m_ok; }
    // How often the value stands whole as a document's field or attribute (">7<", "\"7\""), in every document.
    int count(const QString& value) const;

private:
    bool m_ok = false;
    std::map<QString, QString> m_documents;
};

}  // namespace tests
