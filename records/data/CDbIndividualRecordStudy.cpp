// The study record's tables of the individual-record service: the viewpoint wording, the saved marks and the locks.

#include "classcontext/CClassContext.h"
#include "classdata/SaveWritten.h"
#include "common/ConfigPaths.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "records/data/CDbIndividualRecord.h"
#include "store/BaseXml.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace records {

namespace {

using namespace store::classxml;
using platform::xml::attributeCondition;

// The rows of 評価の観点 of the class's grade: 学年 and, for grades 1 to 6, that grade's usage flag.
QString studyWordingCondition(int grade) {
    // Each call gives a complete predicate, so appending the second one narrows the selection: a
    // row has to meet both.
    QString condition = attributeCondition(kGradeField, grade);
    if (grade >= 1 && grade <= 6) {
        condition += attributeCondition(GradeUsageField(grade), 1);
    }
    return condition;
}

// For the loaders, which report an unreadable document by exception. The writers below open the
// document themselves and return false instead.
void openStudyDocument(store::XmlTableCursor& c, const classcontext::CClassContext& context) {
    if (!c.Open(context.archivePath(), kDocument)) {
        throw store::CExceptionAppDb{};
    }
}

}  // namespace

// Collects the rows, sorts them and folds them by subject. The class's wording and the defaults
// have a member each, so loading one leaves the snapshot of the other in place. The member is set
// before the document is opened: after a failure it holds an empty list, whether the function
// returns it or throws.
std::shared_ptr<const StudyWording> CDbIndividualRecord::LoadViewpointWording(
    const classcontext::CClassContext& context, bool fromMaster) {
    auto out = std::make_shared<StudyWording>();
    (fromMaster ? m_defaultWording : m_classWording) = out;
    store::XmlTableCursor c;
    if (fromMaster) {
        if (!c.Open(common::GetBaseArchivePath(), store::basexml::kDocument)) {
            return out;
        }
    } else {
        openStudyDocument(c, context);
    }
    // The viewpoint record has no subject code of its own, so the code travels beside it until the
    // rows are sorted and grouped.
    struct Row {
        int subjectCode;
        _stIndStudyViewpoint viewpoint;
    };
    std::vector<Row> rows;
    if (c.Select(kEvaluationViewpointTable, studyWordingCondition(context.screen().classSetting.grade), true)) {
        for (; c.HasRow(); c.MoveNext()) {
            rows.push_back(
                {c.GetIntByTag(kSubjectCodeField),
                 {c.GetIntByTag(kViewpointCodeField),
                  platform::text::cutCharacters(c.GetStringByTag(kViewpointNameField), kViewpointNameLength),
                  platform::text::cutCharacters(c.GetStringByTag(kViewpointTextField), kStudyWordingLength)}});
        }
    }
    // The grouping below compares with the last entry only and needs the rows of a subject side by
    // side. Rows of equal codes keep the table's order, so the first of them is also the one whose
    // wording SaveViewpointWording would write.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return std::tie(a.subjectCode, a.viewpoint.viewpointCode) < std::tie(b.subjectCode, b.viewpoint.viewpointCode);
    });
    for (Row& row : rows) {
        if (out->empty() || out->back().subjectCode != row.subjectCode) {
            out->push_back({row.subjectCode, {}});
        }
        out->back().viewpoints.push_back(std::move(row.viewpoint));
    }
    return out;
}

