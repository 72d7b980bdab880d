/*
 * Keeps the picked sentences in a fixed table of slots per category. Pick fills the first empty
 * slot and Remove closes the gap it makes, so the occupied slots of a category always stand before
 * the empty ones. A code of 0 marks an empty slot and is therefore refused as a pick.
 */
#include "support/BoilerplateSelection.h"

#include <algorithm>

namespace support {

namespace {
// Gives categorySlots something lasting to refer to when the category is out of range.
const BoilerplateSelection::Slots kNoSlots{};

bool validCategory(int category) {
    return category >= 0 && category < kBoilerplateCategories;
}
}  // namespace

void BoilerplateSelection::Clear() {
    m_slots = {};
}

// The reference shows the live slots, so later picks and removals are visible through it.
const BoilerplateSelection::Slots& BoilerplateSelection::categorySlots(int category) const {
    return validCategory(category) ? m_slots[static_cast<size_t>(category)] : kNoSlots;
}

// Does no range check; callers test validCategory first.
BoilerplateSelection::Slots& BoilerplateSelection::at(int category) {
    return m_slots[static_cast<size_t>(category)];
}

// Looks for the item's own slot before an empty one, so an item never holds two. With items 10 and
// 20 held, picking 20 again returns 1, 30 then returns 2, and 40 returns -1.
int BoilerplateSelection::Pick(int category, int itemKey, int code, const QString& text) {
    if (!validCategory(category) || code == 0) {
        return -1;
    }
    Slots& s = at(category);
    auto target = std::find_if(s.begin(), s.end(),
                               [&](const BoilerplateSlot& slot) { return slot.occupied() && slot.itemKey == itemKey; });
    if (target == s.end()) {
        target = std::find_if(s.begin(), s.end(), [](const BoilerplateSlot& slot) { return !slot.occupied(); });
    }
    if (target == s.end()) {
        return -1;
    }
    *target = {itemKey, code, text};
    return static_cast<int>(target - s.begin());
}

bool BoilerplateSelection::Remove(int category, int slot) {
    if (!validCategory(category) || slot < 0 || slot >= kBoilerplateSlots) {
        return false;
    }
    Slots& s = at(category);
    if (!s[static_cast<size_t>(slot)].occupied()) {
        return false;
    }
    // Removing slot 0 of A, B, C moves B and C forward. The last slot must then be reset, because
    // its code survives the move and it would still count as occupied.
    std::move(s.begin() + slot + 1, s.end(), s.begin() + slot);
    s.back() = {};
    return true;
}

std::vector<BoilerplateSlot> BoilerplateSelection::Occupied(int category) const {
    std::vector<BoilerplateSlot> occupied;
    for (const BoilerplateSlot& slot : categorySlots(category)) {
        if (slot.occupied()) {
            occupied.push_back(slot);
        }
    }
    return occupied;
}

// Code 0 is excluded first, as it would match any empty slot.
bool BoilerplateSelection::HoldsCode(int category, int code) const {
    const Slots& s = categorySlots(category);
    return code != 0 &&
           std::any_of(s.begin(), s.end(), [code](const BoilerplateSlot& slot) { return slot.code == code; });
}

}  // namespace support
