#pragma once

namespace platform::ui {

// Installs, once, the rule of every one-line field (a line edit, the field of a spin box or of an editable list):
// a paste takes the first line of the clipboard's text, without tabs, and a blank paste changes nothing
// (platform/text/PastedLine.h). The field's own paste would keep the line break, which a name then carries into
// every file it is written to.
void installLinePasteRule();

}  // namespace platform::ui
