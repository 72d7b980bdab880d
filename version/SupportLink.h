#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace controls {
class CExStatic;
}

namespace version {

// Hands the support page's address to the browser. When no browser takes it, the user is told to open it by hand;
// an address that is no web address goes nowhere, without a word.
void OpenSupportPage(QWidget* owner, const QString& address);

// Makes a static a link to the support page: blue, the hand cursor over it, a click opens the page
// (OpenSupportPage).
class SupportLink : public QObject {
public:
    void Attach(controls::CExStatic& label);
    void SetAddress(const QString& address) { m_address = address; }
    const QString& address() const { return m_address; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_address;
};

}  // namespace version
