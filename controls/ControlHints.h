#pragma once

#include <QString>

#include <functional>

namespace controls {

// The one-line help of a control id that buttons show while the mouse is over them. The program installs its
// hint table at start-up; without it no control has a hint.
using HintLookup = std::function<QString(int controlId)>;
void setHintLookup(HintLookup lookup);
QString hintFor(int controlId);

// Writes the text into the message pane of the main window's status bar.
void ShowStatusHint(const QString& text);
// Empties the message pane while it still shows the text (nothing was written since).
void ClearStatusText(const QString& shown);

}  // namespace controls
