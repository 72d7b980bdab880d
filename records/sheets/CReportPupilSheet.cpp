/*
 * Holds the subject list and results of a class and serves them page by page to the sheets built
 * on it. SetData has to come before a build that is to show figures; until then the lookups give
 * null. ShowPupil ties a pupil to a page, builds it and shows it, and ShowsASubject tells whether
 * any carried pupil has something to show.
 */
#include "records/sheets/CReportPupilSheet.h"

#include "classcontext/CClassContext.h"
#include "records/sheets/CReportPersonalBase.h"
#include "records/sheets/PupilSheetOwner.h"
#include "reports/book/ReportView.h"
#include "store/ClassValues.h"

namespace records {

namespace {

constexpr int kPupilSheetFullZoom = 100;

}  // namespace

CReportPupilSheet::CReportPupilSheet(reports::CReportBook& book, const reports::ReportSource& source,
                                     const PupilSheetOwner& owner, reports::ReportView* view)
    : CReportBase(book, source, view), m_owner(owner) {
    for (int page = 0; page < kPupilPages; ++page) {
        book.InsertPage(page);
    }
}

// Taking shares in the ownership keeps both snapshots alive for as long as the sheet holds them.
// If either is null, hasData is false and ShowsASubject answers no.
void CReportPupilSheet::SetData(std::shared_ptr<const std::vector<_stIndTestSubjectPoints>> subjects,
                                std::shared_ptr<const PupilPointResultMap> results) {
    m_subjectList = std::move(subjects);
    m_results = std::move(results);
}

int CReportPupilSheet::ShowPupil(int pupilId) {
    const int page = PupilPages::ShownPageOf(classContext().roster(), pupilId);
    // Must come before BuildPage, because pupilResults asks m_pages which pupil the page stands
    // for.
    m_pages.Showing(pupilId);
    const int result = BuildPage(page);
    ShowBuiltPage(page);
    if (view()) {
        view()->SetZoomHint(kPupilSheetFullZoom);
    }
    return result;
}

bool CReportPupilSheet::ShowsASubject() const {
    if (!hasData()) {
        return false;
    }
    for (const auto& [pupil, viewpoints] : *m_results) {
        // Only a page some output carries makes the figure worth handing out.
        if (!classContext().roster().IsCarried(pupil)) {
            continue;
        }
        for (const auto& [viewpoint, rows] : viewpoints) {
            for (const _stIndPointResult& r : rows) {
                // A score or rate of 0 is a figure, and a mark alone is enough. A row with -1, -1
                // and an empty mark does not count.
                if ((r.score >= 0 || r.rate >= 0 || !r.mark.isEmpty()) && showsResult(r)) {
                    return true;
                }
            }
        }
    }
    return false;
}

// An override can narrow this further, as the transcript does for results that have no column or
// row.
bool CReportPupilSheet::showsResult(const _stIndPointResult& result) const {
    return m_owner.IsSubjectSelected(result.subjectCode);
}

// The pointer leads into the shared list, so do not keep it beyond the next SetData.
const _stIndTestSubjectPoints* CReportPupilSheet::subjectOf(int subjectCode) const {
    if (m_subjectList) {
        for (const _stIndTestSubjectPoints& s : *m_subjectList) {
            if (s.subjectCode == subjectCode) {
                return &s;
            }
        }
    }
    return nullptr;
}

// Null covers both missing data and a pupil without results, so callers must check it before
// reading.
const PupilViewpointResults* CReportPupilSheet::pupilResults(int page) const {
    if (!m_results) {
        return nullptr;
    }
    const int pupilId = m_pages.BuiltFor(classContext().roster(), page).pupilId;
    const auto found = m_results->find(pupilId);
    return found == m_results->end() ? nullptr : &found->second;
}

// Any setting other than two terms counts as three, including one that was never filled in.
int CReportPupilSheet::terms() const {
    return classContext().screen().classSetting.termDivision == store::classxml::kTwoTerms
               ? store::classxml::kTwoTerms
               : store::classxml::kThreeTerms;
}

}  // namespace records
