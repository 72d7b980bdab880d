#pragma once

#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SpinButton.h"
#include "totals/CDbYearComparison.h"
#include "totals/PupilMatchingRows.h"

#include <memory>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace totals::screens {

class CYearComparisonOutputDlg;

// The matching of last year's pupils with this year's, one of this year's grades 2 to 6 at a time: this year's
// pupils on the left, the last-year pupils joined to them on the right, with the automatic matching, the locks,
// the change of a row's partner (dialog 387), the view of unlocked rows only, saving and cancelling. The rows are
// PupilMatchingRows'; the grid only shows them.
class CYearComparisonOutputVerificationDlg : public platform::ui::Dialog {
public:
    CYearComparisonOutputVerificationDlg(classcontext::CClassContext& context, std::vector<YearComparisonClass> classes,
                                         QString archive, CYearComparisonOutputDlg* owner = nullptr,
                                         QWidget* parent = nullptr);
    ~CYearComparisonOutputVerificationDlg() override;

    PupilMatchingRows& model() { return *m_rows; }
    controls::CExGrid& grid() { return m_grid; }
    bool edited() const { return m_rows && m_rows->edited(); }

    // The operations the match-target dialog calls; rows from 0.
    bool ChangeTarget(int target, int source);
    void ReleaseMatch(int row);
    int CountThisYearRows() const { return m_rows ? m_rows->CountThisYearRows() : 0; }
    // The row number (row + 1) of the row last clicked.
    int selectedRowNumber() const { return m_selectedRow; }
    // The work that opens the screen has told the classes that could not be read: it does not tell them again.
    void SetLeftOutTold(bool told) { m_leftOutTold = told; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void onOK() override {}
    void onCancel() override { close(); }
    void paintEvent(QPaintEvent* event) override;
    // The band follows the grid wherever the template's units put it.
    void showEvent(QShowEvent* event) override;

private:
    void setUpGrids();
    void placeBand();
    void LoadGrade(int grade);
    // The rows drawn anew: from the first (another grade), or where the grid was scrolled to.
    enum class RowsFrom { Top, Kept };
    void ShowRows(RowsFrom from);
    void colourRow(int row);
    void changeGrade();
    void autoMatch();
    bool save();
    void cancelEdits();
    void close();
    void cellClicked(const QString& column, int row);
    void selectDisplay(bool all);
    int chosenGrade() const;

    classcontext::CClassContext& m_context;
    std::vector<YearComparisonClass> m_classes;
    QString m_archive;
    CYearComparisonOutputDlg* m_owner;
    std::unique_ptr<PupilMatchingRows> m_rows;
    controls::CExGrid m_grid;
    controls::CExGrid m_header;
    MatchMethod m_method = MatchMethod::NameAndCode;
    int m_gradeIndex = 0;
    int m_selectedRow = 0;
    bool m_leftOutTold = false;
};

// The change of one row's last-year pupil: to another row by its number, or away from its this-year pupil.
class CYearComparisonOutputVerificationUpdateSettingDlg : public platform::ui::Dialog {
public:
    CYearComparisonOutputVerificationUpdateSettingDlg(QString description, CYearComparisonOutputVerificationDlg& owner);

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;

private:
    QString m_description;
    CYearComparisonOutputVerificationDlg& m_owner;
    platform::ui::SpinButton m_spin;
};

}  // namespace totals::screens
