/*
 * Goes through the dialog templates in the program's resources and returns the number of each that
 * has at least one control for entry, choice or ticking, leaving out a template that does not
 * load.
 */
#include "tests/screens/TypingTemplates.h"

#include "platform/ui/DialogTemplate.h"

#include <QDir>

#include <optional>

namespace tests {

std::vector<int> TypingTemplates() {
    std::vector<int> ids;
    for (const QString& file : QDir(QStringLiteral(":/dialogs")).entryList({QStringLiteral("*.json")}, QDir::Files)) {
        const int id = file.section(u'.', 0, 0).toInt();
        const std::optional<platform::ui::DialogTemplate> t = platform::ui::DialogTemplate::load(id);
        if (!t) {
            continue;
        }
        for (const platform::ui::ControlTemplate& c : t->controls) {
            if (c.kind == u"edit" || c.kind == u"combo" || c.kind == u"spin" || c.kind == u"EXGRID" ||
                c.kind == u"list" || c.kind == u"check" || c.kind == u"radio") {
                // One such control is enough; stopping here lists the id once.
                ids.push_back(id);
                break;
            }
        }
    }
    return ids;
}

}  // namespace tests
