/*
 * Shows or hides a label according to a subject's take-out state, and sets its look when shown.
 * The state is reached from the main frame through its class context, and the result tells the
 * caller whether the label is on show.
 */
#include "app/LockedLabel.h"

#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassTestList.h"
#include "controls/CExStatic.h"

namespace app {

namespace {

using platform::paint::rgb;

constexpr unsigned kCentredSingleLine = 37;  // centred both ways, one line
constexpr int kLockedLabelFont = 1;
constexpr auto kCaptionedBack = rgb(240, 240, 224);
constexpr auto kScreenBack = rgb(255, 235, 235);
constexpr auto kLockedText = rgb(255, 0, 0);

}  // namespace

bool PaintLockedControl(controls::CExStatic& label, int subjectCode) {
    CMainFrame* frame = GetMainFrame();
    const classcontext::CClassContext* context = frame ? &frame->ClassContext() : nullptr;
    const classcontext::_stTakeOutState* state =
        context ? classcontext::FindTakeOutState(context->takeOutStates(), subjectCode) : nullptr;
    // No frame, no entry for the subject, external work or a subject not outside all end here;
    // hiding also removes a label that an earlier call showed.
    if (!context || context->externalWork() || !state || !state->outside) {
        label.hide();
        return false;
    }
    label.SetFormat(kCentredSingleLine);
    // The frame needs no test here, since the context is non-null only when there is a frame.
    const platform::paint::Font* font = frame->GetFont(kLockedLabelFont);
    label.SetFontOverride(font ? &font->qfont() : nullptr);
    const QWidget* parent = label.parentWidget();
    // A parent embedded in another widget is not a window and so gets the screen colour, whatever
    // its title flag.
    const bool captioned = parent && parent->isWindow() && parent->windowFlags().testFlag(Qt::WindowTitleHint);
    const auto back = captioned ? kCaptionedBack : kScreenBack;
    label.SetBackColor(back);
    label.SetBorder(0, back);
    label.SetTextColor(kLockedText);
    label.show();
    label.update();
    return true;
}

}  // namespace app
