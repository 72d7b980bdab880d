/*
 * Asks the user questions through modal Qt dialogs, or through whichever prompter is installed in
 * their place. A call to prompter() picks the installed object or the built-in DialogPrompter,
 * which builds a dialog with the matching make function, runs it and turns the outcome into a
 * result code or an optional value. The make functions only configure and never show, so they also
 * work on their own. State shared between calls is the installed pointer and the custom colours
 * that Qt keeps for its colour dialog class.
 */
#include "platform/ui/Prompts.h"

#include "platform/fs/DriveKind.h"
#include "platform/ui/CharacterLimit.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace platform::ui {

namespace {

// Name of the dynamic property that makeMessageBox writes on each button and
// DialogPrompter::messageBox reads back, so the two must use the same key.
constexpr char kResultCode[] = "resultCode";

// Ties a result code to the Qt button that stands for it and to the caption that button shows.
struct ButtonText {
    int code;
    QMessageBox::StandardButton button;
    const char16_t* text;
};

// As a teacher's Japanese desktop captions them.
constexpr ButtonText kButtons[] = {
    {IDOK, QMessageBox::Ok, u"OK"},
    {IDCANCEL, QMessageBox::Cancel, u"キャンセル"},
    {IDABORT, QMessageBox::Abort, u"中止(&A)"},
    {IDRETRY, QMessageBox::Retry, u"再試行(&R)"},
    {IDIGNORE, QMessageBox::Ignore, u"無視(&I)"},
    {IDYES, QMessageBox::Yes, u"はい(&Y)"},
    {IDNO, QMessageBox::No, u"いいえ(&N)"},
};

constexpr char16_t kLookInLabel[] = u"ファイルの場所:";
constexpr char16_t kFileNameLabel[] = u"ファイル名(&N):";
constexpr char16_t kFolderNameLabel[] = u"フォルダー名(&N):";
constexpr char16_t kFileTypeLabel[] = u"ファイルの種類:";
constexpr char16_t kOpenLabel[] = u"開く(&O)";
constexpr char16_t kSaveLabel[] = u"保存(&S)";
constexpr char16_t kChooseFolderLabel[] = u"フォルダーの選択";
constexpr char16_t kCancelLabel[] = u"キャンセル";

// The order matters: makeMessageBox adds buttons in this order and takes the first as default when
// the request names none.
std::vector<int> buttonCodes(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return {IDOK};
        case MessageButtons::OkCancel:
            return {IDOK, IDCANCEL};
        case MessageButtons::YesNo:
            return {IDYES, IDNO};
        case MessageButtons::YesNoCancel:
            return {IDYES, IDNO, IDCANCEL};
        case MessageButtons::RetryCancel:
            return {IDRETRY, IDCANCEL};
    }
    return {IDOK};
}

// A code missing from the table yields the first entry, OK, so the returned reference is always
// valid.
const ButtonText& buttonText(int code) {
    for (const ButtonText& entry : kButtons) {
        if (entry.code == code) {
            return entry;
        }
    }
    return kButtons[0];
}

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None:
            return QMessageBox::NoIcon;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Stop:
            return QMessageBox::Critical;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

