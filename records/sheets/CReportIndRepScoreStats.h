#pragma once

#include "records/data/CDbIndividualRecord.h"
#include "records/sheets/PupilPages.h"
#include "records/sheets/PupilSheetOwner.h"
#include "reports/book/CReportBase.h"

#include <QString>

#include <array>
#include <map>
#include <vector>

namespace reports {
class CDbClassAchievement;
struct AchievementPupilRow;
}  // namespace reports

namespace records {

// The three choices of the viewpoint-by-unit list, as its screen's controls stand when a page is built.
struct ScoreStatsOptions {
    bool separateLanguage = true;  // 漢字 and 言葉 in rows of their own
    bool showScores = true;        // points, else marks, in the unit columns
    bool showAttitude = false;     // the attitude row of every subject
};

// What the sheet asks its screen beside the subjects: the choices, read afresh for every page.
class ScoreStatsOwner : public PupilSheetOwner {
public:
    virtual ScoreStatsOptions ReadScoreStatsOptions() const = 0;
};

// One possibly merged block of cells of the sheet: span, colours, text, format, font and up to five border lines
// (sides -1: none).
struct ScoreStatsBorder {
    int sides = -1;
    int style = 0;
    reports::ColorRef colour = 0;
};
struct ScoreStatsBlockStyle {
    int columns = 1;
    int rows = 1;
    reports::ColorRef background = 0xFFFFFF;
    QString text;
    reports::ColorRef textColour = 0;
    int format = 0;
    int font = 0;
    std::array<ScoreStatsBorder, 5> borders{};
};

// "観点別単元別一覧表" of one pupil: per chosen subject a row per viewpoint (and the attitude row when asked) and a
// total row, a column per tallied unit grouped by term, each term and the year closed by sum, full marks, rate and
// mark. Every value comes from the class-achievement data; a pupil the data lack gets the headings only.
class CReportIndRepScoreStats : public reports::CReportBase {
public:
    CReportIndRepScoreStats(reports::CReportBook& book, const reports::ReportSource& source, reports::ReportView* view,
                            const ScoreStatsOwner& owner, const reports::CDbClassAchievement& achievement);

    // The tallied units read again, the pupil's page built and shown.
    int ShowPupil(int pupilId);
    int BuildPage(int page) override;
    int SetupFonts() override;
    int SetupExtras() override;
    int SetupBody() override;

    // Reads the tallied units again (a range output builds its pages from what was read last).
    void ReloadTalliedUnits();
    // Some pupil of the class has a figure in a ticked subject's block, as the tally range leaves the achievement
    // data: units and viewpoint rows alone are headings.
    bool ShowsASubject() const;

    struct PageSubject {
        int subjectCode = 0;
        QString name;
    };
    struct PageTerm {
        int termCode = 0;
        QString name;
    };
    const std::vector<PageSubject>& pageSubjects() const { return m_subjects; }
    const std::vector<PageTerm>& pageTerms() const { return m_terms; }
    const std::map<int, int>& unitColumns() const { return m_unitColumns; }
    int pupilNumber() const { return m_pupil.number; }

    // ---- the cell operations of the sheet, on the current page
    void PutText(int column, int row, const QString& text, reports::ColorRef colour, int format, int font);
    void PutBlock(const ScoreStatsBlockStyle& style, int row, int column);
    // Nothing for a text that is no mark style's; the override font when not 0.
    void PutMark(int column, int row, const QString& mark, int fontOverride);
    // Nothing for a negative value.
    void PutScore(int value, int column, int row);
    // Weighted points or full marks kept in hundredths, exact (common::HundredthsText); nothing for a negative value.
    void PutPoints(long long hundredths, int column, int row);

private:
    const reports::AchievementPupilRow* pupilRow() const;
    QString settingsText() const;
    std::vector<int> shownViewpoints(int subject) const;
    void layOutBlock(int subject, int firstRow, int rows);
    void putUnitValues(int subject, int term, int column, int firstViewpointRow, const std::vector<int>& viewpoints,
                       const reports::AchievementPupilRow& pupil);
    void putSummaryValues(int subject, int term, int column, int firstViewpointRow, const std::vector<int>& viewpoints,
                          const reports::AchievementPupilRow& pupil);
    void setOffsets(int column, int row, double left, double top);

    const ScoreStatsOwner& m_owner;
    const reports::CDbClassAchievement& m_achievement;
    TalliedUnitMap m_tallied;
    PupilPages::Built m_pupil;
    PupilPages m_pages;
    std::vector<PageSubject> m_subjects;
    std::vector<PageTerm> m_terms;
    std::map<int, int> m_unitColumns;
    QString m_yearLabel;
    ScoreStatsOptions m_options;
};

}  // namespace records
