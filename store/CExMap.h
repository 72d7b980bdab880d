#pragma once

#include <QHash>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <type_traits>
#include <utility>
#include <vector>

namespace store {

// The bucket count of a keyed map meant for `expected` entries: the smallest prime not below 1.2 times the count,
// and at least 2. A new map is sized for 1000 entries (1201 buckets).
inline unsigned ExMapBucketCount(unsigned expected) {
    const auto candidate = static_cast<unsigned>(static_cast<double>(expected) * 1.2);
    for (unsigned c = candidate;; ++c) {
        if (c < 2) {
            return 2;
        }
        if (c == 2) {
            return 2;
        }
        if (c % 2 == 0) {
            continue;
        }
        const auto root = static_cast<unsigned>(std::sqrt(static_cast<double>(c)));
        bool prime = true;
        for (unsigned d = 3; d <= root; d += 2) {
            if (c % d == 0) {
                prime = false;
                break;
            }
        }
        if (prime) {
            return c;
        }
    }
}

inline constexpr unsigned kExMapDefaultEntries = 1000;

// The report builders' keyed map: a chained hash table whose bucket count is chosen once, from the number of
// entries the caller expects, and never changes while entries exist. Walking it (range-for, or the built-in
// cursor Start/Step) visits the entries in bucket order, which follows the keys' hashes: code that shows or writes
// entries in some order sorts them first (SortedKeys).
template <class Key, class Value>
class CExMap {
public:
    struct Entry {
        Key key;
        Value value;
    };

    CExMap() { InitHashTable(kExMapDefaultEntries); }

    // Sizes the table for the expected number of entries; the map must hold none.
    void InitHashTable(unsigned expected) {
        m_buckets.assign(ExMapBucketCount(expected), {});
        m_count = 0;
        resetCursor();
    }
    unsigned GetHashTableSize() const { return static_cast<unsigned>(m_buckets.size()); }
    int GetCount() const { return static_cast<int>(m_count); }
    bool IsEmpty() const { return m_count == 0; }

    bool Lookup(const Key& key, Value& value) const {
        if (const Value* found = Find(key)) {
            value = *found;
            return true;
        }
        return false;
    }
    const Value* Find(const Key& key) const {
        const auto& bucket = m_buckets[bucketOf(key)];
        const auto it = std::find_if(bucket.begin(), bucket.end(), [&](const Entry& e) { return e.key == key; });
        return it == bucket.end() ? nullptr : &it->value;
    }
    Value* Find(const Key& key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }

    // The value of the key, made default when the key is new.
    Value& operator[](const Key& key) {
        auto& bucket = m_buckets[bucketOf(key)];
        for (Entry& e : bucket) {
            if (e.key == key) {
                return e.value;
            }
        }
        bucket.push_back(Entry{key, Value{}});
        ++m_count;
        return bucket.back().value;
    }
    void SetAt(const Key& key, const Value& value) { (*this)[key] = value; }

    bool RemoveKey(const Key& key) {
        auto& bucket = m_buckets[bucketOf(key)];
        const auto it = std::find_if(bucket.begin(), bucket.end(), [&](const Entry& e) { return e.key == key; });
        if (it == bucket.end()) {
            return false;
        }
        bucket.erase(it);
        --m_count;
        resetCursor();
        return true;
    }
    void RemoveAll() {
        for (auto& bucket : m_buckets) {
            bucket.clear();
        }
        m_count = 0;
        resetCursor();
    }

    // The keys in ascending order, for output that must not depend on the hashes.
    std::vector<Key> SortedKeys() const {
        std::vector<Key> keys;
        keys.reserve(m_count);
        for (const auto& bucket : m_buckets) {
            for (const Entry& e : bucket) {
                keys.push_back(e.key);
            }
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    // The built-in cursor: Start puts it on the first entry (false for an empty map), Step moves it on (false
    // after the last entry). The current key and value stay valid until the map changes.
    bool Start() {
        m_bucket = 0;
        m_slot = 0;
        m_onEntry = skipToEntry();
        return m_onEntry;
    }
    bool Step() {
        if (!m_onEntry) {
            return false;
        }
        m_first = false;
        ++m_slot;
        m_onEntry = skipToEntry();
        return m_onEntry;
    }
    bool HasCurrent() const { return m_onEntry; }
    const Key& CurrentKey() const { return entryAt(m_bucket, m_slot).key; }
    Value& CurrentValue() { return const_cast<Entry&>(entryAt(m_bucket, m_slot)).value; }
    // True until the cursor has been stepped.
    bool AtFirst() const { return m_first; }

    // Range-for over the entries, in bucket order.
    class const_iterator {
    public:
        const_iterator(const CExMap* map, size_t bucket, size_t slot) : m_map(map), m_bucket(bucket), m_slot(slot) {
            settle();
        }
        const Entry& operator*() const { return m_map->entryAt(m_bucket, m_slot); }
        const Entry* operator->() const { return &**this; }
        const_iterator& operator++() {
            ++m_slot;
            settle();
            return *this;
        }
        bool operator==(const const_iterator& other) const {
            return m_bucket == other.m_bucket && m_slot == other.m_slot;
        }

    private:
        void settle() {
            while (m_bucket < m_map->m_buckets.size() && m_slot >= m_map->m_buckets[m_bucket].size()) {
                ++m_bucket;
                m_slot = 0;
            }
        }
        const CExMap* m_map;
        size_t m_bucket;
        size_t m_slot;
    };
    const_iterator begin() const { return const_iterator(this, 0, 0); }
    const_iterator end() const { return const_iterator(this, m_buckets.size(), 0); }

private:
    const Entry& entryAt(size_t bucket, size_t slot) const {
        return *std::next(m_buckets[bucket].begin(), static_cast<std::ptrdiff_t>(slot));
    }
    size_t bucketOf(const Key& key) const { return hashOf(key) % m_buckets.size(); }
    static size_t hashOf(const Key& key) {
        if constexpr (std::is_same_v<Key, QString>) {
            return qHash(key);
        } else {
            return std::hash<Key>{}(key);
        }
    }
    bool skipToEntry() {
        while (m_bucket < m_buckets.size() && m_slot >= m_buckets[m_bucket].size()) {
            ++m_bucket;
            m_slot = 0;
        }
        return m_bucket < m_buckets.size();
    }
    void resetCursor() {
        m_onEntry = false;
        m_first = true;
    }

    // Each entry keeps its place while others come and go (a list per bucket), so a reference to a value stays
    // good until its own key is removed.
    std::vector<std::list<Entry>> m_buckets;
    size_t m_count = 0;
    size_t m_bucket = 0;
    size_t m_slot = 0;
    bool m_onEntry = false;
    bool m_first = true;
};

}  // namespace store
