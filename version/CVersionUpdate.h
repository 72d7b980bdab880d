#pragma once

#include "controls/CExButton.h"
#include "controls/CExStatic.h"
#include "platform/ipc/NamedEvent.h"
#include "platform/ui/Dialog.h"
#include "version/SupportLink.h"

#include <QString>

namespace version {

// "バージョン情報" of the login screen: the installed version, the masters' distribution date and the support
// page, with the master-data update and the check for a newer program by the updater. Ends with 1 after OK or a
// master-data update, 2 when the master data cannot be read.
class CVersionUpdate : public platform::ui::Dialog {
public:
    explicit CVersionUpdate(QWidget* parent = nullptr);

    void OnStartUpdater();
    void OnUpdateDatabase();

    const QString& supportPage() const { return m_link.address(); }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void paintEvent(QPaintEvent* event) override;

private:
    controls::CExButton m_okButton;
    controls::CExButton m_updaterButton;
    controls::CExButton m_updateDataButton;
    controls::CExStatic m_version;
    controls::CExStatic m_distribution;
    controls::CExStatic m_notice;
    controls::CExStatic m_linkLabel;
    QString m_distributionDate;
    SupportLink m_link;
    platform::ipc::NamedEvent m_handOverEvent;
};

}  // namespace version
