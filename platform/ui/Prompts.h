#pragma once

#include "platform/notices/Notices.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QColorDialog;
class QFileDialog;
class QInputDialog;
class QMessageBox;

namespace platform::ui {

// Every question the program asks the user goes through the installed Prompter, so tests can answer it.

// The message box's vocabulary is shared with the notices of the services that show no window.
using platform::notices::IDABORT;
using platform::notices::IDCANCEL;
using platform::notices::IDIGNORE;
using platform::notices::IDNO;
using platform::notices::IDOK;
using platform::notices::IDRETRY;
using platform::notices::IDYES;
using platform::notices::MessageButtons;
using platform::notices::MessageIcon;

struct MessageBoxRequest {
    QWidget* owner = nullptr;
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    int defaultButton = 0;  // a result code; 0 means the first button
};

struct FolderRequest {
    QWidget* owner = nullptr;
    QString title;
    QString initialFolder;
};

struct FileRequest {
    QWidget* owner = nullptr;
    bool save = false;
    QString title;
    QString filter;  // "ZIP圧縮書庫(*.zip)"
    QString initialFolder;
    QString fileName;
    // Save dialogs: asked with the name as the user typed it, before the dialog makes it a path ("1年/2組" is no
    // folder and file); false keeps the dialog open for another name, the check having said why. A save dialog
    // never asks before overwriting: its caller does, in its own words.
    std::function<bool(const QString& typedName)> nameCheck = {};
};

struct PasswordRequest {
    QWidget* owner = nullptr;
    QString caption;
    QString text;
    int maxLength = 0;  // 0: no limit
};

// The colour dialog's 16 custom colours: the dialog shows them and the user may change them, chosen or not.
inline constexpr int kCustomColourCount = 16;
using CustomColours = std::array<QColor, kCustomColourCount>;

struct ColourRequest {
    QWidget* owner = nullptr;
    QColor initial;
    CustomColours customColours;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual int messageBox(const MessageBoxRequest& request) = 0;
    // The chosen folder, or nullopt when the user cancelled.
    virtual std::optional<QString> chooseFolder(const FolderRequest& request) = 0;
    // The chosen file, or nullopt when the user cancelled.
    virtual std::optional<QString> chooseFile(const FileRequest& request) = 0;
    // The chosen colour, or nullopt when the user cancelled; the request's custom colours become the dialog's.
    virtual std::optional<QColor> chooseColour(ColourRequest& request) = 0;
    // The password typed, or nullopt when the user cancelled. It goes to the caller alone: no prompter keeps or
    // records it. One that was never asked for a password answers as a cancel.
    virtual std::optional<QString> askPassword(const PasswordRequest& request);
};

Prompter& prompter();
// Installs another prompter (tests); nullptr restores the one that asks through real dialogs.
void installPrompter(Prompter* prompter);

// The dialogs the prompter asks through, made ready to show; tests look at them without showing them.
// The message box of the request, its buttons captioned in Japanese whatever translation is loaded; each button's
// property "resultCode" holds the result code it gives.
std::unique_ptr<QMessageBox> makeMessageBox(const MessageBoxRequest& request);
// The open, save or folder dialog of the request, captioned in Japanese. It starts in the request's folder when that
// exists, otherwise in the documents folder (the home folder when there is none); its side bar offers the home and
// documents folders and the removable media mounted now.
std::unique_ptr<QFileDialog> makeFileDialog(const FileRequest& request);
std::unique_ptr<QFileDialog> makeFolderDialog(const FolderRequest& request);
// The full colour dialog with the request's colour chosen and its custom colours offered.
std::unique_ptr<QColorDialog> makeColourDialog(const ColourRequest& request);
// A one-line question whose text is hidden as it is typed, at most the request's length, with Japanese buttons.
std::unique_ptr<QInputDialog> makePasswordDialog(const PasswordRequest& request);

int messageBox(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon = MessageIcon::None,
               MessageButtons buttons = MessageButtons::Ok, int defaultButton = 0);

}  // namespace platform::ui