// Reads the viewpoint table first, since a mark's subject is looked up there and not taken from
// the mark's own row. The same cursor then moves on to the marks.
std::shared_ptr<const StudyEvaluations> CDbIndividualRecord::LoadStudyEvaluations(
    const classcontext::CClassContext& context) {
    auto out = std::make_shared<StudyEvaluations>();
    m_studyEvaluations = out;
    store::XmlTableCursor c;
    openStudyDocument(c, context);
    // 観点コード → 教科コード of 観点種類, the first row of a code.
    std::map<int, int> subjectOfViewpoint;
    if (c.Select(kViewpointKindTable, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            subjectOfViewpoint.emplace(c.GetIntByTag(kViewpointCodeField), c.GetIntByTag(kSubjectCodeField));
        }
    }
    struct Row {
        int pupilId;
        _stIndStudyEval eval;
    };
    std::vector<Row> rows;
    if (c.Select(kRecordEvaluationTable, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            const int viewpoint = c.GetIntByTag(kViewpointCodeField);
            const auto subject = subjectOfViewpoint.find(viewpoint);
            rows.push_back(
                {c.GetIntByTag(kPupilIdField),
                 {viewpoint, subject == subjectOfViewpoint.end() ? -1 : subject->second, c.GetIntByTag(kTermCodeField),
                  platform::text::cutCharacters(c.GetStringByTag(kMarkField), kStudyMarkLength)}});
        }
    }
    // The pupil is not part of the order, and rows with the same viewpoint and period stay as the
    // table has them.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return std::tie(a.eval.viewpointCode, a.eval.period) < std::tie(b.eval.viewpointCode, b.eval.period);
    });
    // A new record starts whenever the pupil changes from one row to the next. Pupils 1 and 2 with
    // marks for viewpoints 101 and 102 can therefore come out as four records: 1, 2, 1, 2.
    for (Row& row : rows) {
        if (out->empty() || out->back().pupilId != row.pupilId) {
            out->push_back({row.pupilId, {}});
        }
        out->back().evaluations.push_back(std::move(row.eval));
    }
    return out;
}

// The first row of a period counts; emplace ignores later ones. A period without a row is absent
// from the map and not false, so a reader has to allow for a missing key.
StudyLockMap LoadStudyLocks(const classcontext::CClassContext& context, int subjectCode) {
    StudyLockMap locks;
    store::XmlTableCursor c;
    openStudyDocument(c, context);
    if (c.Select(kRecordLockTable, attributeCondition(kSubjectCodeField, subjectCode), true)) {
        for (; c.HasRow(); c.MoveNext()) {
            locks.emplace(c.GetIntByTag(kTermCodeField), c.GetIntByTag(kLockField) == 1);
        }
    }
    return locks;
}

// An empty record is a success that opens nothing. After a failed update the remaining viewpoints
// are still written and the result is false, so the document can then hold part of the wording;
// SaveStudyRecord runs this inside a DocumentChange for that reason.
bool SaveViewpointWording(const classcontext::CClassContext& context, const _stIndStudySubject& subject) {
    if (subject.viewpoints.empty()) {
        return true;
    }
    store::XmlTableCursor c;
    if (!c.Open(context.archivePath(), kDocument)) {
        return false;
    }
    bool written = true;
    std::set<int> done;  // the first viewpoint of a code decides
    for (const _stIndStudyViewpoint& v : subject.viewpoints) {
        if (done.insert(v.viewpointCode).second) {
            // The update stands left of && so that it runs even when an earlier one has failed.
            written = c.Update(kViewpointTextField, platform::text::cutCharacters(v.wording, kStudyWordingLength),
                               kEvaluationViewpointTable, attributeCondition(kViewpointCodeField, v.viewpointCode)) &&
                      written;
        }
    }
    return written;
}

