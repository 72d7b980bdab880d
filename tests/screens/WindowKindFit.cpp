/*
 * Names a window's kind for output and checks the kind against the child style of its dialog
 * template.
 */
#include "tests/screens/WindowKindFit.h"

#include "platform/ui/DialogTemplate.h"

namespace tests {

QString kindName(platform::ui::WindowKind kind) {
    switch (kind) {
        case platform::ui::WindowKind::Screen:
            return u"画面"_qs;
        case platform::ui::WindowKind::Panel:
            return u"パネル"_qs;
        case platform::ui::WindowKind::Preview:
            return u"プレビュー"_qs;
        case platform::ui::WindowKind::Dialog:
            return u"ダイアログ"_qs;
    }
    // A value outside the enumeration gives an empty name.
    return {};
}

bool kindFitsTemplate(const platform::ui::Dialog& window) {
    const platform::ui::DialogTemplate* t = window.dialogTemplate();
    if (!t) {
        // Without a template there is no style to contradict the kind, so the window passes.
        return true;
    }
    const bool child = t->hasStyle(u"child"_qs);
    switch (window.kind()) {
        case platform::ui::WindowKind::Screen:
        case platform::ui::WindowKind::Panel:
            return child;
        case platform::ui::WindowKind::Preview:
            // A preview may have either style. By contrast, a child template passes for a Panel
            // and fails for a Dialog.
            return true;
        case platform::ui::WindowKind::Dialog:
            return !child;
    }
    return false;
}

}  // namespace tests
