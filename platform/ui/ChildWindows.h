#pragma once

#include <QFont>

class QWidget;

namespace platform::ui {

// What dialogs do to all their child controls at once. Buttons are push buttons, check boxes, radio buttons and
// group boxes; statics are labels. Nothing happens for a null dialog.

// Buttons get the button font, combo boxes the combo-box font.
void ApplySettingsFonts(QWidget* dialog, const QFont& buttonFont, const QFont& comboFont);
// Statics get the font.
void ApplyStaticFont(QWidget* dialog, const QFont& font);
// Every child control enabled or disabled.
void EnableChildren(QWidget* dialog, bool enable);

}  // namespace platform::ui
