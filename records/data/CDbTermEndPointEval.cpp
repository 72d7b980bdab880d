/*
 * Loads a pupil's term-end opinions for editing and writes the edited ones back to the class
 * document. Loading prefers stored rows and falls back on computed evaluations; recalculation
 * takes the computed ones straight away. Loading, recalculating and saving all replace the same
 * record list, which the lookup by viewpoint searches, so a pointer from that lookup holds only
 * until the next of these calls.
 */
#include "records/data/CDbTermEndPointEval.h"

#include "classdata/SaveWritten.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "records/data/RowFields.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"

#include <map>

namespace records {

namespace {

using namespace store::classxml;
using platform::xml::attributeCondition;

QString pupilViewpointTermCondition(int pupilId, int viewpointCode, int termCode) {
    return attributeCondition(kPupilIdField, pupilId) + attributeCondition(kViewpointCodeField, viewpointCode) +
           attributeCondition(kTermCodeField, termCode);
}

}  // namespace

CDbTermEndPointEval::CDbTermEndPointEval(classcontext::CClassContext* context) : CDbBase(context) {}

// Only viewpoint, term, opinion and mark are carried over. The pupil stays -1, so a caller must
// fill it in before handing such a record to SaveOpinions, which finds the row by it.
std::vector<_stTermEndPointRecord> CDbTermEndPointEval::computedRecords(const EvaluationRequest& request) {
    std::vector<_stTermEndPointRecord> out;
    for (const _stPointEvalResult& r : ComputeEvaluations(request)) {
        _stTermEndPointRecord record;
        record.viewpointCode = r.viewpointCode;
        record.termCode = r.termCode;
        record.opinion = r.opinion;
        record.mark = r.mark;
        out.push_back(std::move(record));
    }
    return out;
}

int CDbTermEndPointEval::LoadPupil(int pupilId, int termCode, int grade, int subjectCode) {
    if (!BeginLoad()) {
        return 0;
    }
    store::XmlTableCursor& c = cursor();
    struct Thresholds {
        int a = -1, b = -1, c = -1, d = -1;
    };
    // Collected before the opinions are selected, because both queries run on the one cursor and
    // the second Select takes the place of the first.
    std::map<int, Thresholds> thresholds;
    if (c.Select(kTermViewpointTable, attributeCondition(kSubjectCodeField, subjectCode) +
                                          attributeCondition(kTermCodeField, termCode) +
                                          attributeCondition(kGradeField, grade))) {
        for (; c.HasRow(); c.MoveNext()) {
            thresholds[c.GetInt(kViewpointCodeField)] = {c.GetInt(kThresholdAField), c.GetInt(kThresholdBField),
                                                         c.GetInt(kThresholdCField), c.GetInt(kThresholdDField)};
        }
    }
    std::vector<_stTermEndPointRecord> stored;
    if (c.Select(kPupilTermSentence1Table, attributeCondition(kPupilIdField, pupilId) +
                                               attributeCondition(kSubjectCodeField, subjectCode) +
                                               attributeCondition(kTermCodeField, termCode))) {
        for (; c.HasRow(); c.MoveNext()) {
            _stTermEndPointRecord r;
            r.pupilId = pupilId;
            r.viewpointCode = c.GetInt(kViewpointCodeField);
            r.termCode = termCode;
            r.opinion = platform::text::cutCharacters(c.GetString(kSentenceField), kOpinionLength);
            r.locked = c.GetBool(kLockField);
            // No threshold row: the thresholds stay -1, so nobody grades the record against thresholds of nothing.
            const auto t = thresholds.find(r.viewpointCode);
            if (t != thresholds.end()) {
                r.thresholdA = t->second.a;
                r.thresholdB = t->second.b;
                r.thresholdC = t->second.c;
                r.thresholdD = t->second.d;
            }
            r.stored = true;
            stored.push_back(std::move(r));
        }
    }
    m_records = std::move(stored);
    // One stored opinion is enough to skip the computation: with four evaluated viewpoints and one
    // stored row, the result is that single record, not four.
    if (m_records.empty()) {
        // ComputeEvaluations makes BeginLoad and EndLoad calls of its own inside this one, so
        // batch mode is on around it. The earlier setting is put back afterwards, as the caller
        // may already be in a batch.
        const bool batch = m_batch;
        SetBatch(true);
        EvaluationRequest request;
        request.pupilId = pupilId;
        // Term 0 asks for the year: the periods are summed together and the filter 0 leaves none
        // out. Term 2 gives wholeYear false and keeps period 2 alone.
        request.wholeYear = termCode == 0;
        request.subjectCode = subjectCode;
        request.termFilter = termCode;
        m_records = computedRecords(request);
        SetBatch(batch);
    }
    EndLoad();
    return static_cast<int>(m_records.size());
}

// Replaces the whole record list with the computed records of the viewpoint, unlocked and not
// marked as stored. Nothing is written to the document here.
int CDbTermEndPointEval::Recalculate(int pupilId, int termCode, int subjectCode, int viewpointCode) {
    if (!BeginLoad()) {
        return 0;
    }
    const bool batch = m_batch;
    SetBatch(true);
    EvaluationRequest request;
    request.pupilId = pupilId;
    request.wholeYear = termCode == 0;
    request.subjectCode = subjectCode;
    request.termFilter = termCode;
    request.viewpointCode = viewpointCode;
    m_records = computedRecords(request);
    SetBatch(batch);
    EndLoad();
    return static_cast<int>(m_records.size());
}

const _stTermEndPointRecord* CDbTermEndPointEval::FindPoint(int viewpointCode) const {
    for (const _stTermEndPointRecord& r : m_records) {
        if (r.viewpointCode == viewpointCode) {
            return &r;
        }
    }
    return nullptr;
}

// The list passed must not be this object's own records(), since m_records is replaced for each
// record handled. Records are matched by pupil, viewpoint and term: a match is updated, otherwise
// a row is inserted.
OpinionSaveResult CDbTermEndPointEval::SaveOpinions(const std::vector<_stTermEndPointRecord>& records) {
    OpinionSaveResult result;
    if (!BeginLoad()) {
        return result;
    }
    const bool batch = m_batch;
    SetBatch(true);
    store::XmlTableCursor& c = cursor();
    store::DocumentChange change(c.GetArchivePath(), c.GetXmlName());
    bool allWritten = true;
    for (const _stTermEndPointRecord& r : records) {
        const QString condition = pupilViewpointTermCondition(r.pupilId, r.viewpointCode, r.termCode);
        std::vector<_stTermEndPointRecord> existing;
        if (c.Select(kPupilTermSentence1Table, condition)) {
            for (; c.HasRow(); c.MoveNext()) {
                _stTermEndPointRecord e;
                e.pupilId = c.GetInt(kPupilIdField);
                e.viewpointCode = c.GetInt(kViewpointCodeField);
                e.termCode = c.GetInt(kTermCodeField);
                e.opinion = platform::text::cutCharacters(c.GetString(kSentenceField), kOpinionLength);
                e.locked = c.GetBool(kLockField);
                e.stored = true;
                existing.push_back(std::move(e));
            }
        }
        const bool exists = !existing.empty();
        // After the call m_records holds what the document had for the last record handled before
        // its update, or nothing if that record was new.
        m_records = std::move(existing);
        const QString opinion = platform::text::cutCharacters(r.opinion, kOpinionLength);
        bool written = false;
        // The chain stops at the first field that fails. The key fields are rewritten with the
        // values the condition selects by, so it still matches the row for the sentence and the
        // lock.
        if (exists) {
            written = c.UpdateInt(kPupilIdField, r.pupilId, kPupilTermSentence1Table, condition) &&
                      c.UpdateInt(kViewpointCodeField, r.viewpointCode, kPupilTermSentence1Table, condition) &&
                      c.UpdateInt(kTermCodeField, r.termCode, kPupilTermSentence1Table, condition) &&
                      c.Update(kSentenceField, opinion, kPupilTermSentence1Table, condition) &&
                      c.Update(kLockField, r.locked ? u"1"_qs : u"0"_qs, kPupilTermSentence1Table, condition);
        } else {
            // A record carries no subject, so it is looked up from the viewpoint; -1 is written if
            // the viewpoint has no row. LoadPupil selects by this value.
            int subject = -1;
            if (c.Select(kViewpointKindTable, attributeCondition(kViewpointCodeField, r.viewpointCode)) && c.HasRow()) {
                subject = c.GetInt(kSubjectCodeField);
            }
            // Drops the fields gathered for an earlier insert, which would otherwise go into this
            // row too.
            c.ClearFields();
            c.AddFieldInt(kPupilIdField, r.pupilId);
            c.AddFieldInt(kViewpointCodeField, r.viewpointCode);
            c.AddFieldInt(kTermCodeField, r.termCode);
            c.AddField(kSentenceField, opinion);
            c.AddFieldBool(kLockField, r.locked);
            c.AddFieldInt(kSubjectCodeField, subject);
            // The keys are written as attributes as well as fields because the conditions here
            // match attributes. Without them the next save would not find the row and would insert
            // a second one.
            c.AddAttributeInt(kPupilIdField, r.pupilId);
            c.AddAttributeInt(kViewpointCodeField, r.viewpointCode);
            c.AddAttributeInt(kTermCodeField, r.termCode);
            c.AddAttributeInt(kSubjectCodeField, subject);
            written = c.Insert({}, {}, kPupilTermSentence1Table);
        }
        // The first failure ends the loop and fails the whole save. If the third of five records
        // fails, written stays 2 although those two are undone as well, so callers must look at
        // saved.
        if (!written) {
            allWritten = false;
            break;
        }
        ++result.written;
    }
    SetBatch(batch);
    // A half-written or unsaved change goes: the document is the archive's again, and the editor keeps its texts.
    result.saved = classdata::SaveWritten(change, allWritten);
    EndLoad();
    return result;
}

}  // namespace records
