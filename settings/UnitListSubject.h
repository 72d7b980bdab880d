#pragma once

#include <QString>

#include <array>

namespace settings {

// One subject of the unit list workbook: its sheet is named after it and holds the units of the chosen term slots.
struct UnitListSubject {
    int subjectCode = 0;
    QString subjectName;
    std::array<bool, 3> termFlags{true, true, true};
};

}  // namespace settings
