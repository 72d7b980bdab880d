#pragma once

#include "classcontext/ClassRecords.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace classcontext {

// The evaluation items of the open class (評価項目 of "class.xml"), the used ones among them, and the default items
// of the master data, sorted by 教科コード, then ランク.
class CEvalItemList {
public:
    using Items = std::vector<const _stEvalItem*>;

    CEvalItemList() = default;
    CEvalItemList(const CEvalItemList&) = delete;
    CEvalItemList& operator=(const CEvalItemList&) = delete;

    void AddItem(_stEvalItem item);
    void ClearItems();
    void AddDefault(_stEvalItem item);
    void SortDefaults();
    void ClearDefaults();

    const std::vector<std::unique_ptr<_stEvalItem>>& ClassItems() const { return m_items; }
    const Items& UsedItems() const { return m_used; }
    const std::vector<std::unique_ptr<_stEvalItem>>& DefaultItems() const { return m_defaults; }

    void GetItemsOfSubject(Items& out, int subjectCode) const;
    void GetUsedItemsOfSubject(Items& out, int subjectCode) const;
    void GetDefaultItemsOfSubject(Items& out, int subjectCode) const;
    // Adds the subject's default items to the map by name (a name already there keeps its item) and returns it.
    const std::map<QString, const _stEvalItem*>& MapDefaultItemsByName(int subjectCode);

private:
    std::vector<std::unique_ptr<_stEvalItem>> m_items;
    Items m_used;
    std::vector<std::unique_ptr<_stEvalItem>> m_defaults;
    std::map<QString, const _stEvalItem*> m_defaultsByName;
};

}  // namespace classcontext
