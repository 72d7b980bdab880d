#pragma once

#include "records/data/CDbPersonalPointReport.h"
#include "records/sheets/MiniReportGraphData.h"
#include "records/sheets/MiniReportOptions.h"
#include "records/sheets/PupilPages.h"
#include "reports/book/CReportBase.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace classcontext {
struct _stPupilInfo;
}

namespace platform::paint {
class Font;
}

namespace reports {
struct ReportGraphDrawRequest;
}

namespace records {

class CDbPersonalUnitReport;
class CIndRepTermEndOpinion;
class PupilSheetOwner;
struct _stIndExpectedRate;

// The graph ids of a card's cells: unit bars, viewpoint charts, viewpoint lists, then the legend.
inline constexpr int kMiniBarIds = 0;
inline constexpr int kMiniChartIds = 1000;
inline constexpr int kMiniListIds = 1500;
inline constexpr int kMiniLegendId = 2000;

// The base of the two mini report cards: a book of a page per pupil (PupilPages says whose), filled from the shown
// pupil's unit and viewpoint data, the screen's options and the term-end opinions, which the screen hands over before
// every build and owns. The card reads nothing of the class document itself.
class CReportMiniReportBase : public reports::CReportBase {
public:
    CReportMiniReportBase(reports::CReportBook& book, const reports::ReportSource& source, reports::ReportView* view,
                          const PupilSheetOwner& owner);

    // The page's pupil: the card's data prepared, the page built, its print titles set.
    int BuildPage(int page) override;

    void SetSources(const std::vector<_stIndExpectedRate>* expected, const MiniReportOptions* options,
                    const CIndRepTermEndOpinion* opinions);
    void SetUnitSource(const CDbPersonalUnitReport* unit) { m_unitSource = unit; }
    void SetViewpointSource(const CDbPersonalPointReport* viewpoints) { m_viewpointSource = viewpoints; }
    // 関心・意欲・態度 shown on the card.
    void SetAttitudeShown(bool shown) { m_attitudeShown = shown; }
    bool attitudeShown() const { return m_attitudeShown; }

    // Draws a graph cell by its id, with the fonts of the device that asks; an id the card does not draw draws
    // nothing.
    void DrawGraph(const reports::ReportGraphDrawRequest& request) const;

    // A ticked subject gives the card of the chosen term a figure of some pupil, or the teacher's own text.
    virtual bool ShowsASubject() const = 0;

    // The number printed on the page built last.
    int pageNumber() const { return m_built.number; }
    // Builds the page that shows the pupil (the last one for a pupil without a page of his own) and gives it.
    int BuildShownPage(int pupilId);
    // Builds the pupil's page and shows it.
    virtual int ShowPupil(int pupilId) = 0;
    const std::vector<_stPointReportSubject>& viewpointSubjects() const { return m_viewpointSubjects; }

    // The subjects in the order the cards show them.
    static constexpr std::array<int, 5> kCardSubjects = {10, 30, 40, 20, 50};

protected:
    virtual void PrepareData() {}
    virtual void AfterBuild() {}
    virtual void DrawViewpointChart(const reports::ReportGraphDrawRequest&) const {}
    virtual void DrawViewpointList(const reports::ReportGraphDrawRequest&) const {}
    virtual void DrawUnitBar(const reports::ReportGraphDrawRequest&) const {}
    virtual void DrawLegend(const reports::ReportGraphDrawRequest&) const {}

    // The viewpoint blocks of the card's subjects, in card order.
    void CopyViewpointSubjects();
    // The roster's pupil of the page.
    const classcontext::_stPupilInfo& PagePupil() const;
    // "%d年%s組%d番 %s" of the page's pupil.
    QString PupilLine() const;
    // The subject's name, a two-character one with an ideographic space between its characters.
    QString SubjectHeading(int subjectCode) const;
    // The 期コード of the options' term.
    int TermCode() const;
    // The options' title, "ミニ通知表" when empty.
    QString Title() const;
    // Whether a viewpoint of the subject appears in the card's charts: the attitude viewpoint only when shown
    // (英語's always), one of 漢字/言葉 or 言語 by the class's merge choice, and only those the screen shows.
    bool ChartShowsViewpoint(int subjectCode, const _stPointReportItem& viewpoint) const;
    // 国語's 漢字 and 言葉 while the class merges them into 言語, or 言語 while it does not.
    bool LanguageMergeHides(int subjectCode, int viewpointCode) const;
    // The chart record of a subject: its shown viewpoints with the pupil's rates and, with a marker, the class
    // averages or expected scores.
    std::unique_ptr<MiniReportGraphData> ViewpointGraph(const _stPointReportSubject& block, bool withMarker) const;
    // Draws a radar chart of the request's record in its cell, the marker series (if any) under the pupil's.
    static void DrawChart(const reports::ReportGraphDrawRequest& request, const platform::paint::Font* font,
                          int radius);
    // Draws the radar legend: "個人評価", and the marker's series only when a chart of the page drew it.
    void DrawChartLegend(const reports::ReportGraphDrawRequest& request, const platform::paint::Font* font, double x,
                         double y, double sampleLength) const;

    // A ticked subject has a unit of the card's term with a class average: some pupil's unit rate and total.
    bool RatesATickedUnit() const;
    // A ticked subject has a charted viewpoint with a class rate in the card's term.
    bool RatesATickedViewpoint() const;
    // Some pupil an output carries has a 総評 written for the card's term of a subject `drawn` says the card draws.
    bool WritesAnOpinionOf(const std::function<bool(int subjectCode)>& drawn) const;
    // A ticked subject of the card's order with a viewpoint block: the radar card's panels.
    bool DrawsViewpointPanel(int subjectCode) const;

    const CDbPersonalUnitReport* unitSource() const { return m_unitSource; }
    const MiniReportOptions& options() const { return m_options ? *m_options : m_defaultOptions; }
    const CIndRepTermEndOpinion* opinions() const { return m_opinions; }
    const PupilSheetOwner& owner() const { return m_owner; }

    std::vector<_stPointReportSubject> m_viewpointSubjects;
    int m_lastColumn = 0;

private:
    int markerValue(int subjectCode, const _stPointReportItem& viewpoint) const;

    const PupilSheetOwner& m_owner;
    const CDbPersonalUnitReport* m_unitSource = nullptr;
    const CDbPersonalPointReport* m_viewpointSource = nullptr;
    const std::vector<_stIndExpectedRate>* m_expected = nullptr;
    const MiniReportOptions* m_options = nullptr;
    const CIndRepTermEndOpinion* m_opinions = nullptr;
    MiniReportOptions m_defaultOptions;
    bool m_attitudeShown = false;
    PupilPages::Built m_built;
    PupilPages m_pages;
};

}  // namespace records
