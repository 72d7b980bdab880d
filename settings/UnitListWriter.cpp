/*
 * Holds one program-wide writer function that another part installs, and passes requests for the
 * unit list workbook on to it; without one, a request returns false and writes nothing.
 */
#include "settings/UnitListWriter.h"

namespace settings {

namespace {

UnitListWriter& installed() {
    static UnitListWriter writer;
    return writer;
}

}  // namespace

void InstallUnitListWriter(UnitListWriter writer) {
    installed() = std::move(writer);
}

bool HasUnitListWriter() {
    return static_cast<bool>(installed());
}

bool WriteUnitList(platform::ui::Dialog& dialog, const classcontext::CClassContext& context,
                   const std::vector<UnitListSubject>& subjects, const QString& path) {
    return installed() && installed()(dialog, context, subjects, path);
}

}  // namespace settings
