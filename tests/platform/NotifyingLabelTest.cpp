// A static the template makes clickable (style "notify") tells its dialog of a click; the others stay silent.

#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Notifications.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// Records the id and code of each command, so that a click can be compared with an exact list.
class CommandLog : public Dialog {
public:
    explicit CommandLog(int templateId) : Dialog(templateId, platform::ui::WindowKind::Screen) {}
    std::vector<std::pair<int, int>> commands;

protected:
    void onCommand(int id, int code) override { commands.emplace_back(id, code); }
};

}  // namespace

TEST(NotifyingLabel, EveryClickableStaticOfEveryTemplateTellsItsDialog) {
    int clickable = 0;
    for (const QString& name : QDir(u":/dialogs"_qs).entryList({u"*.json"_qs})) {
        // Cuts the five characters of ".json", so a file 102.json opens template 102.
        const int id = name.chopped(5).toInt();
        CommandLog dialog(id);
        ASSERT_TRUE(dialog.create()) << id;
        dialog.show();
        for (const ControlTemplate& c : dialog.dialogTemplate()->controls) {
            // Statics with a negative id or without a widget are passed over, and so are hidden
            // ones, which no user could click.
            QWidget* label = c.kind == u"static" && c.id >= 0 ? dialog.item(c.id) : nullptr;
            if (!label || c.hasStyle(u"hidden"_qs)) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << id << " " << c.id);
            // Creating and showing the dialog, or the click before, may have logged commands; just
            // those of this click may count.
            dialog.commands.clear();
            QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
            if (c.hasStyle(u"notify"_qs)) {
                ++clickable;
                EXPECT_EQ(dialog.commands, (std::vector<std::pair<int, int>>{{c.id, STN_CLICKED}}));
            } else {
                EXPECT_TRUE(dialog.commands.empty());
            }
        }
    }
    // Guards against a run that found no clickable static and so proved nothing about them.
    EXPECT_GT(clickable, 0);
}
