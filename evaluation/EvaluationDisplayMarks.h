#pragma once

#include <QString>

#include <array>

namespace evaluation {

class CGuideRepEvaluationMgr;

// The one-character marks by which the class reports show the levels A to E (stored per class in
// 学級集計得点表示, held in the evaluation manager's five slots).
using DisplayMarks = std::array<QString, 5>;
// A mark is one character as the teacher sees it (platform/text/WholeCharacters.h): 🌸 is one.
inline constexpr int kDisplayMarkLength = 1;

// The slots become the fields A to E of the table's first row; a missing row or field leaves its slot empty.
void LoadEvaluationMarks(CGuideRepEvaluationMgr& manager);
// The held marks, loaded first when the slot of A is empty. They are the open class's: the frame makes its manager
// anew for every class it opens (classcontext::ForgetOpenClass), so a manager never holds another class's marks.
DisplayMarks GetClassEvaluationMarks(CGuideRepEvaluationMgr& manager);
void SetClassEvaluationMarks(CGuideRepEvaluationMgr& manager, const DisplayMarks& marks);

// The marks a teacher changes: those of A, B and C.
using EditedMarks = std::array<QString, 3>;
enum class MarkSave { Saved, NotSaved, ClassUnreadable };
// Writes A, B and C into every row of the open class's 学級集計得点表示 and saves "class.xml" (a failed save tells
// why and leaves nothing of the change in the loaded document). Only a saved change reaches the held marks, whose D
// and E stay as they are.
[[nodiscard]] MarkSave SaveClassEvaluationMarks(CGuideRepEvaluationMgr& manager, const EditedMarks& marks);
// The display mark of level 0 (A) to 4 (E); empty for any other level or without a manager.
QString DisplayMarkOfLevel(const CGuideRepEvaluationMgr* manager, int level);
// The display mark of the level a stored mark "A" to "E" names; empty for any other text or without a manager.
QString DisplayMarkOfMark(const CGuideRepEvaluationMgr* manager, const QString& mark);
// The level 0 (A) to 4 (E) a stored mark "A" to "E" names; -1 for any other text.
int LevelOfMark(const QString& mark);
// The stored mark "A" to "E" of level 0 to 4; empty for any other level.
QString MarkOfLevel(int level);

}  // namespace evaluation
