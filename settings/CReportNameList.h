#pragma once

#include "classcontext/ClassRecords.h"
#include "reports/book/CReportBase.h"

#include <QString>

#include <vector>

namespace settings {

// The class name list: a one-page table headed "児童名簿" with the attendance number and name of every pupil not
// transferred out, and the school's pupil code when asked for. A class larger than the table's 46 rows gets a row
// per pupil within the same height. The owner fills the pupil map and the class
// texts before each build.
class CReportNameList : public reports::CReportBase {
public:
    CReportNameList(reports::CReportBook& book, const reports::ReportSource& source,
                    reports::ReportView* view = nullptr);

    int BuildPage(int page) override;
    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupBody() override;

    // By 出席番号; the records are the roster's.
    std::vector<const classcontext::_stPupilInfo*>& pupils() { return m_pupils; }
    void SetShowStudentCode(bool show) { m_showStudentCode = show; }
    void SetClassTexts(const QString& gradeText, const QString& className);

private:
    // The rows of the ruled table: one per listed pupil, at least those a small class shows.
    int tableRows() const;
    int lastRuledRow() const;

    std::vector<const classcontext::_stPupilInfo*> m_pupils;
    bool m_showStudentCode = false;
    QString m_gradeText;
    QString m_className;
};

inline constexpr char16_t kNameListSheetName[] = u"児童名簿";
inline constexpr char16_t kNameListWorkbookName[] = u"児童名簿(%1年%2組).xls";

}  // namespace settings
