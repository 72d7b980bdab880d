/*
 * Turns the XML entries of a class archive into flat records and compares two such readings to
 * tell what an action changed. An entry goes from the archiver through a decoder and a stream
 * parser into records, which a cache for the whole process shares between readings by name and
 * checksum. A comparison works on two readings, before and after: one path finds the fields that
 * took a given value and names each by a short key of attributes, which can look the field up
 * again in another reading; the other path narrows the differing records to scopes whose contents
 * can be listed. The comparisons rest on a record's text or its attributes and leaves, not on its
 * position in the document.
 */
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
#include <map>
#include <set>

namespace tests {

namespace {

// The records of one document.
ArchiveTexts::Records recordsOf(const QString& text) {
    // The elements still open lie on a stack, and a record is written when its element closes, so
    // inner records come before the one around them. For example, <R a="1"><b>2</b></R> gives one
    // record with the text R a="1" | <b>2 and the values 1 and 2. A text that stops being
    // well-formed ends the loop, and the records closed by then are returned.
    ArchiveTexts::Records records;
    struct Open {
        QString name;
        QString attributes;
        QStringList attributeValues;
        QString leaves;
        QStringList leafValues;
        std::vector<std::pair<QString, QString>> attributeNamed;
        std::vector<std::pair<QString, QString>> leafNamed;
        QString text;
        bool hasChildren = false;
    };
    std::vector<Open> open;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
            case QXmlStreamReader::StartElement: {
                if (!open.empty()) {
                    // Set on the parent before the child is pushed, while the parent is still on
                    // top. Any child counts, a leaf too; this is what makes an element without
                    // attributes a record rather than a leaf.
                    open.back().hasChildren = true;
                }
                Open element;
                element.name = xml.name().toString();
                for (const QXmlStreamAttribute& a : xml.attributes()) {
                    element.attributes += u' ' + a.name().toString() + u"=\""_qs + a.value().toString() + u'"';
                    element.attributeValues << a.value().toString();
                    element.attributeNamed.emplace_back(a.name().toString(), a.value().toString());
                }
                open.push_back(std::move(element));
                break;
            }
            case QXmlStreamReader::Characters:
                if (!open.empty()) {
                    // The parser may hand over one text in several pieces, so they are joined. The
                    // white space between child elements lands here as well, but does no harm: the
                    // text is read for leaves alone.
                    open.back().text += xml.text().toString();
                }
                break;
            case QXmlStreamReader::EndElement: {
                // Taken off the stack first, so that the top is now the parent, which a leaf
                // writes itself into.
                Open element = std::move(open.back());
                open.pop_back();
                if (!element.hasChildren && element.attributeValues.isEmpty()) {
                    // A leaf: a field of the record around it.
                    if (!open.empty()) {
                        open.back().leaves += u" <"_qs + element.name + u'>' + element.text;
                        open.back().leafValues << element.text;
                        open.back().leafNamed.emplace_back(element.name, element.text);
                    }
                    break;
                }
                // The named pairs are moved out here; the loop below reads the separate value
                // lists, which are still whole. The braces follow the order of the fields in
                // Record, so a field added there in the middle shifts these.
                ArchiveTexts::Record record{element.name + element.attributes + u" |"_qs + element.leaves,
                                            {},
                                            element.name,
                                            std::move(element.attributeNamed),
                                            std::move(element.leafNamed)};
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
    // The archive's path is no part of the key: an entry of the same name and checksum in a copy
    // of the archive shares the records already read.
    const auto key = std::pair{record.name, record.crc};
    if (const auto it = extracted().find(key); it != extracted().end()) {
        return it->second;
    }
    QTemporaryDir folder;
    // The folder deletes itself with its contents on return, so the file has to be read through
    // before then.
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
    // The encoding is told by the byte-order mark; bytes without one are taken as UTF-8.
    QStringDecoder decode(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    auto records = std::make_shared<const ArchiveTexts::Records>(recordsOf(decode(bytes)));
    // Reached on success alone: a failed extraction leaves no entry, and the next read tries
    // again.
    extracted()[key] = records;
    return records;
}

using Pairs = std::vector<std::pair<QString, QString>>;

// The first pair of that name wins, which matters for leaves, as a record may hold several of one
// name. Nothing returned means the name is absent, which is different from an empty value.
std::optional<QString> valueNamed(const Pairs& pairs, const QString& name) {
    const auto it = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == name; });
    return it == pairs.end() ? std::nullopt : std::optional<QString>(it->second);
}

bool sameNames(const Pairs& a, const Pairs& b) {
    // The names must agree in order and number, not merely as a set.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.first == y.first; });
}

// The attributes of `record` but the field's that its counterpart holds alike: what names the record.
Pairs keptAttributes(const ArchiveTexts::Record& record, const ArchiveTexts::Record* counterpart,
                     const QString& field) {
    // With id="3" rank="1" score="80" now, id="3" rank="2" score="70" before and the field score,
    // the key is id="3": the rank differs and the field itself is left out. Without a counterpart
    // all the other attributes stay.
    Pairs key;
    for (const auto& [name, value] : record.attributes) {
        if (name != field && (!counterpart || valueNamed(counterpart->attributes, name) == value)) {
            key.emplace_back(name, value);
        }
    }
    return key;
}

bool hasKey(const ArchiveTexts::Record& record, const Pairs& key) {
    // An empty key fits any record, so an element without attributes is found by its name alone.
    return std::all_of(key.begin(), key.end(),
                       [&](const auto& p) { return valueNamed(record.attributes, p.first) == p.second; });
}

// The fewest of the key's attributes that still name one record alone, the last given up first: what a later value
// of the field changes with it (a rank) does not name the record.
Pairs fewestNaming(const ArchiveTexts::Records& records, const QString& element, Pairs key) {
    const auto named = [&](const Pairs& k) {
        return std::count_if(records.begin(), records.end(),
                             [&](const ArchiveTexts::Record& r) { return r.element == element && hasKey(r, k); }) == 1;
    };
    // A key that names no record or several cannot be improved by shortening, as fewer attributes
    // fit at least as many records; it is returned whole.
    if (!named(key)) {
        return key;
    }
    // Going from the back keeps the indexes still to come valid after an attribute is dropped.
    // With unit, id and rank, where the id alone is unique, rank goes first, id stays because unit
    // alone names several, and unit goes last. The key may end up empty when the element has a
    // single record.
    for (size_t i = key.size(); i-- > 0;) {
        Pairs fewer = key;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
        if (named(fewer)) {
            key = std::move(fewer);
        }
    }
    return key;
}

}  // namespace

QString ArchiveField::describe() const {
    QStringList parts;
    for (const auto& [name, value] : key) {
        parts << name + u"=\""_qs + value + u'"';
    }
    return document + u':' + element + u' ' + parts.join(u' ') + u" の "_qs +
           (leaf ? QString(u"<"_qs + name + u'>') : name);
}

ArchiveTexts ArchiveTexts::read(const QString& archive) {
    ArchiveTexts texts;
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly)) {
        return texts;
    }
    const std::vector<ZipRecord> records = readZipRecords(file.readAll());
    // An archive without entries counts as not read.
    texts.m_ok = !records.empty();
    for (const ZipRecord& record : records) {
        if (!record.name.endsWith(u".xml"_qs, Qt::CaseInsensitive)) {
            continue;
        }
        std::shared_ptr<const Records> records = extract(archive, record);
        if (!records) {
            // The other documents are still read, so a reading that is not ok may hold part of the
            // archive.
            texts.m_ok = false;
            continue;
        }
        texts.m_documents[record.name] = std::move(records);
    }
    return texts;
}

