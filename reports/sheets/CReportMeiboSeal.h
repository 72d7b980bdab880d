#pragma once

#include "classcontext/ClassRecords.h"
#include "reports/book/CReportBase.h"
#include "reports/sheets/SealSettings.h"

#include <functional>
#include <map>

namespace reports {

struct SealTexts;

// Name seals and desk name cards of the class's pupils, laid out in the grid of a label sheet: each seal holds the
// name and, when chosen, a grade-and-class line, inside a frame of four pictures that only the screen shows. The
// screen build puts every seal on one long page; the print build puts each sheet on a page of its own.
class CReportMeiboSeal : public CReportBase {
public:
    // The settings every build reads; by default the open class's.
    using SettingsSource = std::function<SealSettings()>;
    CReportMeiboSeal(CReportBook& book, const ReportSource& source, ReportView* view = nullptr,
                     SettingsSource settings = {});

    // A copy of the pupils by running number (1, 2, 3 ... in the order of the name list).
    void SetPupils(const std::map<int, classcontext::_stPupilInfo>& pupils);
    const std::map<int, classcontext::_stPupilInfo>& pupils() const { return m_pupils; }

    // The screen build, shown.
    void Rebuild();
    // One page per label sheet; afterwards the current page is the last sheet's.
    void BuildForPrint();
    // Places the frames before the start position and every pupil's seals; the print build breaks the sheets.
    void PlaceSeals(bool print);

    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupHeadings() override;
    int SetupBody() override;

    const SealSettings& settings() const { return m_settings; }

private:
    struct Geometry;
    Geometry geometry() const;
    void readSettings();
    void dropPagesAfterFirst();
    // The label positions the seals reach: those skipped before the start and every seal of every pupil.
    int sealPositions() const;
    void placeFrames(const Geometry& g, int column, int row);
    void placeTexts(const Geometry& g, const SealTexts& texts, int column, int row);
    // The gap after a seal's bottom frame row, at the end of a sheet and after the last seal.
    void closeSheet(const Geometry& g, int row);

    SettingsSource m_source;
    SealSettings m_settings;
    std::map<int, classcontext::_stPupilInfo> m_pupils;
};

// The margins of a sheet kind's print build (millimetres, left, top, right, bottom).
struct SealMargins {
    double left;
    double top;
    double right;
    double bottom;
};
SealMargins sealMarginsOf(int sheetKind);

}  // namespace reports
