/*
 * The unique_ptr vectors own the items, so the raw pointers in the used list and the name map stay
 * good while the vectors grow or are sorted. Class items and defaults are filled and emptied apart
 * from each other. The getters append to the caller's list in stored order, so SortDefaults has to
 * follow the last AddDefault.
 */
#include "classcontext/CEvalItemList.h"

#include <algorithm>

namespace classcontext {

void CEvalItemList::AddItem(_stEvalItem item) {
    auto& added = m_items.emplace_back(std::make_unique<_stEvalItem>(std::move(item)));
    if (added->used) {
        m_used.push_back(added.get());
    }
}

void CEvalItemList::ClearItems() {
    // The used list borrows from m_items and goes first, so it never points at freed items.
    m_used.clear();
    m_items.clear();
}

void CEvalItemList::AddDefault(_stEvalItem item) {
    m_defaults.push_back(std::make_unique<_stEvalItem>(std::move(item)));
}

void CEvalItemList::SortDefaults() {
    std::stable_sort(m_defaults.begin(), m_defaults.end(), [](const auto& a, const auto& b) {
        return a->subjectCode != b->subjectCode ? a->subjectCode < b->subjectCode : a->rank < b->rank;
    });
}

void CEvalItemList::ClearDefaults() {
    // The name map points at default items.
    m_defaultsByName.clear();
    m_defaults.clear();
}

void CEvalItemList::GetItemsOfSubject(Items& out, int subjectCode) const {
    for (const auto& item : m_items) {
        if (item->subjectCode == subjectCode) {
            out.push_back(item.get());
        }
    }
}

void CEvalItemList::GetUsedItemsOfSubject(Items& out, int subjectCode) const {
    std::copy_if(m_used.begin(), m_used.end(), std::back_inserter(out),
                 [&](const _stEvalItem* item) { return item->subjectCode == subjectCode; });
}

void CEvalItemList::GetDefaultItemsOfSubject(Items& out, int subjectCode) const {
    for (const auto& item : m_defaults) {
        if (item->subjectCode == subjectCode) {
            out.push_back(item.get());
        }
    }
}

const std::map<QString, const _stEvalItem*>& CEvalItemList::MapDefaultItemsByName(int subjectCode) {
    for (const auto& item : m_defaults) {
        if (item->subjectCode == subjectCode) {
            // The map is not emptied between calls: after subjects 1 and 2 it holds the names of
            // both.
            m_defaultsByName.emplace(item->itemName, item.get());
        }
    }
    return m_defaultsByName;
}

}  // namespace classcontext
