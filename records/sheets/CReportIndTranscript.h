#pragma once

#include "records/sheets/CReportPupilSheet.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace evaluation {
class CGuideRepEvaluationMgr;
}  // namespace evaluation

namespace records {

inline constexpr char16_t kTranscriptTitle[] = u"成績個表";

// The transcript: per ticked subject and shown viewpoint, for each term and the year, the units counted, the
// achievement rate and the mark, and per subject the year grade (評定). Landscape puts the viewpoints across the top
// and the periods down the side; portrait the other way round. One page per pupil.
//
// The screen hands it the grade manager it loaded.
class CReportIndTranscript : public CReportPupilSheet {
public:
    CReportIndTranscript(reports::CReportBook& book, const reports::ReportSource& source, const PupilSheetOwner& owner,
                         evaluation::CGuideRepEvaluationMgr& grades, reports::ReportView* view = nullptr);

    int BuildPage(int page) override;
    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupNotes() override;
    int SetupExtras() override;
    int SetupBody() override;

    int lastColumn() const { return m_lastColumn; }
    int lastRow() const { return m_lastRow; }
    // Where the page built last put each viewpoint (column across, row down) and each subject's first one.
    const std::map<int, int>& viewpointPositions() const { return m_viewpoints; }
    const std::map<int, int>& subjectPositions() const { return m_subjects; }

protected:
    // A result of a ticked subject's viewpoint that has a column or row.
    bool showsResult(const _stIndPointResult& result) const override;

private:
    struct Shown {
        int subjectCode = 0;
        std::vector<subjectdata::_stIndPointName> points;
    };
    // The ticked subjects with the viewpoints shown of each (漢字 and 言葉, or 言語, by the class's merge setting).
    std::vector<Shown> shownSubjects() const;
    int shownViewpointCount() const;
    bool separateLanguagePart(const subjectdata::_stIndPointName& point) const;
    int gradeLine() const;
    void layOut();
    void writeGrade(int subjectCode, std::optional<int> grade);

    evaluation::CGuideRepEvaluationMgr& m_grades;
    PupilPages::Built m_pupil;
    int m_lastColumn = 0;
    int m_lastRow = 0;
    int m_noteRow = 0;
    std::map<int, int> m_viewpoints;
    std::map<int, int> m_subjects;
    std::vector<int> m_separate;  // the columns or rows of 漢字 and 言葉 shown apart
};

}  // namespace records
