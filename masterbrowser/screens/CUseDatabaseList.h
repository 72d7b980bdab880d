#pragma once

#include "controls/CExButton.h"
#include "controls/CExComboBox.h"
#include "controls/grid/CExGrid.h"
#include "masterbrowser/MasterDataQueries.h"
#include "platform/ui/Dialog.h"

#include <memory>
#include <vector>

namespace masterbrowser::screens {

class CUseDatabase;
class CReportCardPointDlg;

// The example sentences of the page's selection, read-only, with two filters above them, a copy to the clipboard
// and the writing-help page. A new list is made for every selection; the filters go back into the page's
// selection when the list may be left.
class CUseDatabaseList : public platform::ui::Dialog {
public:
    explicit CUseDatabaseList(CUseDatabase& page, QWidget* parent = nullptr);
    ~CUseDatabaseList() override;

    controls::CExGrid& grid() { return m_grid; }
    controls::CExComboBox& filter1() { return m_filter1; }
    controls::CExComboBox& filter2() { return m_filter2; }
    // The help page, once it was asked for.
    CReportCardPointDlg* help() const { return m_help.get(); }

protected:
    bool onInitDialog() override;
    long onMessage(int message, const std::any& payload) override;
    void onCommand(int id, int code) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Open();
    void FillFilter(controls::CExComboBox& combo, const std::vector<FilterItem>& items, FilterValue& chosen);
    void DefineColumns();
    void FillRows();
    void Refill();
    void TakeFilters();
    void ToggleHelp();

    CUseDatabase& m_page;
    controls::CExComboBox m_filter1;
    controls::CExComboBox m_filter2;
    controls::CExButton m_copy;
    controls::CExButton m_helpButton;
    controls::CExGrid m_grid;
    std::unique_ptr<CReportCardPointDlg> m_help;
    std::vector<FilterItem> m_items1;
    std::vector<FilterItem> m_items2;
    ListLayout m_layout = ListLayout::Test;
};

}  // namespace masterbrowser::screens
