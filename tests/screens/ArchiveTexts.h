#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tests {

// Where a value lies in the archive: a document, a record found by the attributes that name it (those the edit left
// as they were: a pupil, a unit, a viewpoint), and the attribute or leaf child that holds the value.
struct ArchiveField {
    QString document;
    QString element;
    std::vector<std::pair<QString, QString>> key;
    QString name;
    bool leaf = false;
    QString describe() const;
};

// What a class archive holds as it lies on disk, read apart from the program's open documents: the records of every
// document, extracted with the archiver. An entry unchanged since an earlier read is not extracted again.
class ArchiveTexts {
public:
    // A record: an element with attributes or child elements, written as its name, attributes and leaf children.
    struct Record {
        QString text;
        std::vector<QString> values;
        QString element;
        std::vector<std::pair<QString, QString>> attributes;
        std::vector<std::pair<QString, QString>> leaves;
    };
    using Records = std::vector<Record>;

    static ArchiveTexts read(const QString& archive);
    // The records of documents given as their XML texts, by entry name (for the tests of what reads them).
    static ArchiveTexts fromXml(const std::map<QString, QString>& documents);

    bool ok() const { return m_ok; }
    // Whether a record holds the value whole, as an attribute or a leaf child.
    bool holds(const QString& value) const { return !holding(value).empty(); }
    // Whether a record holds the value (as an attribute or a leaf child) that was not in the archive before: a value
    // saved into a field where it already stood elsewhere (a total that held the figure now typed) is seen too.
    bool gained(const ArchiveTexts& before, const QString& value) const;
    // The fields the value was written into since `before`: each an attribute (or, in a record without one, a leaf)
    // that holds the value now where the same record held another or was not there. The record is told by the
    // attributes it kept: its counterpart before is a record of the same element gone since, that differs least.
    std::vector<ArchiveField> fieldsGained(const ArchiveTexts& before, const QString& value) const;
    // Where the records that differ from `before`'s lie (added, taken away or rewritten): for each element, the
    // attributes all of them hold alike (a pupil, a unit). A check cell is written as the archive writes it (an
    // absence is a record of its own, there or not), not as a value.
    struct Scope {
        QString document;
        QString element;
        std::vector<std::pair<QString, QString>> attributes;
        QString describe() const;
    };
    std::vector<Scope> scopesChanged(const ArchiveTexts& before) const;
    // The records within the scopes as texts, sorted: what they hold whatever order they were written in.
    QStringList recordsIn(const std::vector<Scope>& scopes) const;
    // What the field holds; nothing when no record has the field's key.
    std::optional<QString> valueAt(const ArchiveField& field) const;
    // Every document read, by its entry name, with its records.
    const std::map<QString, std::shared_ptr<const Records>>& documents() const { return m_documents; }

private:
    std::vector<QString> holding(const QString& value) const;

    bool m_ok = false;
    std::map<QString, std::shared_ptr<const Records>> m_documents;
};

}  // namespace tests
