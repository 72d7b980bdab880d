#pragma once

#include "records/sheets/CReportPersonalBase.h"

#include <vector>

namespace records {

class CDbPersonalPointReport;
struct _stPointReportSubject;
struct _stPointReportItem;
struct _stTermEndPointRecord;

// The attitude viewpoint of a subject: "関意態", or "態度" of 英語's viewpoints 504 to 506.
bool IsAttitudeViewpoint(int viewpointCode, const QString& name);
// The mark a viewpoint diagnosis shows for a record: a computed record (or one without a rate) keeps its own mark;
// a stored record with a rate is marked against its thresholds on the class's ladder (three levels stop at C).
// The attitude viewpoint always keeps the computed mark: it comes from the units' letter marks, while its rate is
// the mean of the numeric marks, so the rate would give another mark than every other sheet prints.
// Empty when there is no mark to show (a stored record without thresholds).
QString ViewpointMarkOf(const _stTermEndPointRecord& record, int rate, bool threeLevels, bool attitude);

// "観点別個人診断表" of one pupil: per chosen subject its viewpoints with the marks of every period (the whole year,
// landscape) or of one term (portrait), the rate, the term-end opinion and a radar chart per period, then a legend.
// A subject block is as tall as its shown viewpoints, with room for six at least.
class CReportIndPersonalPoint : public CReportPersonalBase {
public:
    CReportIndPersonalPoint(reports::CReportBook& book, const reports::ReportSource& source, reports::ReportView* view,
                            const PupilSheetOwner& owner, const CDbPersonalPointReport* data);

    void SetData(const CDbPersonalPointReport* data) { m_data = data; }
    // -1 the whole year; else the column of the shown term.
    void SetPeriodColumn(int column) { m_periodColumn = column; }
    void SetAttitudeShown(bool shown) { m_attitudeShown = shown; }
    void SetClassAverageShown(bool shown) { m_classAverageShown = shown; }
    int periodColumn() const { return m_periodColumn; }
    bool wholeYear() const { return m_periodColumn < 0; }
    // A ticked subject has, in the period shown, a shown viewpoint with a class rate, or an attitude some pupil has
    // a mark or a stored sentence of (shown or not, the attitude's row prints them).
    bool ShowsASubject() const;

    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupNotes() override;
    int SetupBody() override;

private:
    // A shown subject: its block, its first row and its viewpoint rows (six at least).
    struct SubjectRows {
        const _stPointReportSubject* block = nullptr;
        int first = 0;
        int viewpointRows = 0;
    };
    std::vector<SubjectRows> layOutRows() const;
    // The viewpoints of a block the sheet shows (the language merge decides 国語's).
    std::vector<const _stPointReportItem*> shownViewpoints(const _stPointReportSubject& block) const;
    int terms() const;
    // Some pupil's page prints a mark on the attitude's row in a period the sheet shows.
    bool marksAnAttitude(int subjectCode, int viewpointCode) const;
    int lastRow() const;
    void putYearBlock(const SubjectRows& rows, int& graphId);
    void putTermBlock(const SubjectRows& rows, int& graphId);
    void putMark(const _stTermEndPointRecord& record, int rate, bool attitude, int column, int row);
    void addRadar(const _stPointReportSubject& block, int periodColumn, int column, int row, int graphId);
    void putLegend();

    const CDbPersonalPointReport* m_data;
    int m_periodColumn = -1;
    bool m_attitudeShown = false;
    bool m_classAverageShown = true;
};

}  // namespace records
