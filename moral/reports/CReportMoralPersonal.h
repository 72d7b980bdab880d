#pragma once

#include "moral/HeartCheckAnswers.h"
#include "moral/TendencyScoring.h"
#include "reports/book/CReportBase.h"

#include <map>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace moral {

// The per-pupil questionnaire sheet "個人票": a title block, then per content item of the grade's band, grouped
// under the viewpoints A to D, the item, its band text, the pupil's tendency and the related lessons. The masters
// are read once, for the class's grade and publisher at the time.
class CReportMoralPersonal : public reports::CReportBase {
public:
    CReportMoralPersonal(reports::CReportBook& book, const reports::ReportSource& source,
                         reports::ReportView* view = nullptr);

    // Reads the points, items, wording and lessons again.
    void LoadMasterData();
    // The pupil whose sheet the next build makes (`LoadPupilRecord` of the answers).
    void LoadPupilRecord(int pupilId);
    void SetRecord(const HeartCheckRecord& record) { m_record = record; }
    const HeartCheckRecord& record() const { return m_record; }
    const PersonalSheetMasters& masters() const { return m_masters; }

    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupBody() override;

    // Columns 2 and 3 of an item's row: the tendency's picture and the grade text with the comment.
    void PutItemTendency(int row, int itemIndex);
    // The rows of the page: the title, then per viewpoint its heading and its items.
    int lastRow() const { return m_counts.total() + 5; }

private:
    int headingRowOf(int viewpoint) const;
    int rowOfItem(int itemIndex) const;

    const classcontext::CClassContext& m_context;
    PersonalSheetMasters m_masters;
    HeartCheckRecord m_record;
    MoralViewpointCounts m_counts;
    std::map<int, ItemScore> m_scores;
};

// The sheet's title: "%d年 %s組 %d番　%s".
QString MoralPersonalTitle(int grade, const QString& className, int attendanceNo, const QString& name);
// The workbook's sheet and default name: "%d年%s組%d番 %s" and "個人票(%s).xls".
QString MoralPersonalSheetName(int grade, const QString& className, int attendanceNo, const QString& name);
QString MoralPersonalWorkbookName(const QString& sheetName);

}  // namespace moral
