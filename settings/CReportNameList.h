#pragma once

#include "classcontext/ClassRecords.h"
#include "reports/book/CReportBase.h"

#include <QString>

#include <map>

namespace settings {

// The class name list: a table headed "児童名簿" with the attendance number and name of every pupil not transferred
// out, and the school's pupil code when asked for, ruled for 46 pupils or for as many as the class lists, on one
// sheet. The owner fills the pupil map and the class texts before each build.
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
    std::map<int, const classcontext::_stPupilInfo*>& pupils() { return m_pupils; }
    void SetShowStudentCode(bool show) { m_showStudentCode = show; }
    void SetClassTexts(const QString& gradeText, const QString& className);

private:
    int listedPupils() const;
    // The ruled table's last row: 46 pupils' rows at least, one for each pupil listed.
    int lastRuledRow() const;

    std::map<int, const classcontext::_stPupilInfo*> m_pupils;
    bool m_showStudentCode = false;
    QString m_gradeText;
    QString m_className;
};

inline constexpr char16_t kNameListSheetName[] = u"児童名簿";
inline constexpr char16_t kNameListWorkbookName[] = u"児童名簿(%1年%2組).xls";

}  // namespace settings
