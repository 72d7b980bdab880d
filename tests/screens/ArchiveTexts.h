#pragma once

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace tests {

// What a class archive holds as it lies on disk, read apart from the program's open documents: the records of every
// document, extracted with the archiver. An entry unchanged since an earlier read is not extracted again.
class ArchiveTexts {
public:
    // A record: an element with attributes or child elements, written as its name, attributes and leaf children.
    struct Record {
        QString text;
        std::vector<QString> values;
    };
    using Records = std::vector<Record>;

    static ArchiveTexts read(const QString& archive);

    bool ok() const { return m_ok; }
    // Whether a record holds the value whole, as an attribute or a leaf child.
    bool holds(const QString& value) const { return !holding(value).empty(); }
    // Whether a record holds the value (as an attribute or a leaf child) that was not in the archive before: a value
    // saved into a field where it already stood elsewhere (a total that held the figure now typed) is seen too.
    bool gained(const ArchiveTexts& before, const QString& value) const;

private:
    std::vector<QString> holding(const QString& value) const;

    bool m_ok = false;
    std::map<QString, std::shared_ptr<const Records>> m_documents;
};

}  // namespace tests
