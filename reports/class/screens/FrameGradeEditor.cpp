/*
 * Builds a grade editor that owns the results table it works on. Make checks for an open class,
 * loads the table under the guard, has the manager load its grades, and only then constructs the
 * editor.
 */
#include "reports/class/screens/FrameGradeEditor.h"

#include "app/CMainFrame.h"
#include "app/ScreenGuard.h"
#include "classdata/CTermViewpointResults.h"
#include "reports/class/screens/ClassTallyScreen.h"

namespace reports::classscreens {

// The base is initialised before m_ownResults, so it takes the raw pointer while the parameter
// still owns the table; the later move leaves the table's address unchanged.
FrameGradeEditor::FrameGradeEditor(std::unique_ptr<classdata::CTermViewpointResults> results,
                                   evaluation::CGuideRepEvaluationMgr& manager, int pupilId, QWidget* owner)
    : CClsRepScoreEvlSet(pupilId, manager.GetSelectedLevels(), &manager, results.get(), owner),
      m_ownResults(std::move(results)) {}

FrameGradeEditor::~FrameGradeEditor() = default;

std::unique_ptr<FrameGradeEditor> FrameGradeEditor::Make(QWidget* owner, int pupilId) {
    app::CMainFrame* frame = app::GetMainFrame();
    if (!frame || !frame->IsClassOpen()) {
        return nullptr;
    }
    auto results = std::make_unique<classdata::CTermViewpointResults>();
    if (!app::RunGuarded([&] { results->Load(&frame->ClassContext()); })) {
        return nullptr;
    }
    evaluation::CGuideRepEvaluationMgr& manager = frame->GuideRepEvaluationMgr();
    manager.LoadGrades();
    return std::unique_ptr<FrameGradeEditor>(new FrameGradeEditor(std::move(results), manager, pupilId, owner));
}

}  // namespace reports::classscreens
