#pragma once

namespace program {

// Shows the spreadsheet builder's messages and questions as the program's message boxes.
void InstallGridloomPrompts();

}  // namespace program
