/*
 * Compares two archives table by table and reports how their rows differ, and finds which pupil a
 * set of displayed texts names. CompareArchives walks the documents of both sides, tablesOf turns
 * their records into rows grouped by table, and compareRows pairs up the rows that differ and
 * appends its findings to one change list shared by the whole comparison. Since that list keeps
 * growing, each table remembers where its own entries begin, and moves are looked for only from
 * there on. PupilNamedBy reads the same row form, but only from the roster table.
 */
#include "tests/screens/ArchiveDifference.h"

#include "store/ClassXml.h"

#include <algorithm>
#include <map>
#include <set>

namespace tests {

namespace {

const QString kRowPrefix = u"R_"_qs;
const QString kTablePrefix = u"T_"_qs;

// A value the row holds both as an attribute and as a leaf of the same name is one value: rows the program writes
// hold some keys as attributes alone.
RowFields fieldsOf(const ArchiveTexts::Record& record) {
    // Leaves go in first so that a differing attribute can be told apart: leaf A=1 with attribute
    // A=2 gives A=1 and @A=2, and neither value is lost.
    RowFields fields;
    for (const auto& [name, value] : record.leaves) {
        fields[name] = value;
    }
    for (const auto& [name, value] : record.attributes) {
        const auto leaf = fields.find(name);
        if (leaf == fields.end()) {
            fields[name] = value;
        } else if (leaf->second != value) {
            fields[u'@' + name] = value;
        }
    }
    return fields;
}

// The rows of each table of a document, by table; records that are no table's rows (the document's root, a table's
// own element) are left out: their rows say what changed.
std::map<QString, std::vector<RowFields>> tablesOf(const ArchiveTexts::Records& records) {
    std::map<QString, std::vector<RowFields>> tables;
    for (const ArchiveTexts::Record& record : records) {
        if (record.element.startsWith(kRowPrefix)) {
            tables[record.element.mid(kRowPrefix.size())].push_back(fieldsOf(record));
        } else if (record.element.startsWith(kTablePrefix)) {
            // Indexing alone creates an empty entry, so a table without rows is still counted and
            // compared.
            tables[record.element.mid(kTablePrefix.size())];
        }
        // A table without rows reads as a leaf of the document's root.
        for (const auto& [name, value] : record.leaves) {
            if (name.startsWith(kTablePrefix)) {
                tables[name.mid(kTablePrefix.size())];
            }
        }
    }
    return tables;
}

// Counts the fields with the same name and value in both rows. A field that only one row has adds
// nothing, so compareRows must weigh the count against the row sizes.
int alike(const RowFields& a, const RowFields& b) {
    int same = 0;
    for (const auto& [name, value] : a) {
        const auto it = b.find(name);
        same += it != b.end() && it->second == value ? 1 : 0;
    }
    return same;
}

bool isNumber(const QString& text, double& value) {
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok;
}

// The order matters: a value that became empty is Emptied even if it was a number. Lowered needs a
// number on both sides, so "10" to "9" is Lowered, while "9" to "10" and "" to "5" are Changed.
ChangeKind kindOf(const QString& before, const QString& after) {
    if (!before.isEmpty() && after.isEmpty()) {
        return ChangeKind::Emptied;
    }
    double was = 0;
    double now = 0;
    if (isNumber(before, was) && isNumber(after, now) && now < was) {
        return ChangeKind::Lowered;
    }
    return ChangeKind::Changed;
}

// A field that names its row rather than holds a value: a code, a number, an ID, an order, a rank.
bool namesTheRow(const QString& field) {
    // Drops the mark that fieldsOf puts before an attribute that disagrees with its leaf, so both
    // forms are judged by the same name.
    const QString name = field.startsWith(u'@') ? field.mid(1) : field;
    for (const QString& end : {u"コード"_qs, u"番号"_qs, u"ID"_qs, u"順"_qs, u"ランク"_qs}) {
        if (name.endsWith(end)) {
            return true;
        }
    }
    return false;
}

// A row is blank when each field either names the row or holds nothing, -1 or 0. The values are
// compared as text, so "0.0" counts as content; a row without fields is blank too.
bool blankRow(const RowFields& row) {
    return std::all_of(row.begin(), row.end(), [](const auto& field) {
        const QString value = field.second.trimmed();
        return namesTheRow(field.first) || value.isEmpty() || value == u"-1"_qs || value == u"0"_qs;
    });
}

// The values of a field that changed in several rows of the table, the same values before as after: they moved among
// the rows.
void markMoves(std::vector<TableChange>& changes, size_t first) {
    std::map<QString, std::pair<QStringList, QStringList>> byField;
    for (size_t i = first; i < changes.size(); ++i) {
        byField[changes[i].field].first << changes[i].before;
        byField[changes[i].field].second << changes[i].after;
    }
    for (auto& [field, values] : byField) {
        // Sorting takes the rows' order out of the comparison: 3, 5 before and 5, 3 after both
        // become 3, 5. Repeated values still have to occur equally often on both sides.
        values.first.sort();
        values.second.sort();
        if (values.first.size() < 2 || values.first != values.second) {
            continue;
        }
        for (size_t i = first; i < changes.size(); ++i) {
            if (changes[i].field == field) {
                // Replaces the kind found for the single field: in a swap of 5 and 3, the row
                // going from 5 to 3 was Lowered until here.
                changes[i].kind = ChangeKind::Moved;
            }
        }
    }
}

// Finds the rows that differ between two versions of a table, pairs those that are likely the same
// row, and reports pairs field by field and the rest as whole rows. The rows are taken by value
// because they are sorted here.
void compareRows(const QString& document, const QString& table, std::vector<RowFields> before,
                 std::vector<RowFields> after, std::vector<TableChange>& changes) {
    const size_t first = changes.size();
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    std::vector<RowFields> gone;
    std::vector<RowFields> came;
    // Needs both lists sorted. Equal rows are matched one for one, so three copies before and two
    // after leave one row gone; a mere change of row order leaves nothing.
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(came));
    // Each row gone is matched with the row come that keeps most of its fields, the closest pairs first; a pair that
    // keeps fewer than half its fields is a row removed and another added.
    struct Pair {
        int same;
        size_t gone;
        size_t came;
    };
    std::vector<Pair> pairs;
    for (size_t g = 0; g < gone.size(); ++g) {
        for (size_t c = 0; c < came.size(); ++c) {
            const int same = alike(gone[g], came[c]);
            const size_t fields = std::max(gone[g].size(), came[c].size());
            // The larger row sets the bar: 3 equal fields of 6 make a pair, 2 of 5 do not.
            if (same > 0 && 2 * static_cast<size_t>(same) >= fields) {
                pairs.push_back({same, g, c});
            }
        }
    }
    // A stable sort keeps equally close pairs in the order of the sorted rows, so the same input
    // gives the same matching.
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.same > b.same; });
    std::vector<bool> goneMatched(gone.size(), false);
    std::vector<bool> cameMatched(came.size(), false);
    for (const Pair& p : pairs) {
        // Each row is used once at most; a later pair is no closer than the one that already took
        // its row.
        if (goneMatched[p.gone] || cameMatched[p.came]) {
            continue;
        }
        goneMatched[p.gone] = cameMatched[p.came] = true;
        const RowFields& was = gone[p.gone];
        const RowFields& now = came[p.came];
        // Names from both rows are needed, or a field that only one of them has would be missed.
        std::set<QString> names;
        for (const auto& [name, value] : was) {
            names.insert(name);
        }
        for (const auto& [name, value] : now) {
            names.insert(name);
        }
        for (const QString& name : names) {
            const auto a = was.find(name);
            const auto b = now.find(name);
            // A missing field reads as an empty string, and Qt treats null and empty strings as
            // equal, so a field that is absent on one side and empty on the other is no change.
            const QString before = a == was.end() ? QString() : a->second;
            const QString after = b == now.end() ? QString() : b->second;
            if (before != after) {
                changes.push_back({document, table, kindOf(before, after), name, before, after, was});
            }
        }
    }
    // Must run before whole rows are added below: their field, before and after are all empty, so
    // two of them would look like values that moved.
    markMoves(changes, first);
    for (size_t g = 0; g < gone.size(); ++g) {
        if (!goneMatched[g]) {
            const ChangeKind kind = blankRow(gone[g]) ? ChangeKind::BlankRowRemoved : ChangeKind::RowRemoved;
            // The empty field name marks a change to a whole row; TableChange::describe relies on
            // it.
            changes.push_back({document, table, kind, {}, {}, {}, gone[g]});
        }
    }
    for (size_t c = 0; c < came.size(); ++c) {
        if (!cameMatched[c]) {
            const ChangeKind kind = blankRow(came[c]) ? ChangeKind::BlankRowAdded : ChangeKind::RowAdded;
            changes.push_back({document, table, kind, {}, {}, {}, came[c]});
        }
    }
}

