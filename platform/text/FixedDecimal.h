#pragma once

#include <QString>

namespace platform::text {

// A number written with a decimal point and `decimals` digits after it ("2.5", "0.000000"), rounded as the C
// library's "%.*f" rounds, whatever the machine's language: a file or a setting holds the same text on every
// machine, where "%f" would write "2,5" under a language of decimal commas and every reader would take it as 2.
QString fixedDecimal(double value, int decimals);

}  // namespace platform::text
