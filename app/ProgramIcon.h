#pragma once

class QWidget;

namespace app {

// The picture resource of the program's icon.
inline constexpr int kProgramIcon = 102;

// Gives a window of the program the program's icon in its caption.
void UseProgramIcon(QWidget& window);

}  // namespace app