// Shortens a row for a message: at most five fields, each value cut to 24 characters.
QString rowText(const RowFields& row) {
    QStringList parts;
    for (const auto& [name, value] : row) {
        parts << name + u'=' + value.left(24);
        if (parts.size() == 5) {
            parts << u"…"_qs;
            break;
        }
    }
    return u'{' + parts.join(u", "_qs) + u'}';
}

}  // namespace

QString describe(ChangeKind kind) {
    switch (kind) {
        case ChangeKind::RowRemoved:
            return u"行削除"_qs;
        case ChangeKind::RowAdded:
            return u"行追加"_qs;
        case ChangeKind::BlankRowAdded:
            return u"空の行追加"_qs;
        case ChangeKind::BlankRowRemoved:
            return u"空の行削除"_qs;
        case ChangeKind::Emptied:
            return u"空に"_qs;
        case ChangeKind::Lowered:
            return u"減少"_qs;
        case ChangeKind::Moved:
            return u"並べ替え"_qs;
        case ChangeKind::Changed:
            return u"変更"_qs;
    }
    // Reached only for a value outside the enumerators, as each case returns.
    return {};
}

QString TableChange::describe() const {
    const QString where = table + u' ' + rowText(row);
    if (field.isEmpty()) {
        // The qualified name is needed because the member function hides the free one of the same
        // name.
        return tests::describe(kind) + u' ' + where;
    }
    // One arg call with all the values fills the places in a single pass, so a value that itself
    // contains "%1" is left as it is.
    return u"%1 %2 の %3: 「%4」→「%5」"_qs.arg(tests::describe(kind), where, field, before.left(40), after.left(40));
}

