#pragma once

#include "controls/CExButton.h"
#include "controls/grid/CExGrid.h"
#include "reports/book/CReportBook.h"
#include "reports/book/ReportOwner.h"
#include "reports/engine/BookPrinter.h"
#include "support/PupilOpinions.h"
#include "support/screens/CSclSupBase.h"

#include <array>
#include <memory>

namespace support {
class CReportChildOpinion;
class CReportChildOpinionSchoolSupport;
struct BoilerplateSlot;
}  // namespace support

namespace support::screens {

class CSclSupOpinionBoilerplate;

// The pupil opinion list (児童所見一覧表, dialog 380): each pupil's opinion of the current term, typed in the grid
// or pasted from the boilerplate picker; the term and the display mode; save and discard; the print and the two
// workbooks; the import of the list's workbook. A save that fails keeps the edits on screen.
class CSclSupOpinion : public CSclSupBase, public reports::ReportOwner {
public:
    CSclSupOpinion(classcontext::CClassContext& context, OpinionCodesTable& codes, QWidget* parent = nullptr);
    ~CSclSupOpinion() override;

    controls::CExGrid& grid() { return m_grid; }
    const PupilOpinionList& opinions() const { return m_list; }
    const OpinionCodesTable& codes() const { return m_codes; }
    bool IsEdited() const { return m_list.IsEdited(); }
    CSclSupOpinionBoilerplate* picker() const { return m_picker.get(); }
    bool pickerShown() const;
    reports::BookPrinter& printer() { return m_printer; }
    reports::CReportBook& book(bool withIds) { return withIds ? m_idBook : m_listBook; }

    // The picked sentences appended to the current cell's opinion, as far as they fit; the count handed in, or 0
    // when nothing could be pasted.
    int PasteSentences(const std::vector<BoilerplateSlot>& sentences);
    // Builds the opinion list (or the table with IDs) on page 0 as the only output page.
    void BuildReport(bool withIds);
    void ToggleBoilerplate();
    void HideBoilerplate();

    // ReportOwner: page 0 is built before every output.
    int BuildReportPage(int page) override;
    void PrintPreviewClosed() override;

protected:
    bool onInitDialog() override;
    long onMessage(int message, const std::any& payload) override;
    void onCommand(int id, int code) override;
    void onOK() override {}
    void onCancel() override {}
    void paintEvent(QPaintEvent* event) override;
    void RebuildGrid(int translateFrom) override;

private:
    void OnInitScreen();
    void LoadOpinions();
    // Saves the edits; reloads the model when the save landed. False when it did not.
    bool SaveOpinions();
    void BuildGrid(int translateFrom);
    void RestoreGridCell(const QString& column, int row, int translateFrom);
    void FillTermCombo();
    void OnCellChanged(int row);
    void OnTermChanged();
    void OnSave();
    void OnDiscard();
    long OnQueryClose();
    // The save question before an output (OK saves); false when cancelled or the save failed.
    bool SaveBeforeOutput();
    void OnPrint();
    void OnExportWorkbook(bool withIds);
    void OnImportWorkbook();
    QString termName() const;
    void setAllChildrenEnabled(bool on);

    OpinionCodesTable& m_codes;
    PupilOpinionList m_list;
    controls::CExGrid m_grid;
    std::array<controls::CExButton, 7> m_buttons;
    // Prints and writes the books; built before the definitions that bind their books to it and gone after them.
    reports::BookPrinter m_printer;
    reports::CReportBook m_listBook;
    reports::CReportBook m_idBook;
    std::unique_ptr<CReportChildOpinion> m_listReport;
    std::unique_ptr<CReportChildOpinionSchoolSupport> m_idReport;
    std::unique_ptr<CSclSupOpinionBoilerplate> m_picker;
};

}  // namespace support::screens
