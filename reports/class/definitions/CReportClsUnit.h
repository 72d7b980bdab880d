#pragma once

#include "reports/book/CReportBase.h"
#include "reports/class/beans/UnitReportData.h"

#include <vector>

namespace evaluation {
class CGuideRepEvaluationMgr;
}

namespace reports {

// The per-unit score totals of one class (単元別得点集計表) on page 0: a title band, the caption, the term's
// totals, one column block per unit (its viewpoints, then 合計, 到達度, 評価 and, when asked, the unit's attitude
// mark), a row per pupil, the class-average row and a footer with the pupils per level. The texts come ready-made
// from CClsRepUnitBean, which fills the two output objects this definition owns.
class CReportClsUnit : public CReportBase {
public:
    CReportClsUnit(CReportBook& book, const ReportSource& source, ReportView* view = nullptr);

    // Without pupils the control draws nothing and the previous page stays in the book.
    int BuildPage(int page) override;
    int SetupFonts() override;
    int SetupHeadings() override;
    int SetupExtras() override;
    int SetupBody() override;

    // The display marks and the number of levels come from the manager's class; none leaves them empty.
    void SetEvaluationManager(evaluation::CGuideRepEvaluationMgr* manager) { m_manager = manager; }

    _stUnitReportData* data() { return &m_data; }
    ReportRows* rows() { return &m_rows; }
    // The page columns that carry evaluation marks, in column order.
    const std::vector<int>& markColumns() const { return m_markColumns; }
    // The row between the table and the footer, and the table's column count, of the last build.
    int spacerRow() const { return m_spacerRow; }
    int columnCount() const { return m_columnCount; }

private:
    struct TextCell {
        int format = 0;
        int slot = 0;
        ColorRef background = kNoFill;
        double offsetLeft = 0;
        double offsetTop = 0;
    };
    void put(int column, int row, const QString& text, const TextCell& style);
    bool isMarkColumn(int column) const;
    QString attitudeName() const;
    void layoutUnitBlocks(int firstColumn);
    void layoutPupilRows();
    void layoutFooter();
    void frameTable(int classRow);

    _stUnitReportData m_data;
    ReportRows m_rows;
    std::vector<int> m_markColumns;
    int m_spacerRow = 0;
    int m_columnCount = 0;
    evaluation::CGuideRepEvaluationMgr* m_manager = nullptr;
};

}  // namespace reports