// Returns the ID only if the shown texts lead to exactly one; with no match, or with matches of
// different IDs, the result is empty. IDs are gathered in a set, so a pupil found in several
// documents counts once.
QString PupilNamedBy(const ArchiveTexts& texts, const QStringList& shown) {
    std::set<QString> named;
    for (const auto& [document, records] : texts.documents()) {
        const std::map<QString, std::vector<RowFields>> tables = tablesOf(*records);
        const auto roster = tables.find(store::classxml::kRosterTable);
        if (roster == tables.end()) {
            continue;
        }
        for (const RowFields& row : roster->second) {
            const auto name = row.find(store::classxml::kPupilNameField);
            const auto id = row.find(store::classxml::kPupilIdField);
            // Blank names are passed over, or an empty shown text would match them.
            if (name != row.end() && id != row.end() && !name->second.trimmed().isEmpty() &&
                std::any_of(shown.begin(), shown.end(),
                            [&](const QString& text) { return text.trimmed() == name->second.trimmed(); })) {
                named.insert(id->second);
            }
        }
    }
    return named.size() == 1 ? *named.begin() : QString();
}

ArchiveDifference CompareArchives(const ArchiveTexts& before, const ArchiveTexts& after) {
    ArchiveDifference difference;
    std::set<QString> documents;
    for (const auto& [name, records] : before.documents()) {
        documents.insert(name);
    }
    for (const auto& [name, records] : after.documents()) {
        documents.insert(name);
    }
    // Stands in for a document that one side lacks, so its rows come out as all added or all
    // removed.
    static const ArchiveTexts::Records none;
    for (const QString& document : documents) {
        const auto a = before.documents().find(document);
        const auto b = after.documents().find(document);
        const ArchiveTexts::Records& was = a == before.documents().end() ? none : *a->second;
        const ArchiveTexts::Records& now = b == after.documents().end() ? none : *b->second;
        // Compares addresses, not contents: both archives point to the same records object, so
        // there can be no difference and the costly row matching is skipped.
        if (&was == &now) {
            // The entry was not written again: the same records, only counted.
            std::set<QString> tables;
            for (const ArchiveTexts::Record& record : was) {
                if (record.element.startsWith(kRowPrefix)) {
                    tables.insert(record.element.mid(kRowPrefix.size()));
                    ++difference.rows;
                } else if (record.element.startsWith(kTablePrefix)) {
                    tables.insert(record.element.mid(kTablePrefix.size()));
                }
                for (const auto& [name, value] : record.leaves) {
                    if (name.startsWith(kTablePrefix)) {
                        tables.insert(name.mid(kTablePrefix.size()));
                    }
                }
            }
            difference.tables += static_cast<int>(tables.size());
            continue;
        }
        std::map<QString, std::vector<RowFields>> then = tablesOf(was);
        std::map<QString, std::vector<RowFields>> later = tablesOf(now);
        std::set<QString> tables;
        for (const auto& [name, rows] : then) {
            tables.insert(name);
            // Only the rows of the before side are counted, while tables are counted from both: 10
            // rows before and 12 after add 10.
            difference.rows += static_cast<int>(rows.size());
        }
        for (const auto& [name, rows] : later) {
            tables.insert(name);
        }
        difference.tables += static_cast<int>(tables.size());
        for (const QString& table : tables) {
            // Indexing gives an empty list for a table that one side lacks, which is why these
            // maps are not const.
            compareRows(document, table, then[table], later[table], difference.changes);
        }
    }
    return difference;
}

}  // namespace tests
