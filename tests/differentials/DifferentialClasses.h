#pragma once

#include "tests/differentials/ClassReading.h"
#include "tests/differentials/ReadingDifference.h"
#include "tests/support/FullClass.h"

#include <QString>

#include <array>
#include <optional>

namespace tests::differentials {

// Where the differentials leave their tables: build/test-output/differentials/.
inline const QString kSuite = u"differentials"_qs;

// The display marks (学級集計得点表示 A to E) a class is given.
using DisplayMarks = std::array<QString, 5>;

// A class the differentials read: its options and its display marks.
struct ReadClass {
    FullClassOptions options;
    DisplayMarks marks;
};
// The class the differentials read: a generated class of every awkward shape, of a grade with 評定, its display marks
// あ い う え お.
ReadClass ClassB();
// Another class of B's grade: alike in every setting and mark but drawn from another seed, or, `apart`, with other
// marks (◎ ○ △ ▲ ×), the other level count and term division, and 欠席の扱い and 言語 the other way.
ReadClass ClassA(bool apart);
// Writes the marks into the class and saves it; false when it could not be written.
bool WriteDisplayMarks(const QString& archive, const DisplayMarks& marks);
// Stores in the class the page and screen its teacher logged out on (カレントダイアログ, カレントサブダイアログ of
// アプリケーション状態), which the next login opens first; false when it could not be written.
bool LeaveClassOn(const QString& archive, int page, int subScreen);
// The marks the class holds.
std::optional<DisplayMarks> StoredDisplayMarks(const QString& archive);

// Where 国語's 評定 of a pupil would follow the view: the pupil, the period (0 the year), the mean of the marks with
// 漢字 and 言葉 counted apart and the mean with 言語 counted once, on the 評定's scale, and the minimum written between
// them.
struct LanguageSensitiveGrade {
    int pupil = 0;
    int period = 0;
    QString apartMean;
    QString mergedMean;
    QString minimum;
};
// Writes a minimum of the guidance record's grades (指導要録評価段階 of the level count in use) between the two means
// of a pupil's 国語 in a period, the first pupil the per-pupil screens show when his means part, so that a grade that
// followed the view would differ; nullopt when no pupil's means part or no minimum fits between its neighbours.
std::optional<LanguageSensitiveGrade> PinGradeBetweenLanguageViews(const QString& archive);

// The class of the options in the folder, its display marks written; nullopt with `error` when it was not made.
std::optional<QString> MakeReadClass(FullClassFolder& folder, const ReadClass& read, QString& error);

// Writes the table of a differential to its file in the suite's folder, headed by `title`, and prints its summary.
void WriteDifferenceTable(const QString& file, const QString& title, const QStringList& rows);
// Writes the surfaces a reading held (where each stands, the cells it showed) beside the table, for a reader who asks
// what was compared.
void WriteSurfaceList(const QString& file, const Reading& reading);

}  // namespace tests::differentials
