#pragma once

#include "controls/grid/CExGrid.h"
#include "moral/MoralEvaluations.h"
#include "moral/MoralMasters.h"
#include "moral/MoralSentenceRule.h"
#include "platform/ui/Dialog.h"
#include "reports/book/ReportOwner.h"
#include "reports/engine/BookPrinter.h"

#include <memory>
#include <optional>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace moral {
class CReportMoralPortfolio;
}  // namespace moral

namespace moral::screens {

class CMoralTextBook;

// The portfolio (dialog 371): per term each pupil's marks A, B, C, the material of the most memorable lesson and
// its mark D, with the opinion sentence the sentence rule makes of them. The class's publisher, the sentence length
// and the material lead are chosen here; the screen saves the term, opens the sentence editor and the materials
// list, and previews or exports the portfolio sheet. A save that fails keeps the edits on screen.
class MoralPortfolio : public platform::ui::Dialog, public reports::ReportOwner {
public:
    explicit MoralPortfolio(QWidget* parent = nullptr);
    ~MoralPortfolio() override;

    controls::CExGrid& grid() { return m_grid; }
    bool changed() const { return m_changed; }
    const MoralEvaluationSet& evaluations() const { return m_set; }
    int termIndex() const { return m_termIndex; }
    CMoralTextBook* materialsWindow() const { return m_materials.get(); }
    reports::BookPrinter& printer() { return m_printer; }

    // The grid again from "class.xml" for the current term.
    void BuildGrid();
    // The mark typed as the number keys do: stored, coloured, and the cell on the right becomes current.
    void TypeMark(int mark);

    // ReportOwner: the sheet is built before the preview opens.
    int BuildReportPage(int page) override;
    void PrintPreviewClosed() override;

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void onTimer(int id) override;
    void onOK() override {}
    void onCancel() override {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool moralTeacher() const;
    bool publisherChosen() const { return m_publisher.has_value(); }
    MoralTermRecords* currentRecords();
    // The index of the current cell's column; -1 without a current cell.
    int currentColumn() const;
    void ReadContext();
    void InitScreen();
    void LoadPublishers();
    void LoadSentenceMasters();
    void SetLengthCaptions();
    void FillTermCombo();
    void SetMarkCell(int column, int row, int mark);
    void ColourMarkCell(int column, int row);
    void GridToRecords();
    // False when the term's rows did not reach the archive (the screen stays changed).
    bool SaveCurrentTerm();
    // The save question before an action; false when the user cancelled it or the save failed.
    bool AskSave();
    void ShowSentenceColumn();
    void RecheckLessonNumbers();
    void OnCellChanged(const QString& column, int row);
    void CycleMark(const QString& column, int row);
    void OnDeferredKey(int key);
    void OnSave();
    void OnCancelInput();
    long OnQueryClose();
    void OnTermChanged();
    void OnPublisherChanged();
    void OnMaterialOptionChanged(bool on);
    void OnLengthOptionChanged(bool shortSentence);
    void OnEditSentences();
    void OnShowMaterials();
    void OnPrint();
    void OnExportWorkbook();
    void PrepareSheet();
    void setRadio(int on, int off);
    void setAllChildrenEnabled(bool on);
    void paintVerticalText(class QPainter& painter, const QString& text, int x, int y);

    classcontext::CClassContext& m_context;
    controls::CExGrid m_grid;
    int m_grade = 0;
    int m_termIndex = 0;
    int m_termCode = 1;
    std::optional<MoralPublisherEntry> m_publisher;
    std::vector<MoralPublisherEntry> m_publishers;
    bool m_chooseItemListed = false;
    MoralEvaluationSet m_set;
    MoralSentenceRule m_rule;
    MoralClassOptions m_options;
    bool m_changed = false;
    bool m_busy = false;
    std::unique_ptr<CMoralTextBook> m_materials;
    // Writes the sheet; built before the sheet that binds its book to it and gone after it.
    reports::BookPrinter m_printer;
    std::unique_ptr<CReportMoralPortfolio> m_sheet;
};

}  // namespace moral::screens
