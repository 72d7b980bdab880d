#pragma once

#include "totals/CDbYearComparison.h"

#include <QString>

#include <vector>

class QWidget;

namespace totals::screens {

// What the teacher reads when classes of the list could not be read: which ones, and that their pupils are left
// out while the rest goes on; empty when every class was read.
QString ClassesLeftOutMessage(const std::vector<YearComparisonClass>& unreadable);

// Tells it over the screen that started the work, once for that work; nothing when every class was read.
void TellClassesLeftOut(QWidget* owner, const std::vector<YearComparisonClass>& unreadable);

}  // namespace totals::screens
