#pragma once

#include "reports/book/CReportBase.h"

#include <QString>

namespace classcontext {
class CClassContext;
}

namespace records {

class PupilSheetOwner;

// The book of a per-pupil sheet has a page for each attendance number; PupilPages says which pupil each shows.
inline constexpr int kPupilPages = 99;

// The base of the two per-pupil diagnosis sheets: 99 pages, the shared font slots, print stamps and margins, the
// pupil heading and the term name. The screen says before each build whose page it is, which period it shows and
// whether the page is for the screen or for a range output (which leaves the shown page alone).
class CReportPersonalBase : public reports::CReportBase {
public:
    CReportPersonalBase(reports::CReportBook& book, const reports::ReportSource& source, reports::ReportView* view,
                        const PupilSheetOwner& owner);

    // The print date on, the page number off, the margins laid out afresh, then the page built.
    int BuildPage(int page) override;
    int SetupFonts() override;
    // A page built for the screen becomes the shown page at 100 %; a range page leaves the view alone.
    int SetupExtras() override;

    // "%d年%s組%d番 %s" of the pupil; empty when the roster has no pupils.
    QString PupilHeading(int pupilId) const;
    // The text followed by "＜", the term's name and "＞".
    QString AppendTermName(int termIndex, const QString& text, bool secondList = false) const;

    void SetPupil(int pupilId) { m_pupilId = pupilId; }
    void SetPeriod(int period) { m_period = period; }
    void SetRangeOutput(bool range) { m_rangeOutput = range; }
    int pupil() const { return m_pupilId; }
    int period() const { return m_period; }
    bool rangeOutput() const { return m_rangeOutput; }
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }

protected:
    const classcontext::CClassContext& context() const { return classContext(); }
    const PupilSheetOwner& owner() const { return m_owner; }

    int m_rowCount = 0;
    int m_columnCount = 0;

private:
    const PupilSheetOwner& m_owner;
    int m_pupilId = 0;
    int m_period = 0;
    bool m_rangeOutput = false;
};

}  // namespace records
