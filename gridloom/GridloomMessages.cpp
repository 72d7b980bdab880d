#include "gridloom/GridloomMessages.h"

#include "gridloom/ConverterNotice.h"
#include "platform/fs/TemporaryFiles.h"
#include "platform/notices/Progress.h"
#include "platform/spreadsheet/LegacyConverter.h"

#include <QDebug>

namespace gridloom {

namespace {

// Without a program to ask, a message is written to the log and every question is answered No.
class LoggedMessages : public GridloomMessages {
public:
    bool show(const QString& text, const QString& caption, MessageButtons) override {
        qWarning().noquote() << caption << ':' << text;
        return false;
    }
};

GridloomMessages* g_installed = nullptr;
bool g_converterNoticeShown = false;

}  // namespace

void installMessages(GridloomMessages* installed) {
    g_installed = installed;
}

GridloomMessages& messages() {
    static LoggedMessages logged;
    return g_installed ? *g_installed : logged;
}

void installProgress(platform::notices::Progress* progress) {
    platform::notices::installProgress(progress);
}

void installTemporaryFolderRule(QString (*rule)()) {
    platform::fs::installTemporaryFolderRule(rule);
}

void setConverterProgram(const QString& program) {
    platform::spreadsheet::LegacyConverter::setProgram(program);
}

void setConverterTimeLimit(int milliseconds) {
    platform::spreadsheet::LegacyConverter::setTimeLimit(std::chrono::milliseconds(milliseconds));
}

void resetConverterNotice() {
    g_converterNoticeShown = false;
}

void tellConverterMissing(const QString& text) {
    if (g_converterNoticeShown) {
        return;
    }
    g_converterNoticeShown = true;
    messages().show(text, QStringLiteral("注意"), MessageButtons::Ok);
}

}  // namespace gridloom
