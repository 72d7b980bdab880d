#pragma once

#include <QString>

namespace store {
class XmlTableCursor;
}

namespace settings {

// The review prints ＜形成プリント＞ of 国語 (15) and 算数 (35) need term-end thresholds (期末教科評価, 期末観点評価)
// of their own for their per-viewpoint and per-unit totals; a class made with earlier masters has none. For a review
// print whose units the class holds, this adds, for every grade and period of the subject it reviews (10, 30), the
// missing subject row and one row per viewpoint its units carry, with the reviewed subject's thresholds: those of
// the same viewpoint where it has one, else the subject's. Nothing is saved. The number of rows added; -1 when the
// store refused them.
[[nodiscard]] int AddReviewPrintThresholds(store::XmlTableCursor& classCursor);

// The same on the class.xml of the archive, saved when a row was added. False when the rows could not be read or
// written or the save failed (told); nothing of the addition stays in the loaded document then.
[[nodiscard]] bool RepairReviewPrintThresholds(const QString& archive);

}  // namespace settings
