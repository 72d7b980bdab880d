#include "platform/ui/RadioGroups.h"

#include <map>
#include <optional>

namespace platform::ui {

namespace {

// The innermost group box of the template that holds the point: its index among the controls.
std::optional<size_t> innermostBoxAt(const DialogTemplate& dialog, QPoint point) {
    std::optional<size_t> found;
    qint64 foundArea = 0;
    for (size_t i = 0; i < dialog.controls.size(); ++i) {
        const ControlTemplate& box = dialog.controls[i];
        if (box.kind != u"group" || !box.rect.contains(point)) {
            continue;
        }
        const qint64 area = qint64(box.rect.width()) * box.rect.height();
        if (!found || area < foundArea) {
            found = i;
            foundArea = area;
        }
    }
    return found;
}

}  // namespace

std::vector<std::vector<int>> RadioGroupsOf(const DialogTemplate& dialog) {
    constexpr size_t kOutsideEveryBox = static_cast<size_t>(-1);
    std::vector<std::vector<int>> groups;
    // The group each box (or the dialog itself) is filling now.
    std::map<size_t, size_t> open;
    for (const ControlTemplate& c : dialog.controls) {
        if (c.kind != u"radio") {
            continue;
        }
        const size_t box = innermostBoxAt(dialog, c.rect.center()).value_or(kOutsideEveryBox);
        const auto it = open.find(box);
        if (it == open.end() || c.hasStyle(u"group"_qs)) {
            open[box] = groups.size();
            groups.push_back({c.id});
        } else {
            groups[it->second].push_back(c.id);
        }
    }
    std::erase_if(groups, [](const std::vector<int>& group) { return group.size() < 2; });
    return groups;
}

}  // namespace platform::ui
