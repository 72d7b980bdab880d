/*
 * Registers three sentence editor ids, one of which leads to either of two dialogs. When an editor
 * is asked for, the factory first obtains the open class's context, then works out which pupil,
 * term and subject are meant, and finally builds the dialog over its owner. An owner that
 * implements SentenceEditorOwner supplies the request and is also passed to the editor.
 */
#include "app/CMainFrame.h"
#include "app/ScreenRegistry.h"
#include "app/SentenceEditorOwner.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/Dialog.h"
#include "program/ProgramScreens.h"
#include "sentences/screens/CIndRepMiniRepSentence.h"
#include "sentences/screens/CRepPointSentenceDlg.h"
#include "sentences/screens/CTransYrRsltSentence.h"
#include "sentences/screens/CUnitOpinionSENT.h"

namespace program {

namespace {

// What the opening view asks: its own request when it makes one, else the class context's current pupil, term and
// subject.
app::SentenceEditorRequest requestOf(platform::ui::Dialog& owner, const classcontext::CClassContext& context) {
    // The owner's own request is used whole and is not completed from the context, so such a view
    // has to fill in every value its editor reads.
    if (const auto* asking = dynamic_cast<const app::SentenceEditorOwner*>(&owner)) {
        return asking->SentenceEditorRequestOf();
    }
    app::SentenceEditorRequest request;
    // The fallback takes the pupil from the screen values, but the term and subject from the
    // context's current selection.
    request.pupilId = context.screen().values.Number(classcontext::kRowCurrentPupil);
    request.termCode = context.CurrentTermCode();
    request.subjectCode = context.screen().currentSubjectCode;
    return request;
}

// Gives the frame's own context, not a copy, or null when there is no frame or no open class. The
// factories call it first because requestOf needs a context by reference.
classcontext::CClassContext* openClass() {
    app::CMainFrame* frame = app::GetMainFrame();
    return frame && frame->IsClassOpen() ? &frame->ClassContext() : nullptr;
}

}  // namespace

void RegisterSentenceEditors() {
    using namespace sentences::screens;
    app::RegisterScreen(
        app::kUnitSentenceEditor, {[](platform::ui::Dialog& owner) -> std::unique_ptr<platform::ui::Dialog> {
            classcontext::CClassContext* context = openClass();
            if (!context) {
                return nullptr;
            }
            // Only the pupil is used from the request; term and subject are not passed on. The
            // last argument is null when the owner is not a SentenceEditorOwner.
            return std::make_unique<CUnitOpinionSENT>(&owner, requestOf(owner, *context).pupilId, *context,
                                                      dynamic_cast<app::SentenceEditorOwner*>(&owner));
        }});
    app::RegisterScreen(
        app::kMiniReportSentenceEditor, {[](platform::ui::Dialog& owner) -> std::unique_ptr<platform::ui::Dialog> {
            classcontext::CClassContext* context = openClass();
            if (!context) {
                return nullptr;
            }
            // Takes the same inputs as the unit editor: the pupil, the class context and the owner
            // in both of its roles.
            return std::make_unique<CIndRepMiniRepSentence>(&owner, requestOf(owner, *context).pupilId, *context,
                                                            dynamic_cast<app::SentenceEditorOwner*>(&owner));
        }});
    app::RegisterScreen(app::kPointSentenceEditor,
                        {[](platform::ui::Dialog& owner) -> std::unique_ptr<platform::ui::Dialog> {
                            classcontext::CClassContext* context = openClass();
                            if (!context) {
                                return nullptr;
                            }
                            // Kept in a variable because several of its fields are needed and one
                            // of them chooses the dialog.
                            const app::SentenceEditorRequest request = requestOf(owner, *context);
                            auto* asking = dynamic_cast<app::SentenceEditorOwner*>(&owner);
                            // One template id serves two dialogs. With yearlyResults set, the
                            // editor for yearly results opens and gets no term code; otherwise the
                            // point editor opens and gets pupil, term and subject.
                            if (request.yearlyResults) {
                                return std::make_unique<CTransYrRsltSentence>(request.pupilId, request.subjectCode,
                                                                              &owner, *context, asking);
                            }
                            return std::make_unique<CRepPointSentenceDlg>(
                                request.pupilId, request.termCode, request.subjectCode, &owner, *context, asking);
                        }});
}

}  // namespace program
