#pragma once

#include <QFont>
#include <QString>

#include <atomic>

class QWidget;

namespace renovo {

// What the two windows of the updater share: their icon, their heavy text font and their dots.

void SetRenovoIcon(QWidget& window);
QFont RenovoTextFont(int pixels);

// The text of a tick of the dots animation: the base text with one, two, three dots, then none; the counter
// goes round 0 to 3.
QString DottedText(const QString& base, std::atomic<int>& counter);

}  // namespace renovo
