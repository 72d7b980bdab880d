// Every dialog template, built as the program builds it at 96 dpi with the fonts in use: each control it shows lies
// whole inside the window the template makes.

#include "platform/ui/ControlClasses.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"

#include <QAbstractItemView>
#include <QComboBox>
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

// A pupil's name runs to 20 full-width characters; a box drawn narrower must still show it whole when dropped.
TEST(TemplateFit, EveryComboShowsAWholeLongNameWhenDropped) {
    const QStringList names = QDir(u":/dialogs"_qs).entryList({u"*.json"_qs});
    const QString longName = u"１２　長谷川原田山本小野寺佐々木左衛門之助太郎"_qs;
    int combos = 0;
    for (const QString& name : names) {
        const int id = name.chopped(5).toInt();
        Dialog dialog(id, WindowKind::Screen);
        ASSERT_TRUE(dialog.create());
        dialog.show();
        for (const ControlTemplate& c : dialog.dialogTemplate()->controls) {
            auto* combo = c.kind == u"combo" ? qobject_cast<QComboBox*>(dialog.item(c.id)) : nullptr;
            if (!combo) {
                continue;
            }
            ++combos;
            combo->addItem(u"1"_qs);
            combo->addItem(longName);
            combo->showPopup();
            const int needed = combo->view()->fontMetrics().horizontalAdvance(longName);
            EXPECT_GE(combo->view()->viewport()->width(), needed)
                << "dialog " << id << " combo " << c.id << " drawn " << combo->width() << " px wide";
            combo->hidePopup();
        }
    }
    EXPECT_GT(combos, 0);
}
