// What a printer takes from the main frame in the program.
#include "app/CMainFrame.h"
#include "reports/engine/BookPrinter.h"

namespace reports {

void UseFrameTextRules(BookPrinter& printer) {
    if (const app::CMainFrame* frame = app::GetMainFrame()) {
        printer.SetLineBreakLists(frame->lineBreakHead(), frame->lineBreakEnd());
        printer.SetVerticalTextLists(platform::paint::verticalTextLists());
        printer.SetClassContext(&frame->ClassContext());
    }
}

}  // namespace reports
