/*
 * Passes a message to the installed Notices and returns the answer; while none is installed, a
 * fallback logs the text and answers at once. The installed pointer is not owned: its object must
 * live until another one or nullptr is installed.
 */
#include "platform/notices/Notices.h"

#include <QDebug>

namespace platform::notices {

namespace {

class UnseenNotices final : public Notices {
public:
    int show(const Notice& notice) override {
        qWarning().noquote() << "notice nobody sees:" << notice.caption.value_or(QString()) << notice.text;
        switch (notice.buttons) {
            case MessageButtons::Ok:
                return IDOK;
            case MessageButtons::YesNo:
                return IDNO;
            case MessageButtons::OkCancel:
            case MessageButtons::YesNoCancel:
            case MessageButtons::RetryCancel:
                return IDCANCEL;
        }
        // Reached only by a value outside the enumeration.
        return IDCANCEL;
    }
};

Notices*& installedNotices() {
    static Notices* current = nullptr;
    return current;
}

}  // namespace

Notices& notices() {
    static UnseenNotices unseen;
    return installedNotices() ? *installedNotices() : unseen;
}

void installNotices(Notices* n) {
    installedNotices() = n;
}

MessageIcon plainIcon(MessageButtons buttons, MessageIcon icon) {
    // An icon that was asked for wins: YesNo with Stop stays Stop, YesNo with None becomes
    // Question.
    if (icon != MessageIcon::None) {
        return icon;
    }
    return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageIcon::Question
                                                                                      : MessageIcon::Exclamation;
}

int tell(const QString& text, MessageButtons buttons, MessageIcon icon) {
    return notices().show({text, std::nullopt, plainIcon(buttons, icon), buttons});
}

int tell(const QString& text, const QString& caption, MessageIcon icon, MessageButtons buttons) {
    // The icon goes on unchanged here, so None stays None.
    return notices().show({text, caption, icon, buttons});
}

}  // namespace platform::notices
