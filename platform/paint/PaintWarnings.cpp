#include "platform/paint/PaintWarnings.h"

#include <QDebug>

namespace platform::paint {

namespace {

WarningReporter& reporter() {
    static WarningReporter installed;
    return installed;
}

}  // namespace

void setWarningReporter(WarningReporter r) {
    reporter() = std::move(r);
}

void reportWarning(const QString& text) {
    if (reporter()) {
        reporter()(text);
    } else {
        qWarning().noquote() << text;
    }
}

}  // namespace platform::paint
