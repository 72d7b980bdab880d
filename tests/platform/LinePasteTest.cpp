// Ctrl+V into the one-line fields of a dialog: a line field, and the field of a spin box. What was copied from a
// spreadsheet cell comes with a line break after it; a name must not keep it.
#include "platform/ui/Dialog.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void pasteWithKeys(QWidget* field) {
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace

TEST(LinePaste, ALineFieldTakesTheFirstLineAndNothingOfABlank) {
    const struct {
        QString pasted;
        QString after;
    } cases[] = {
        {u"山田\r\n"_qs, u"山田"_qs},       {u"\r\n山田\r\n花子"_qs, u"山田"_qs},
        {u"山田\t花子"_qs, u"山田花子"_qs}, {u"山田\r花子"_qs, u"山田"_qs},
        {u" \r\n\t"_qs, u"前"_qs},
    };
    platform::ui::Dialog dialog(0, platform::ui::WindowKind::Screen);
    auto* field = new QLineEdit(u"前"_qs, &dialog);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    field->setFocus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        field->setText(u"前"_qs);
        field->selectAll();
        QGuiApplication::clipboard()->setText(c.pasted);
        pasteWithKeys(field);
        EXPECT_EQ(field->text(), c.after);
    }
    // Pasted where the caret stands, as the field's own paste does.
    field->setText(u"前後"_qs);
    field->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(u"中\r\n"_qs);
    pasteWithKeys(field);
    EXPECT_EQ(field->text(), u"前中後"_qs);
    // A field that takes no typing takes no paste.
    field->setReadOnly(true);
    pasteWithKeys(field);
    EXPECT_EQ(field->text(), u"前中後"_qs);
}

TEST(LinePaste, ASpinBoxTakesTheNumberOfTheFirstLine) {
    platform::ui::Dialog dialog(0, platform::ui::WindowKind::Screen);
    auto* spin = new QSpinBox(&dialog);
    spin->setRange(0, 100);
    spin->setValue(5);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    spin->setFocus();
    spin->selectAll();
    QGuiApplication::clipboard()->setText(u"42\r\n"_qs);
    pasteWithKeys(spin);
    EXPECT_EQ(spin->value(), 42);
}