// Works in two passes: rows the pupil already has are updated in place, then the marks that met no
// row are added together.
bool SaveStudyEvaluations(const classcontext::CClassContext& context, const _stIndStudyPupil& pupil) {
    if (pupil.evaluations.empty()) {
        return true;
    }
    // A sorted copy, so that added rows go in by viewpoint and period and the caller's record
    // stays as it is.
    std::vector<_stIndStudyEval> evaluations = pupil.evaluations;
    std::stable_sort(evaluations.begin(), evaluations.end(), [](const _stIndStudyEval& a, const _stIndStudyEval& b) {
        return std::tie(a.viewpointCode, a.period) < std::tie(b.viewpointCode, b.period);
    });
    // Runs parallel to the evaluations by index, so these must not be reordered from here on.
    std::vector<bool> saved(evaluations.size(), false);
    store::XmlTableCursor c;
    if (!c.Open(context.archivePath(), kDocument)) {
        return false;
    }
    bool written = true;
    if (c.Select(kRecordEvaluationTable, attributeCondition(kPupilIdField, pupil.pupilId))) {
        for (; c.HasRow(); c.MoveNext()) {
            const int period = c.GetInt(kTermCodeField);
            const int viewpoint = c.GetInt(kViewpointCodeField);
            const auto found = std::find_if(evaluations.begin(), evaluations.end(), [&](const _stIndStudyEval& e) {
                return e.viewpointCode == viewpoint && e.period == period;
            });
            if (found != evaluations.end()) {
                written = c.Update(kMarkField, platform::text::cutCharacters(found->mark, kStudyMarkLength)) && written;
                saved[found - evaluations.begin()] = true;
            }
        }
    } else {
        // With the select failed the result is false whatever the insert below returns.
        written = false;
    }
    for (std::size_t i = 0; i < evaluations.size(); ++i) {
        if (saved[i]) {
            continue;
        }
        // The keys are written both as attribute and as field: conditions such as the pupil's
        // above select by attribute, while LoadStudyEvaluations reads by tag. The mark is not
        // selected by and goes in as a field alone.
        const _stIndStudyEval& e = evaluations[i];
        c.AddAttributeInt(kPupilIdField, pupil.pupilId);
        c.AddFieldInt(kPupilIdField, pupil.pupilId);
        c.AddAttributeInt(kViewpointCodeField, e.viewpointCode);
        c.AddFieldInt(kViewpointCodeField, e.viewpointCode);
        c.AddAttributeInt(kTermCodeField, e.period);
        c.AddFieldInt(kTermCodeField, e.period);
        c.AddField(kMarkField, platform::text::cutCharacters(e.mark, kStudyMarkLength));
        c.AddAttributeInt(kSubjectCodeField, e.subjectCode);
        c.AddFieldInt(kSubjectCodeField, e.subjectCode);
        c.AddRow();
    }
    // Called first, so that the gathered rows are inserted even after a failed update.
    return c.InsertRows({}, {}, kRecordEvaluationTable) && written;
}

// Updates the rows that exist and adds the rest. For a map of periods 1 and 2 and a stored row for
// period 1, that row is updated and period 2 is added.
bool SaveStudyLocks(const classcontext::CClassContext& context, const StudyLockMap& locks, int subjectCode) {
    if (locks.empty()) {
        return true;
    }
    // Working copy: a period is taken out once its row is updated, so what remains are the periods
    // to add. A second row of the same period then finds nothing and stays unchanged, which agrees
    // with LoadStudyLocks, where the first row counts.
    StudyLockMap left = locks;
    store::XmlTableCursor c;
    if (!c.Open(context.archivePath(), kDocument)) {
        return false;
    }
    bool written = true;
    if (c.Select(kRecordLockTable, attributeCondition(kSubjectCodeField, subjectCode))) {
        for (; c.HasRow(); c.MoveNext()) {
            const auto found = left.find(c.GetInt(kTermCodeField));
            if (found != left.end()) {
                written = c.UpdateBool(kLockField, found->second) && written;
                left.erase(found);
            }
        }
    } else {
        written = false;
    }
    for (const auto& [period, locked] : left) {
        c.AddAttributeInt(kSubjectCodeField, subjectCode);
        c.AddFieldInt(kSubjectCodeField, subjectCode);
        c.AddAttributeInt(kTermCodeField, period);
        c.AddFieldInt(kTermCodeField, period);
        c.AddFieldBool(kLockField, locked);
        c.AddRow();
    }
    return c.InsertRows({}, {}, kRecordLockTable) && written;
}

bool SaveStudyRecord(const classcontext::CClassContext& context, const _stIndStudySubject& wording,
                     const _stIndStudyPupil& pupil, const StudyLockMap& locks, int subjectCode) {
    // Has to exist before the first writer runs, so that the edits of all three belong to the one
    // change.
    store::DocumentChange change(context.archivePath(), kDocument);
    bool written = SaveViewpointWording(context, wording);
    // Each writer runs whatever the one before returned, and a single false makes the whole result
    // false. Empty parts return true, so a caller can pass just what has changed.
    written = SaveStudyEvaluations(context, pupil) && written;
    written = SaveStudyLocks(context, locks, subjectCode) && written;
    return classdata::SaveWritten(change, written);
}

}  // namespace records
