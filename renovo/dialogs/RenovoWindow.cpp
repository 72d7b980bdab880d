/*
 * Builds the icon, font and animated text from the shared dialog constants, with no changing state
 * but the counter the caller passes in.
 */
#include "renovo/dialogs/RenovoWindow.h"

#include "platform/paint/Font.h"
#include "renovo/dialogs/RenovoDialogIds.h"

#include <QIcon>
#include <QWidget>

namespace renovo {

void SetRenovoIcon(QWidget& window) {
    window.setWindowIcon(QIcon(QStringLiteral(":/pictures/%1.png").arg(dialog::kIcon)));
}

QFont RenovoTextFont(int pixels) {
    platform::paint::FontRequest request;
    request.face = QString::fromUtf16(dialog::kTextFace);
    request.height = pixels;
    request.weight = dialog::kTextWeight;
    request.quality = platform::paint::FontQuality::Draft;
    return platform::paint::makeQFont(request);
}

QString DottedText(const QString& base, std::atomic<int>& counter) {
    static const QString kDots[] = {u"・"_qs, u"・・"_qs, u"・・・"_qs, QString()};
    // Counter 2 gives three dots and stores 3; counter 3 gives the bare text and stores 0. The
    // counter must not start negative, as it indexes the array.
    const int at = counter.load() % 4;
    counter = (at + 1) % 4;
    return base + kDots[at];
}

}  // namespace renovo
