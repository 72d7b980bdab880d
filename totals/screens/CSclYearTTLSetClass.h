#pragma once

#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"
#include "totals/GradeTotalRecords.h"

#include <chrono>
#include <vector>

namespace totals {
class CDbGradeTotalSetting;
}  // namespace totals

namespace totals::screens {

// The class settings of the grade total: which classes of the grade take part and in which order (moves kept on
// the screen until 保存), the import of other installations' classes and the deletion of imported ones (both
// change the loaded "class.xml" at once), and the export of the own class for another installation.
class CSclYearTTLSetClass : public platform::ui::Dialog {
public:
    explicit CSclYearTTLSetClass(CDbGradeTotalSetting& setting, QWidget* parent = nullptr);

    controls::CExGrid& grid() { return m_grid; }
    const std::vector<GradeTotalClassRow*>& rows() const { return m_rows; }
    // How long the deletion waits for an imported archive in use (tests shorten it).
    void SetInUseWait(int tries, std::chrono::milliseconds pause) {
        m_waitTries = tries;
        m_waitPause = pause;
    }

    // The grid from the records, after reading them again when asked.
    void ShowRows(bool reload);

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void onOK() override {}
    void onCancel() override {}
    void paintEvent(QPaintEvent* event) override;

private:
    void Browse();
    void Import();
    void DeleteImported();
    void Move(bool up);
    void Export();
    void CopyFolder();
    // False when the settings did not reach the archive.
    bool Save();
    int currentRow() const;
    bool checked(int row) const;
    QString classLabel(const QString& className) const;
    void error(const QString& text);

    CDbGradeTotalSetting& m_setting;
    controls::CExGrid m_grid;
    std::vector<GradeTotalClassRow*> m_rows;
    int m_waitTries = 32;
    std::chrono::milliseconds m_waitPause{250};
};

}  // namespace totals::screens
