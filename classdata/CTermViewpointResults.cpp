/*
 * Holds the term-end viewpoint results as a flat row list plus an index from pupil, subject, term
 * and viewpoint to a position in that list. The figures come from a function that is installed
 * beforehand and shared by the whole program; Load hands it the opened class document and copies
 * the records it returns. The getters go through the index, so they answer "-" or -1 until a Load
 * has filled the table.
 */
#include "classdata/CTermViewpointResults.h"

#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassXml.h"

namespace classdata {

namespace {

// A function-local static is constructed on first use, so installing works even from another
// file's static initialisation.
TermViewpointComputation& installed() {
    static TermViewpointComputation computation;
    return computation;
}

}  // namespace

void InstallTermViewpointComputation(TermViewpointComputation computation) {
    installed() = std::move(computation);
}

bool HasTermViewpointComputation() {
    return static_cast<bool>(installed());
}

void CTermViewpointResults::Clear() {
    m_rows.clear();
    m_firstRow.clear();
}

void CTermViewpointResults::Load(classcontext::CClassContext* context) {
    if (!context) {
        context = OpenClassContext();
    }
    store::XmlTableCursor cursor;
    if (!context || !OpenDocument(cursor, context->archivePath(), store::classxml::kDocument)) {
        throw store::CExceptionAppDb{.message = store::kDatabaseOpenFailedLogoutMessage};
    }
    Clear();
    // Without an installed computation the table ends up empty and no error is raised.
    if (installed()) {
        for (const TermViewpointRecord& r : installed()(*context, cursor)) {
            // emplace leaves an existing key alone, so the first of several records with equal
            // keys wins. It runs before push_back because size() is then the index of the row
            // about to be added: 0 for the first record.
            m_firstRow.emplace(Key{r.pupilId, r.subjectCode, r.termCode, r.viewpointCode}, m_rows.size());
            m_rows.push_back(Row{r.pupilId, r.viewpointCode, r.termCode, r.extra, r.scoreTotal, r.fullMarksTotal,
                                 r.value, r.subjectCode, r.mark.left(1)});
        }
    }
    cursor.Close();
}

const CTermViewpointResults::Row* CTermViewpointResults::find(int pupilId, int subjectCode, int termCode,
                                                              int viewpointCode) const {
    const auto it = m_firstRow.find(Key{pupilId, subjectCode, termCode, viewpointCode});
    return it == m_firstRow.end() ? nullptr : &m_rows[it->second];
}

QString CTermViewpointResults::GetMark(int pupilId, int subjectCode, int termCode, int viewpointCode) const {
    const Row* row = find(pupilId, subjectCode, termCode, viewpointCode);
    return row && !row->mark.isEmpty() ? row->mark : QString::fromUtf16(kNoMark);
}

int CTermViewpointResults::GetScore(int pupilId, int subjectCode, int termCode, int viewpointCode) const {
    const Row* row = find(pupilId, subjectCode, termCode, viewpointCode);
    return row ? row->scoreTotal : -1;
}

int CTermViewpointResults::GetFullScore(int pupilId, int subjectCode, int termCode, int viewpointCode) const {
    const Row* row = find(pupilId, subjectCode, termCode, viewpointCode);
    return row ? row->fullMarksTotal : -1;
}

}  // namespace classdata