bool isFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// A dialog started in a folder that does not exist opens wherever the program was started.
QString existingStartFolder(const QString& wanted) {
    if (isFolder(wanted)) {
        return wanted;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return isFolder(documents) ? documents : QDir::homePath();
}

// Sets what file and folder dialogs share. The captions of the name field and the accept button
// differ by purpose, so each make function sets those itself.
void prepare(QFileDialog& dialog) {
    QList<QUrl> places = {QUrl::fromLocalFile(QDir::homePath())};
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (isFolder(documents)) {
        places << QUrl::fromLocalFile(documents);
    }
    // The media are listed anew for each dialog, so one mounted since the last question appears.
    for (const QString& media : fs::removableMediaFolders()) {
        places << QUrl::fromLocalFile(media);
    }
    dialog.setSidebarUrls(places);
    dialog.setLabelText(QFileDialog::LookIn, QString::fromUtf16(kLookInLabel));
    dialog.setLabelText(QFileDialog::FileType, QString::fromUtf16(kFileTypeLabel));
    dialog.setLabelText(QFileDialog::Reject, QString::fromUtf16(kCancelLabel));
}

// The name field's text goes to the request's check before the dialog resolves it against its folder.
class CheckedFileDialog final : public QFileDialog {
public:
    CheckedFileDialog(QWidget* owner, const QString& title, const QString& folder, const QString& filter,
                      std::function<bool(const QString&)> check)
        : QFileDialog(owner, title, folder, filter), m_check(std::move(check)) {}

    // Runs for the accept button and for Enter in the name field. The field is found by the object
    // name Qt gives it in its own widget dialog, which is why makeFileDialog turns the native
    // dialog off when there is a check.
    void accept() override {
        if (m_check) {
            const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (edit && !m_check(edit->text())) {
                // A name with a quotation mark has the dialog select its folder as if it were a chosen file, and
                // then that folder would stand for every name typed next.
                if (auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView"))) {
                    list->clearSelection();
                }
                // Returning without the base call leaves the dialog open and its exec() running.
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    std::function<bool(const QString&)> m_check;
};

// An accepted dialog with no selection, or with an empty first path, counts as a cancel, so
// callers never receive an empty path.
std::optional<QString> chosenPath(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty() ||
        dialog.selectedFiles().front().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front();
}

class DialogPrompter final : public Prompter {
public:
    int messageBox(const MessageBoxRequest& r) override {
        const std::unique_ptr<QMessageBox> box = makeMessageBox(r);
        box->exec();
        // With no clicked button to read, a box with a single button answers with that button's
        // code, so Ok gives IDOK; a box with several, such as YesNoCancel, gives IDCANCEL.
        if (const QAbstractButton* clicked = box->clickedButton()) {
            return clicked->property(kResultCode).toInt();
        }
        const auto codes = buttonCodes(r.buttons);
        return codes.size() == 1 ? codes.front() : IDCANCEL;
    }

    // The temporary dialog lives until the end of the full expression, so it outlasts exec() and
    // the path is copied out before it is destroyed.
    std::optional<QString> chooseFolder(const FolderRequest& r) override { return chosenPath(*makeFolderDialog(r)); }

    std::optional<QString> chooseFile(const FileRequest& r) override { return chosenPath(*makeFileDialog(r)); }

    std::optional<QColor> chooseColour(ColourRequest& r) override {
        const std::unique_ptr<QColorDialog> dialog = makeColourDialog(r);
        const bool chosen = dialog->exec() == QDialog::Accepted;
        // Copied back before the outcome is looked at, because the user may edit custom colours
        // and then cancel.
        for (int i = 0; i < kCustomColourCount; ++i) {
            r.customColours[static_cast<std::size_t>(i)] = QColorDialog::customColor(i);
        }
        return chosen ? std::optional<QColor>(dialog->selectedColor()) : std::nullopt;
    }

    std::optional<QString> askPassword(const PasswordRequest& r) override {
        const std::unique_ptr<QInputDialog> dialog = makePasswordDialog(r);
        if (dialog->exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        // An accepted empty field returns an empty string, which differs from the nullopt of a
        // cancel.
        return dialog->textValue();
    }
};

// Holds the replacement prompter, null while the real dialogs are in use. It is a plain pointer
// that is never deleted here, so whoever installs a prompter keeps it alive until another or
// nullptr is installed.
Prompter*& installed() {
    static Prompter* current = nullptr;
    return current;
}

}  // namespace

std::unique_ptr<QMessageBox> makeMessageBox(const MessageBoxRequest& r) {
    auto box = std::make_unique<QMessageBox>(qtIcon(r.icon), r.caption, r.text, QMessageBox::NoButton, r.owner);
    const auto codes = buttonCodes(r.buttons);
    for (const int code : codes) {
        const ButtonText& entry = buttonText(code);
        // Qt creates the standard button with its own caption, so the text is replaced after
        // adding.
        QPushButton* button = box->addButton(entry.button);
        button->setText(QString::fromUtf16(entry.text));
        button->setProperty(kResultCode, code);
    }
    // For YesNo, a default of 0 falls to the first code, IDYES, and so to the Yes button; IDNO
    // selects No.
    box->setDefaultButton(buttonText(r.defaultButton ? r.defaultButton : codes.front()).button);
    // Makes Escape and the title bar's close act as Cancel, so the code read back is IDCANCEL.
    if (std::find(codes.begin(), codes.end(), IDCANCEL) != codes.end()) {
        box->setEscapeButton(QMessageBox::Cancel);
    }
    return box;
}

std::unique_ptr<QFileDialog> makeFileDialog(const FileRequest& r) {
    std::unique_ptr<QFileDialog> dialog = std::make_unique<CheckedFileDialog>(
        r.owner, r.title, existingStartFolder(r.initialFolder), r.filter, r.nameCheck);
    prepare(*dialog);
    // The typed name is read from the dialog's own name field.
    if (r.nameCheck) {
        dialog->setOption(QFileDialog::DontUseNativeDialog);
    }
    dialog->setOption(QFileDialog::DontConfirmOverwrite, r.save);
    dialog->setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets a save name a file that does not exist yet; opening demands one that does.
    dialog->setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setLabelText(QFileDialog::FileName, QString::fromUtf16(kFileNameLabel));
    dialog->setLabelText(QFileDialog::Accept, QString::fromUtf16(r.save ? kSaveLabel : kOpenLabel));
    if (!r.fileName.isEmpty()) {
        dialog->selectFile(r.fileName);
    }
    return dialog;
}

std::unique_ptr<QFileDialog> makeFolderDialog(const FolderRequest& r) {
    auto dialog = std::make_unique<QFileDialog>(r.owner, r.title, existingStartFolder(r.initialFolder));
    prepare(*dialog);
    dialog->setFileMode(QFileDialog::Directory);
    // This option takes effect only in Directory mode, set just above.
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::FileName, QString::fromUtf16(kFolderNameLabel));
    dialog->setLabelText(QFileDialog::Accept, QString::fromUtf16(kChooseFolderLabel));
    return dialog;
}

std::unique_ptr<QColorDialog> makeColourDialog(const ColourRequest& r) {
    // The custom colours are the dialog class's own, shared by every colour dialog.
    for (int i = 0; i < kCustomColourCount && i < QColorDialog::customCount(); ++i) {
        // Set before the dialog is constructed so that it opens with them. This changes class-wide
        // state, even when the dialog is never shown.
        QColorDialog::setCustomColor(i, r.customColours[static_cast<std::size_t>(i)]);
    }
    auto dialog = std::make_unique<QColorDialog>(r.initial, r.owner);
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    return dialog;
}

std::unique_ptr<QInputDialog> makePasswordDialog(const PasswordRequest& r) {
    auto dialog = std::make_unique<QInputDialog>(r.owner);
    // Keeps the input a QLineEdit, which the echo mode and the length limit below depend on.
    dialog->setOption(QInputDialog::UsePlainTextEditForTextInput, false);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setWindowTitle(r.caption);
    dialog->setLabelText(r.text);
    dialog->setTextEchoMode(QLineEdit::Password);
    dialog->setOkButtonText(QString::fromUtf16(buttonText(IDOK).text));
    dialog->setCancelButtonText(QString::fromUtf16(buttonText(IDCANCEL).text));
    if (r.maxLength > 0) {
        // The dialog makes its line edit when the input mode is set.
        if (auto* edit = dialog->findChild<QLineEdit*>()) {
            platform::ui::limitCharacters(*edit, r.maxLength);
        }
    }
    return dialog;
}

std::optional<QString> Prompter::askPassword(const PasswordRequest&) {
    return std::nullopt;
}

// The choice is made on each call, so an installed prompter answers from the next question on.
Prompter& prompter() {
    static DialogPrompter dialogs;
    return installed() ? *installed() : dialogs;
}

void installPrompter(Prompter* p) {
    installed() = p;
}

int messageBox(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon, MessageButtons buttons,
               int defaultButton) {
    // The braces fill MessageBoxRequest by position, so their order must follow its fields.
    return prompter().messageBox({owner, text, caption, icon, buttons, defaultButton});
}

}  // namespace platform::ui
