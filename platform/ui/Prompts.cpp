#include "platform/ui/Prompts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform::ui {

namespace {

QMessageBox::StandardButton standardButton(int code) {
    switch (code) {
        case IDOK:
            return QMessageBox::Ok;
        case IDCANCEL:
            return QMessageBox::Cancel;
        case IDABORT:
            return QMessageBox::Abort;
        case IDRETRY:
            return QMessageBox::Retry;
        case IDIGNORE:
            return QMessageBox::Ignore;
        case IDYES:
            return QMessageBox::Yes;
        case IDNO:
            return QMessageBox::No;
        default:
            return QMessageBox::NoButton;
    }
}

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

class DialogPrompter final : public Prompter {
public:
    int messageBox(const MessageBoxRequest& r) override {
        QMessageBox box(qtIcon(r.icon), r.caption, r.text, QMessageBox::NoButton, r.owner);
        const auto codes = buttonCodes(r.buttons);
        for (int code : codes) {
            box.addButton(standardButton(code));
        }
        box.setDefaultButton(standardButton(r.defaultButton ? r.defaultButton : codes.front()));
        if (std::find(codes.begin(), codes.end(), IDCANCEL) != codes.end()) {
            box.setEscapeButton(standardButton(IDCANCEL));
        }
        box.exec();
        for (int code : codes) {
            if (box.clickedButton() == box.button(standardButton(code))) {
                return code;
            }
        }
        return codes.size() == 1 ? codes.front() : IDCANCEL;
    }

    std::optional<QString> chooseFolder(const FolderRequest& r) override {
        const QString folder = QFileDialog::getExistingDirectory(r.owner, r.title, r.initialFolder);
        if (folder.isEmpty()) {
            return std::nullopt;
        }
        return folder;
    }

    std::optional<QString> chooseFile(const FileRequest& r) override {
        const QString start = r.fileName.isEmpty() ? r.initialFolder : r.initialFolder + u'/' + r.fileName;
        const QString file = r.save ? QFileDialog::getSaveFileName(r.owner, r.title, start, r.filter)
                                    : QFileDialog::getOpenFileName(r.owner, r.title, start, r.filter);
        if (file.isEmpty()) {
            return std::nullopt;
        }
        return file;
    }
};

Prompter*& installed() {
    static Prompter* current = nullptr;
    return current;
}

}  // namespace

Prompter& prompter() {
    static DialogPrompter dialogs;
    return installed() ? *installed() : dialogs;
}

void installPrompter(Prompter* p) {
    installed() = p;
}

int messageBox(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon, MessageButtons buttons,
               int defaultButton) {
    return prompter().messageBox({owner, text, caption, icon, buttons, defaultButton});
}

}  // namespace platform::ui
