/*
 * Passes plain text to and from the application's clipboard through Qt, reporting a missing
 * clipboard as failure.
 */
#include "platform/clipboard/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform::clipboard {

bool setText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        return false;
    }
    clipboard->setText(text);
    // setText returns nothing, so reading the text back is how a refused write shows.
    return clipboard->text() == text;
}

std::optional<QString> text() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasText()) {
        return std::nullopt;
    }
    return data->text();
}

}  // namespace platform::clipboard
