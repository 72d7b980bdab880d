#pragma once

#include "controls/CExButton.h"
#include "controls/CExStatic.h"
#include "platform/ui/Dialog.h"

#include <QString>

#include <optional>

namespace version {

// "更新確認": the distribution dates of the installed and the new master archive side by side, a red warning when
// the new one is older, and the question. Ends with 1 (更新する), 2 (キャンセル) or 3 when either archive's
// version table cannot be read.
class CUpdateDBCert : public platform::ui::Dialog {
public:
    // The path of the private copy of the new archive; an empty path is refused at once.
    explicit CUpdateDBCert(const QString& newArchiveCopy, QWidget* parent = nullptr);

    bool warnsOfOlderData() const { return m_warnsOfOlder; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void onOK() override { endDialog(1); }

private:
    // The distribution date of the archive into the display; false (after the message) when it cannot be read.
    std::optional<QDateTime> showDistributionDate(const QString& archive, controls::CExStatic& display);

    std::optional<QString> m_newArchive;
    controls::CExStatic m_newDate;
    controls::CExStatic m_currentDate;
    controls::CExStatic m_currentUpdate;
    controls::CExStatic m_question;
    controls::CExButton m_confirmButton;
    controls::CExButton m_cancelButton;
    bool m_warnsOfOlder = false;
};

}  // namespace version
