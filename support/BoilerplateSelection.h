#pragma once

#include "support/BoilerplateMasters.h"

#include <QString>

#include <array>
#include <vector>

namespace support {

// A sentence picked in the boilerplate picker: the item it was picked under, its code (0: the slot is empty) and
// its text.
struct BoilerplateSlot {
    int itemKey = -1;
    int code = 0;
    QString text;

    bool occupied() const { return code != 0; }
};

inline constexpr int kBoilerplateSlots = 3;

// The picker's three slots per category: one sentence per item, three items at most. The slots of every category
// are kept while the teacher moves between categories.
class BoilerplateSelection {
public:
    using Slots = std::array<BoilerplateSlot, kBoilerplateSlots>;

    void Clear();
    const Slots& categorySlots(int category) const;

    // The sentence goes into the slot of its item (replacing that item's sentence) or into the first empty one;
    // the slot's index, or -1 when three other items hold the slots.
    int Pick(int category, int itemKey, int code, const QString& text);
    // Drops the slot; the later ones move forward and the last becomes empty. False for an empty slot.
    bool Remove(int category, int slot);
    // The occupied slots in slot order.
    std::vector<BoilerplateSlot> Occupied(int category) const;
    bool HoldsCode(int category, int code) const;

private:
    Slots& at(int category);

    std::array<Slots, kBoilerplateCategories> m_slots{};
};

}  // namespace support
