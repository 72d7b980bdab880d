#pragma once

#include "reports/book/CReportBase.h"
#include "totals/YearComparisonFiles.h"
#include "totals/YearComparisonRecords.h"

#include <QString>

#include <vector>

namespace totals {

class CDbYearComparison;

// This year's year-comparison workbook, one page per grade 1 to 5 (sheet "%d年"): three heading rows (the subjects,
// their items, the school years 1 to 5 under every item) over the pupils of the grade, each with its grade, class,
// number, management code and name, this year's values in the column of its grade and, when it is matched with one
// of last year's pupils, last year's values of the school years before.
class CReportYearComparison : public reports::CReportBase {
public:
    // Reads the saved matches and the matched pupils' school years from the archive.
    CReportYearComparison(reports::CReportBook& book, const reports::ReportSource& source, reports::ReportView* view,
                          const QString& interannualArchive);

    // The data (not owned); its subject tables and results per grade.
    void SetData(const CDbYearComparison* data) { m_data = data; }

    // Page i holds grade i + 1.
    int BuildPage(int page) override;
    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupBody() override;

    // Columns of every page: the five pupil columns and five per item.
    int columnCount() const;
    bool hasMatches() const { return !m_matches.empty(); }

    inline static const char16_t* kDefaultFileFormat = u"経年比較_得点集計(%1年).xlsx";

private:
    int pupilRows() const;
    // The last-year record of each pupil of the page's grade, or null.
    std::vector<const LastYearPupil*> lastYearRows() const;

    const CDbYearComparison* m_data = nullptr;
    int m_grade = 1;
    std::vector<SavedMatch> m_matches;
    LastYearGrades m_lastYear;
};

}  // namespace totals
