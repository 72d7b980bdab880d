#pragma once

#include "records/data/CDbIndividualRecord.h"
#include "records/data/RecordGrades.h"
#include "records/sheets/PupilPages.h"
#include "reports/book/CReportBase.h"

#include <memory>
#include <vector>

namespace records {

class PupilSheetOwner;

// The base of the transcript and the yearly results: a page per pupil, built from shared snapshots of
// the service's subject list and results (they stay valid whatever the service loads next) for the subjects the
// screen has ticked.
class CReportPupilSheet : public reports::CReportBase {
public:
    CReportPupilSheet(reports::CReportBook& book, const reports::ReportSource& source, const PupilSheetOwner& owner,
                      reports::ReportView* view);

    void SetData(std::shared_ptr<const std::vector<_stIndTestSubjectPoints>> subjects,
                 std::shared_ptr<const PupilPointResultMap> results);
    // Builds the page of the pupil and shows it at 100 %.
    int ShowPupil(int pupilId);
    // Some pupil of the class has a figure (a score, rate or mark of a period) where the sheet shows his results:
    // a ticked subject without one gives every page its headings only.
    bool ShowsASubject() const;

protected:
    // Whether the sheet has a place for the result; by default every result of a ticked subject has.
    virtual bool showsResult(const _stIndPointResult& result) const;
    const PupilSheetOwner& owner() const { return m_owner; }
    const std::vector<_stIndTestSubjectPoints>* subjectList() const { return m_subjectList.get(); }
    bool hasData() const { return m_subjectList && m_results; }
    const _stIndTestSubjectPoints* subjectOf(int subjectCode) const;
    // The results of the pupil of a page; null without any.
    const PupilViewpointResults* pupilResults(int page) const;
    // Which pupil each page stands for.
    PupilPages& pages() { return m_pages; }
    const PupilPages& pages() const { return m_pages; }
    // 2 for a class of 前期 and 後期, else 3.
    int terms() const;

private:
    const PupilSheetOwner& m_owner;
    std::shared_ptr<const std::vector<_stIndTestSubjectPoints>> m_subjectList;
    std::shared_ptr<const PupilPointResultMap> m_results;
    PupilPages m_pages;
};

}  // namespace records
