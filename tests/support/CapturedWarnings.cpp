/*
 * Diverts Qt warnings and critical messages into a caller's list and passes other types on. A Qt
 * message handler is a plain function, so list and previous handler sit in globals.
 */
#include "tests/support/CapturedWarnings.h"

namespace tests {

namespace {

QStringList* g_into = nullptr;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (g_into && (type == QtWarningMsg || type == QtCriticalMsg)) {
        g_into->append(text);
    } else if (g_previous) {
        g_previous(type, context, text);
    }
}

}  // namespace

CapturedWarnings::CapturedWarnings(QStringList& into) {
    g_into = &into;
    m_previous = qInstallMessageHandler(collect);
    g_previous = m_previous;
}

CapturedWarnings::~CapturedWarnings() {
    // The old handler returns first, so collect is no longer installed when its pointers are
    // cleared.
    qInstallMessageHandler(m_previous);
    g_into = nullptr;
    g_previous = nullptr;
}

}  // namespace tests
