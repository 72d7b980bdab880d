/*
 * Supplies a hash map and a hash set keyed by QString, with a hasher that passes the text to Qt's
 * qHash.
 */
#pragma once

#include <QHashFunctions>
#include <QString>

#include <unordered_map>
#include <unordered_set>

namespace reports {

// Hash containers keyed by text.
struct TextHash {
    size_t operator()(const QString& text) const noexcept { return qHash(text); }
};
template <typename Value>
using TextMap = std::unordered_map<QString, Value, TextHash>;
using TextSet = std::unordered_set<QString, TextHash>;

}  // namespace reports
