#pragma once

#include <QString>

namespace store {
class XmlTableCursor;
}

namespace settings {

// 国語's term-end thresholds (期末観点評価) hold 言語 (105) and, since the masters list them, its parts 言葉 (152) and
// 漢字 (151), whose results the class reports show when a class does not merge them. A class made with earlier
// masters has 言語 alone. This adds each missing part for every grade and period that has 言語, with 言語's
// thresholds; nothing is saved. The number of rows added; -1 when the store refused them.
[[nodiscard]] int AddLanguagePartThresholds(store::XmlTableCursor& classCursor);

// The same on the class.xml of the archive, saved when a row was added. False when the rows could not be read or
// written or the save failed (told); nothing of the addition stays in the loaded document then.
[[nodiscard]] bool RepairLanguagePartThresholds(const QString& archive);

}  // namespace settings
