#pragma once

#include "classcontext/ClassRecords.h"
#include "controls/CExButton.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"
#include "settings/NameListOutput.h"

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace settings {

inline constexpr std::size_t kSkinnedButtonCount = 12;

// The settings page on which the class teacher keeps the roster: up to 45 pupils with attendance number, name,
// reading (or the school's pupil code), gender and the transferred mark. The grid has 45 rows, or a row for each
// pupil of a roster that holds more (one written elsewhere), so that no pupil is hidden and none drops out of the
// roster at a save. Each row has its pupil record and its identity (the pupil's 児童管理番号, kNewPupil for a
// pupil the next save adds, kNoPupil for a row without one).
class CChgCfgNameList : public platform::ui::Dialog {
public:
    explicit CChgCfgNameList(QWidget* parent = nullptr);

    // The list's print and workbook output.
    NameListOutput* report() const { return m_report.get(); }

    // Writes a row from the record (an empty row without one) before the row, or at the end for kAppendAt.
    void AddRowAt(int position, const std::optional<classcontext::_stPupilInfo>& record);
    // Pupils of rows without a name are dropped; the others are numbered in row order.
    void AssignOrder();
    void ApplyColumnLimits();
    void ApplyIdLock();
    // True when an output may show the roster: unedited, or saved after asking.
    bool ConfirmSavedBeforeOutput();
    // Tells the first fault and answers false.
    bool ValidateRows();
    // True when saved; the roster of the class context is read again.
    bool SaveNameList();

    // The roster's files (CChgCfgNameListExchange.cpp).
    void ExportCsv();
    void ImportCsv();
    void ImportWithCodes();

    void InsertRow();
    void DeleteRow();
    void MoveRow(int step);
    void Discard();
    void Save();
    void SwitchMode();
    // The list's print preview (print) or workbook; the roster must be saved first.
    void OutputNameList(bool print);

    bool isEdited() const;
    bool idMode() const { return m_idMode; }
    const std::vector<classcontext::_stPupilInfo>& records() const { return m_records; }
    const std::vector<int>& rowIds() const { return m_rowIds; }
    // The rows the page holds: 45, or the saved roster's pupils when they are more.
    int rowCapacity() const { return m_capacity; }
    controls::CExGrid& grid() { return m_grid; }

    static constexpr int kAppendAt = 0x10000;

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void paintEvent(QPaintEvent* event) override;
    void onOK() override {}
    void onCancel() override {}

private:
    classcontext::CClassContext* context() const;
    bool restricted() const;
    void createGrid();
    void loadRows();
    void clearRows();
    // The rows anew from the records (identities theirs), blank rows up to the page's capacity.
    void rebuildRows(const std::vector<classcontext::_stPupilInfo>& records);
    // The records of the rows that hold a pupil, each with its row's identity.
    std::vector<classcontext::_stPupilInfo> listedPupils() const;
    void markRowGroups();
    void afterRowChange(int row, int columnIndex);
    void cellChanged(int row, const QString& column);
    void cellClicked(int row, const QString& column);
    void readRow(int row);
    void setThirdColumnFromRecords();
    QString cellText(const QString& column, int row) const;
    int largestNumber() const;
    void storeCheck(int id, int row);
    long mayClose();
    // The saved name of the row's pupil, empty for a row that holds none saved.
    QString savedName(int row) const;
    // Asks, naming them, before the save takes out of the roster the saved pupils no named row holds any more and
    // the teacher has not let go already (行削除): an emptied name, a row the files left out. True when they may go.
    bool confirmLeavingPupils();

    controls::CExGrid m_grid;
    std::array<controls::CExButton, kSkinnedButtonCount> m_buttons;
    std::vector<classcontext::_stPupilInfo> m_records;
    std::vector<int> m_rowIds;
    // The saved pupils the teacher let go at 行削除 since the roster was loaded or saved: the save asks no more.
    std::set<int> m_agreedRemovals;
    int m_capacity = 0;
    bool m_edited = false;
    bool m_idMode = false;
    bool m_loaded = false;
    std::unique_ptr<NameListOutput> m_report;
};

}  // namespace settings
