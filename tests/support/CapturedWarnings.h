#pragma once

#include <QStringList>
#include <QtMessageHandler>

namespace tests {

// Collects the warnings the program logs (qWarning, qCritical) while it lives, instead of printing them; the
// previous message handler comes back afterwards. One at a time.
class CapturedWarnings {
public:
    explicit CapturedWarnings(QStringList& into);
    ~CapturedWarnings();
    CapturedWarnings(const CapturedWarnings&) = delete;
    CapturedWarnings& operator=(const CapturedWarnings&) = delete;

private:
    QtMessageHandler m_previous = nullptr;
};

}  // namespace tests
