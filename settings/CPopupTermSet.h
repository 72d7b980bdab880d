#pragma once

#include "controls/CExButton.h"
#include "controls/CExComboBox.h"
#include "platform/ui/Dialog.h"
#include "settings/TestSettingsRecords.h"

#include <QString>

#include <array>

namespace settings {

class CTestSettings;

// The per-term popup of the test settings page: for one subject, tests per term (学期刊) or per volume (上下刊),
// and for each slot its registration and its publisher, kind and textbook. It edits the page's model directly;
// 適用 keeps the edits, 取消 puts back what the subject had when the popup opened. Nothing is written to the class.
class CPopupTermSet : public platform::ui::Dialog {
public:
    explicit CPopupTermSet(QWidget* parent = nullptr);

    // Set by the opener before the popup runs.
    int grade = -1;
    int subjectCode = -1;
    int termDivision = -1;
    int evaluationLevels = -1;
    bool newClass = false;
    CTestSettings* model = nullptr;

    void FillContent();
    // Redraws the row of the slot code; -1 empties the row of 上下刊 that has no slot.
    void RefreshTermRow(int slotCode, int row);
    bool HasChanges() const;

    // The slot a row shows now; -1 when it shows none.
    int SlotOfRow(int row) const;

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void paintEvent(QPaintEvent* event) override;
    void onOK() override {}
    void onCancel() override { OnCancelOrClose(); }

private:
    struct KeptSlot {
        bool registered = false;
        int publisher = 0;
        int kind = -1;
        int textbook = -1;
        QString settingsFile;
    };

    _stTestSubject* subject() const;
    void OnIssueTypeChanged();
    void onRowCommand(int row, int id);
    void OnImportClicked(int row);
    void OnApply();
    void OnCancelOrClose();
    void applyColours();

    controls::CExComboBox m_issueType;
    std::array<controls::CExButton, 3> m_importButtons;
    bool m_keptUsed = false;
    int m_keptMode = kYearlyMode;
    std::array<KeptSlot, 6> m_kept;
};

}  // namespace settings
