// Every dialog template, built as the program builds it at 96 dpi with the fonts in use: each control it shows lies
// whole inside the window the template makes.

#include "platform/ui/ControlClasses.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace platform::ui;

TEST(TemplateFit, EveryControlLiesInsideItsTemplatesWindow) {
    const QStringList names = QDir(u":/dialogs"_qs).entryList({u"*.json"_qs});
    ASSERT_FALSE(names.isEmpty());
    // The program's own control classes, as it registers them at start.
    for (const QString& className : {u"EXGRID"_qs, u"EXREPORT"_qs}) {
        if (!isControlClassRegistered(className)) {
            registerControlClass(className, createPlaceholderWindow);
        }
    }
    for (const QString& name : names) {
        const int id = name.chopped(5).toInt();
        SCOPED_TRACE(id);
        Dialog dialog(id, WindowKind::Screen);
        ASSERT_TRUE(dialog.create());
        const QRect window = dialog.rect();
        for (const ControlTemplate& c : dialog.dialogTemplate()->controls) {
            const QWidget* control = c.id >= 0 ? dialog.item(c.id) : nullptr;
            if (!control || c.hasStyle(u"hidden"_qs)) {
                continue;
            }
            const QRect place = control->geometry();
            EXPECT_TRUE(window.contains(place)) << c.id << " " << c.kind.toStdString() << " at " << place.x() << ","
                                                << place.y() << " " << place.width() << "x" << place.height()
                                                << " in a window of " << window.width() << "x" << window.height();
        }
    }
}
