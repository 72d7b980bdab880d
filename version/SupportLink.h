#pragma once

#include <QObject>
#include <QString>

namespace controls {
class CExStatic;
}

namespace app::version {

// Makes a static a link to the support page: blue, the hand cursor over it, a click hands the address to the
// browser (only a web address goes; nothing is said when it does not).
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

}  // namespace app::version
