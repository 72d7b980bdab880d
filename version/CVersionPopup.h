#pragma once

#include "controls/CExButton.h"
#include "controls/CExStatic.h"
#include "platform/ui/Dialog.h"
#include "version/SupportLink.h"

#include <QDateTime>
#include <QString>

namespace version {

// "バージョン情報" of the settings page: the program version, when the database was last updated, where the open
// class's database lies and the support page. Ends at once with 2 when the configuration does not list the open
// class; otherwise with 1 after OK.
class CVersionPopup : public platform::ui::Dialog {
public:
    explicit CVersionPopup(QWidget* parent = nullptr);

    const QString& supportPage() const { return m_link.address(); }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;

private:
    bool ReadData();

    controls::CExButton m_okButton;
    controls::CExStatic m_version;
    controls::CExStatic m_lastUpdate;
    controls::CExStatic m_locationCaption;
    controls::CExStatic m_notice;
    controls::CExStatic m_linkLabel;
    QDateTime m_lastUpdateTime;
    QString m_location;
    SupportLink m_link;
};

}  // namespace version
