#pragma once

#include "reports/class/screens/CClsRepScoreEvlSet.h"

#include <memory>

namespace reports::classscreens {

// The grade editor as the screens open it by its dialog id: over the main frame's evaluation manager with its
// grades loaded, the level count in use, and a results table of the open class that the editor keeps while it
// lives. The first pupil is shown unless a pupil is given.
class FrameGradeEditor : public CClsRepScoreEvlSet {
public:
    // Null when no class is open or the class cannot be read (the user is then being logged out).
    static std::unique_ptr<FrameGradeEditor> Make(QWidget* owner, int pupilId = 0);
    ~FrameGradeEditor() override;

private:
    FrameGradeEditor(std::unique_ptr<classdata::CTermViewpointResults> results,
                     evaluation::CGuideRepEvaluationMgr& manager, int pupilId, QWidget* owner);

    std::unique_ptr<classdata::CTermViewpointResults> m_ownResults;
};

}  // namespace reports::classscreens
