#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace store {

// The flat key, value, key, value … list of a normal-mode selection. Looking a key up finds the element that
// follows the first element equal to it (keys and values alike, as a scan of the list would); an index built
// on the first lookup keeps that from being a scan per lookup.
class ValueList {
public:
    void append(const QString& key, const QString& value) {
        m_items.push_back(key);
        m_items.push_back(value);
    }
    qsizetype size() const { return static_cast<qsizetype>(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    const QString& at(qsizetype index) const { return m_items[static_cast<size_t>(index)]; }
    void clear() {
        m_items.clear();
        m_first.clear();
        m_indexed = 0;
    }

    // The element after the first element equal to `key`; nullopt when there is none.
    std::optional<QString> valueAfter(const QString& key) const;

private:
    std::vector<QString> m_items;
    mutable QHash<QString, qsizetype> m_first;
    mutable qsizetype m_indexed = 0;
};

}  // namespace store