ArchiveTexts ArchiveTexts::fromXml(const std::map<QString, QString>& documents) {
    ArchiveTexts texts;
    texts.m_ok = true;
    for (const auto& [name, text] : documents) {
        texts.m_documents[name] = std::make_shared<const Records>(recordsOf(text));
    }
    return texts;
}

std::vector<QString> ArchiveTexts::holding(const QString& value) const {
    std::vector<QString> texts;
    for (const auto& [name, records] : m_documents) {
        for (const Record& record : *records) {
            // Values are compared whole: 8 is not found in 80. A record that holds the value twice
            // is listed once, while two records with equal texts are listed twice.
            if (std::find(record.values.begin(), record.values.end(), value) != record.values.end()) {
                texts.push_back(name + u':' + record.text);
            }
        }
    }
    // The set difference in gained() needs both lists sorted.
    std::sort(texts.begin(), texts.end());
    return texts;
}

bool ArchiveTexts::gained(const ArchiveTexts& before, const QString& value) const {
    const std::vector<QString> now = holding(value);
    const std::vector<QString> then = before.holding(value);
    std::vector<QString> added;
    // Equal texts are counted: two now against one before leave one added. Since whole texts are
    // compared, a record that kept the value but changed in another field counts as well;
    // fieldsGained() looks at the field itself.
    std::set_difference(now.begin(), now.end(), then.begin(), then.end(), std::back_inserter(added));
    return !added.empty();
}

