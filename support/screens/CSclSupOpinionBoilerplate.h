#pragma once

#include "controls/CExButton.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"
#include "reports/book/CReportBook.h"
#include "reports/book/ReportOwner.h"
#include "reports/engine/BookPrinter.h"
#include "support/BoilerplateMasters.h"
#include "support/BoilerplateSelection.h"

#include <array>
#include <memory>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace support {
class CReportBoilerplate;
}  // namespace support

namespace support::screens {

class CSclSupOpinion;

// The boilerplate picker (文例集の呼び出し, dialog 381), a window of the opinion list: the master's sentences by
// category and item; up to three picked per category, one per item, pasted into the list's current opinion; the
// category's sentences as a workbook. Every showing starts on the first category with nothing picked.
class CSclSupOpinionBoilerplate : public platform::ui::Dialog, public reports::ReportOwner {
public:
    CSclSupOpinionBoilerplate(CSclSupOpinion& opener, classcontext::CClassContext& context);
    ~CSclSupOpinionBoilerplate() override;

    // Clears every category's picks and shows the category.
    void ShowCategory(int category);
    void OnCategoryButton(int category);
    void SelectItem(int row);
    void PickSentence(int row);
    void RemoveSelected();
    void OnPaste();
    void OnExportWorkbook();

    int category() const { return m_category; }
    const std::vector<BoilerplateItem>& items() const { return m_items; }
    const BoilerplateSelection& selection() const { return m_selection; }
    controls::CExGrid& sentenceGrid() { return m_sentences; }
    controls::CExGrid& selectedGrid() { return m_selected; }
    reports::CReportBook& book() { return m_book; }
    reports::BookPrinter& printer() { return m_printer; }

    int BuildReportPage(int page) override;
    void PrintPreviewClosed() override {}

protected:
    bool onInitDialog() override;
    long onMessage(int message, const std::any& payload) override;
    void onCommand(int id, int code) override;
    void onOK() override {}
    void onCancel() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetupGrids();
    void FillItemList();
    void FillSentenceGrid();
    void ShowSlots();
    void UpdateButtons();
    void PressCategory();

    CSclSupOpinion& m_opener;
    classcontext::CClassContext& m_context;
    controls::CExGrid m_sentences;
    controls::CExGrid m_selected;
    std::array<controls::CExButton, 10> m_buttons;
    int m_category = -1;
    std::vector<BoilerplateItem> m_items;
    BoilerplateItem m_currentItem;
    BoilerplateSelection m_selection;
    // Prints and writes the books; built before the definitions that bind their books to it and gone after them.
    reports::BookPrinter m_printer;
    reports::CReportBook m_book;
    std::unique_ptr<CReportBoilerplate> m_definition;
};

}  // namespace support::screens
