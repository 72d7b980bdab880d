#pragma once

#include "reports/class/screens/ClassTallyScreen.h"

#include "controls/CExButton.h"

#include <array>
#include <memory>

namespace evaluation {
class CGuideRepEvaluationMgr;
}

namespace reports {
class CClsRepPointBean;
class CDbClassAchievement;
namespace classdefinitions {
class CReportClsPoint;
}
}  // namespace reports

namespace reports::classscreens {

// The screen of the per-viewpoint score totals (観点別得点集計表) on the class-report page: the report of one
// subject for a term or the year, and on its right the options of the report, each kept in the class context so
// that the screen reopens as it was left. Every change rebuilds the data and the report; the report is previewed
// and printed, and written as a workbook or CSV.
class CClsRepPoint : public ClassTallyScreen {
public:
    explicit CClsRepPoint(QWidget* parent = nullptr);
    ~CClsRepPoint() override;

    // Builds page 0 again and sets every option control from the data; with no subject to show, the options are
    // disabled and the report stays as it is.
    void ShowReport();
    // The data rebuilt for the current options (guarded: false when the class could not be read).
    bool Build();
    // After the page's tally-range (202) or mark (373) dialog: the tally range counts again, then, with pupils,
    // the data and the report are rebuilt.
    void OnPageDialogClosed(int dialogId);

    // "観点別得点集計表(3年2組・算数・年間)" and the sheet name "算数(年間)" of the current choice.
    QString DefaultFileName() const;
    QString SheetName() const;

    CClsRepPointBean* bean() const { return m_bean.get(); }
    classdefinitions::CReportClsPoint* definition() const { return m_definition.get(); }
    // A pupil's score, rate or mark in the chosen subject and period: the names and 総合評価's counts of nobody are
    // headings only.
    bool DrawsABody() const override;

protected:
    bool onInitDialog() override;
    void InitScreen() override;
    void OnTallyCommand(int id, int code) override;

private:
    void onOption(int id);
    // Every option control on or off.
    void enableOptions(bool enable);
    void check(int id, bool on);
    bool isChecked(int id) const;
    int selection(int id) const;
    CDbClassAchievement* cache() const;
    QString subjectName() const;
    // The chosen term's name, or "年間".
    QString periodName() const;
    void preview();
    void exportWorkbook();
    void exportCsv();

    evaluation::CGuideRepEvaluationMgr* m_manager = nullptr;
    // The definition owns what the bean fills: the bean goes first.
    std::unique_ptr<classdefinitions::CReportClsPoint> m_definition;
    std::unique_ptr<CClsRepPointBean> m_bean;
    std::array<controls::CExButton, 3> m_buttons;
};

}  // namespace reports::classscreens
