#include "app/ScreenRegistry.h"

#include "platform/ui/Dialog.h"

#include <map>

namespace app {

namespace {

std::map<int, ScreenEntry>& registry() {
    static std::map<int, ScreenEntry> entries;
    return entries;
}

}  // namespace

void RegisterScreen(int dialogId, ScreenEntry entry) {
    registry()[dialogId] = std::move(entry);
}

void ClearScreenRegistry() {
    registry().clear();
}

const ScreenEntry* FindScreen(int dialogId) {
    const auto it = registry().find(dialogId);
    return it != registry().end() && it->second.make ? &it->second : nullptr;
}

bool IsScreenAvailable(int dialogId) {
    return FindScreen(dialogId) != nullptr;
}

std::vector<int> RegisteredScreenIds() {
    std::vector<int> ids;
    for (const auto& [id, entry] : registry()) {
        if (entry.make) {
            ids.push_back(id);
        }
    }
    return ids;
}

std::unique_ptr<platform::ui::Dialog> MakeScreen(int dialogId, platform::ui::Dialog& owner) {
    const ScreenEntry* entry = FindScreen(dialogId);
    return entry ? entry->make(owner) : nullptr;
}

}  // namespace app
