#pragma once

#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}
namespace platform::ui {
class Dialog;
}

namespace settings {

// One subject of the unit list workbook: its sheet is named after it and holds the units of the chosen term slots.
struct UnitListSubject {
    int subjectCode = 0;
    QString subjectName;
    std::array<bool, 3> termFlags{true, true, true};
};

// Writes the unit list workbook of the open class, a sheet per subject, on the report placeholder of the unit
// settings dialog (10226). The report subsystem above this one does the writing: the program installs it. True when
// the workbook was written; the writer tells the user why it was not.
using UnitListWriter = std::function<bool(platform::ui::Dialog& dialog, const classcontext::CClassContext& context,
                                          const std::vector<UnitListSubject>& subjects, const QString& path)>;
void InstallUnitListWriter(UnitListWriter writer);
// False without an installed writer.
bool WriteUnitList(platform::ui::Dialog& dialog, const classcontext::CClassContext& context,
                   const std::vector<UnitListSubject>& subjects, const QString& path);
bool HasUnitListWriter();

}  // namespace settings
