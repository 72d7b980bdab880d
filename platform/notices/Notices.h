#pragma once

#include <QString>

#include <optional>

namespace platform::notices {

// How a service that shows no window tells the user something and gets an answer: it hands a Notice to the
// installed Notices. The program installs notices that show a message box over its main window
// (platform::ui::PromptNotices); tests install recording ones. The vocabulary is the message box's.

enum class MessageIcon { None, Exclamation, Stop, Information, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

// The answers: result codes of message boxes and modal dialogs.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct Notice {
    QString text;
    std::optional<QString> caption;  // none: the program's title
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    int defaultButton = 0;  // a result code; 0 means the first button
};

class Notices {
public:
    virtual ~Notices() = default;
    // Shows the notice; the answer is a result code.
    virtual int show(const Notice& notice) = 0;
};

Notices& notices();
// Installs the notices of the program or of a test; nullptr restores the fallback, which nobody sees: it logs the
// text and declines (OK to a plain message, otherwise Cancel or No).
void installNotices(Notices* notices);

// The program's plain message: its title as caption; without an icon, a Yes/No question gets the question mark and
// anything else the exclamation mark.
int tell(const QString& text, MessageButtons buttons = MessageButtons::Ok, MessageIcon icon = MessageIcon::None);
// A message with a caption of its own.
int tell(const QString& text, const QString& caption, MessageIcon icon = MessageIcon::None,
         MessageButtons buttons = MessageButtons::Ok);

// The icon a plain message gets.
MessageIcon plainIcon(MessageButtons buttons, MessageIcon icon);

}  // namespace platform::notices
