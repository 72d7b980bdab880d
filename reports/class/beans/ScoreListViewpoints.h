#pragma once

#include "reports/class/achievement/CDbClassAchievement.h"

#include <QString>

#include <vector>

namespace reports {

// The print-out variants of 国語 and 算数, never columns of the score list.
inline constexpr int kPrintJapanese = 15;
inline constexpr int kPrintArithmetic = 35;
inline const QString kGradeColumnName = u"評定"_qs;

// What the score list reads of 教科種類 and 観点種類: the subjects in ランク order and every viewpoint kind.
struct ViewpointKinds {
    struct Kind {
        int subject = 0;
        int code = 0;
        QString name;
        int rank = 0;
    };
    std::vector<int> subjects;
    std::vector<Kind> kinds;  // in document order

    // The code of the subject's first attitude viewpoint (関意態 or 態度); 101 when it has none.
    int AttitudeCode(int subject) const;
};

// Reads both tables; throws store::CExceptionAppDb when either cannot be read.
ViewpointKinds LoadViewpointKinds(const QString& archive);

// The term-end viewpoints of every subject of 教科種類, run by run: where the cache's list stands on the subject,
// its records of that subject (and of the print-out variants that follow them); otherwise the subject's viewpoint
// kinds in ランク order, without its attitude viewpoint.
std::vector<_stViewpointListEntry> MergeViewpointLists(const std::vector<_stViewpointListEntry>& cached,
                                                       const ViewpointKinds& kinds);

// The indexes of the first run of the subject's entries.
std::vector<int> FirstRunOf(const std::vector<_stViewpointListEntry>& list, int subject);

// The viewpoints the score list never shows (the separately kept attitude parts 501 to 503).
bool IsLeftOutViewpoint(int code);

}  // namespace reports
