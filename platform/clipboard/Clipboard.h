#pragma once

#include <QString>

#include <optional>

namespace platform::clipboard {

// Puts Unicode text on the system clipboard; false when the clipboard cannot take it.
bool setText(const QString& text);
// The clipboard's Unicode text, or nullopt when it holds none.
std::optional<QString> text();

}  // namespace platform::clipboard
