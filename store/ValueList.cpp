/*
 * Answers lookups from an index that each call first extends over the items appended since the
 * last one.
 */
#include "store/ValueList.h"

namespace store {

std::optional<QString> ValueList::valueAfter(const QString& key) const {
    for (; m_indexed < size(); ++m_indexed) {
        const QString& item = m_items[static_cast<size_t>(m_indexed)];
        if (!m_first.contains(item)) {
            m_first.insert(item, m_indexed);
        }
    }
    const auto it = m_first.constFind(key);
    // With items a, b the key "b" is at 1, and 1 + 1 >= 2 gives nullopt: nothing follows it.
    if (it == m_first.constEnd() || *it + 1 >= size()) {
        return std::nullopt;
    }
    return m_items[static_cast<size_t>(*it + 1)];
}

}  // namespace store