std::vector<ArchiveField> ArchiveTexts::fieldsGained(const ArchiveTexts& before, const QString& value) const {
    std::vector<ArchiveField> fields;
    for (const auto& [document, records] : m_documents) {
        const auto then = before.m_documents.find(document);
        // Null for a document that was not there before: its records then have no counterpart, and
        // each place the value stands in is a gain.
        const Records* old = then == before.m_documents.end() ? nullptr : then->second.get();
        // The records of the same element that the edit took away: those it rewrote, one of them this record.
        std::vector<const Record*> gone;
        // The pointers lead into the records that `before` keeps alive, so they hold for the
        // length of the call. Without an old document the condition ends the loop at once.
        for (const Record* r = old ? old->data() : nullptr; old && r != old->data() + old->size(); ++r) {
            const bool stays = std::any_of(records->begin(), records->end(), [&](const Record& now) {
                return now.element == r->element && now.attributes == r->attributes && now.leaves == r->leaves;
            });
            if (!stays) {
                gone.push_back(r);
            }
        }
        for (const Record& record : *records) {
            // A record that stood as it is gained nothing.
            if (old && std::any_of(old->begin(), old->end(), [&](const Record& r) {
                    return r.element == record.element && r.attributes == record.attributes &&
                           r.leaves == record.leaves;
                })) {
                continue;
            }
            const bool byAttribute = !record.attributes.empty();
            for (const auto& [name, held] : byAttribute ? record.attributes : record.leaves) {
                if (held != value) {
                    continue;
                }
                const Record* counterpart = nullptr;
                qsizetype fewest = 0;
                for (const Record* r : gone) {
                    if (r->element != record.element || !sameNames(r->attributes, record.attributes)) {
                        continue;
                    }
                    // Counts the attributes that did not stay, the field itself always among them
                    // when it is an attribute. For id="3" rank="1" score="80", a gone record with
                    // id 3, rank 1 and score 70 differs by 1, one with id 4 and rank 1 by 2, so
                    // the first is taken. On a tie the earlier record stays.
                    const qsizetype differ = static_cast<qsizetype>(record.attributes.size()) -
                                             static_cast<qsizetype>(keptAttributes(record, r, name).size());
                    if (!counterpart || differ < fewest) {
                        counterpart = r;
                        fewest = differ;
                    }
                }
                ArchiveField field{document, record.element, keptAttributes(record, counterpart, name), name,
                                   !byAttribute};
                // The key is shortened against the records as they stand now, but the check below
                // looks it up in `before`. If only the rank changed beside a score of 80, the key
                // id="3" finds 80 there too, and the field is passed over.
                field.key = fewestNaming(*records, record.element, std::move(field.key));
                // A record the value already stood in, untouched, or rewritten with it in place, gained nothing.
                if (old && before.valueAt(field) == value) {
                    continue;
                }
                fields.push_back(std::move(field));
            }
        }
    }
    return fields;
}

QString ArchiveTexts::Scope::describe() const {
    QStringList parts;
    for (const auto& [name, value] : attributes) {
        parts << name + u"=\""_qs + value + u'"';
    }
    return document + u':' + element + (parts.isEmpty() ? QString() : u' ' + parts.join(u' '));
}

std::vector<ArchiveTexts::Scope> ArchiveTexts::scopesChanged(const ArchiveTexts& before) const {
    // The records of one side that the other lacks, by document and element.
    std::map<std::pair<QString, QString>, std::vector<const Record*>> apart;
    // Both directions are walked, so a rewritten record comes in twice, in its old and its new
    // form, and an added or removed one once.
    for (const auto& [one, other] : {std::pair{this, &before}, std::pair{&before, this}}) {
        for (const auto& [document, records] : one->m_documents) {
            // Stays empty when the other side lacks the document, which sets all its records
            // apart.
            std::set<QString> there;
            if (const auto then = other->m_documents.find(document); then != other->m_documents.end()) {
                for (const Record& r : *then->second) {
                    there.insert(r.text);
                }
            }
            for (const Record& record : *records) {
                if (!there.contains(record.text)) {
                    apart[{document, record.element}].push_back(&record);
                }
            }
        }
    }
    std::vector<Scope> scopes;
    for (const auto& [where, records] : apart) {
        // Starts from the first record's attributes and strikes those that another record lacks or
        // holds differently. Records with pupil 3, unit 1 and pupil 3, unit 2 leave pupil 3. An
        // attribute that was itself rewritten drops out, as both of its values are in the list.
        // There is a first record because an entry is made by adding one.
        Scope scope{where.first, where.second, records.front()->attributes};
        for (const Record* record : records) {
            std::erase_if(scope.attributes, [&](const std::pair<QString, QString>& a) {
                return std::find(record->attributes.begin(), record->attributes.end(), a) == record->attributes.end();
            });
        }
        scopes.push_back(std::move(scope));
    }
    return scopes;
}

QStringList ArchiveTexts::recordsIn(const std::vector<Scope>& scopes) const {
    QStringList texts;
    for (const Scope& scope : scopes) {
        const auto it = m_documents.find(scope.document);
        if (it == m_documents.end()) {
            continue;
        }
        for (const Record& record : *it->second) {
            // A scope left without attributes takes in all records of its element. Scopes that
            // overlap list a shared record once for each; those from scopesChanged() do not,
            // having one scope to a document and element.
            if (record.element == scope.element &&
                std::all_of(scope.attributes.begin(), scope.attributes.end(), [&](const auto& a) {
                    return std::find(record.attributes.begin(), record.attributes.end(), a) != record.attributes.end();
                })) {
                texts << scope.document + u':' + record.text;
            }
        }
    }
    texts.sort();
    return texts;
}

std::optional<QString> ArchiveTexts::valueAt(const ArchiveField& field) const {
    const auto it = m_documents.find(field.document);
    if (it == m_documents.end()) {
        return std::nullopt;
    }
    for (const Record& record : *it->second) {
        // The first record that fits decides, even if it lacks the field: the result is then
        // nothing, as it is when no record fits.
        if (record.element == field.element && hasKey(record, field.key)) {
            return valueNamed(field.leaf ? record.leaves : record.attributes, field.name);
        }
    }
    return std::nullopt;
}

}  // namespace tests
