/*
 * Fills a pupil's point report: a fixed row of subject blocks, each holding viewpoints, the
 * pupil's rates and marks and the class averages by term column. LoadSubjectPoints has to set up
 * the blocks first, because computed results are filed by subject and those without a block or a
 * column are dropped. LoadPupilReport and LoadPupilReportShared then evaluate the pupil, once for
 * the terms and once for the year. The flags loaded, opinionsLoaded and averagesPresent tell which
 * parts are there and spare a second computation. Class averages can be copied from another
 * report, so that a run over many pupils computes them once.
 */
#include "records/data/CDbPersonalPointReport.h"

#include "classcontext/CClassContext.h"
#include "platform/text/WholeCharacters.h"
#include "records/data/CDbPointKindList.h"
#include "records/data/RowFields.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "subjectdata/UnitDataCache.h"

#include <algorithm>
#include <map>

namespace records {

namespace {

using namespace store::classxml;

// Cuts the fraction instead of rounding: 79.9 becomes 79.
int truncated(double rate) {
    return static_cast<int>(rate);
}

// The record the pupil's sheet keeps of a computed result.
_stTermEndPointRecord computedRecord(const _stPointEvalResult& r) {
    // Pupil, lock and thresholds stay at their defaults. The stored flag is not set here either;
    // readStoredOpinions sets it, and fileMarks tells the two kinds of record apart by it.
    _stTermEndPointRecord computed;
    computed.viewpointCode = r.viewpointCode;
    computed.termCode = r.termCode;
    computed.mark = r.mark;
    computed.opinion = r.opinion;
    return computed;
}

}  // namespace

// Lets a single capital letter from A to E through. An empty mark, a longer one or another
// character gives an empty text, which loadMarkedAttitudes takes as no mark.
QString AttitudeRowMark(const _stTermEndPointRecord& record) {
    const QString& mark = record.mark;
    return mark.size() == 1 && mark[0] >= u'A' && mark[0] <= u'E' ? mark : QString();
}

CDbPersonalPointReport::CDbPersonalPointReport(classcontext::CClassContext* context) : CDbTermEndPointEval(context) {}

// Gives the index into the column arrays of a block. The terms come first and the year's column
// has the division value itself as its index, so it differs between three-term and two-term
// classes. Without a context the class counts as a two-term one.
std::optional<int> CDbPersonalPointReport::ColumnOfTerm(int termCode, bool wholeYear) const {
    const int terms = context() && context()->screen().classSetting.termDivision == store::classxml::kThreeTerms
                          ? store::classxml::kThreeTerms
                          : store::classxml::kTwoTerms;
    // In a whole-year evaluation the result's own term code is not looked at.
    if (wholeYear) {
        return terms;
    }
    // Codes 1 to 3 are the terms of a three-term class, 4 and 5 the halves of a two-term class;
    // both kinds start at column 0.
    switch (termCode) {
        case 1:
        case 4:
            return 0;
        case 2:
        case 5:
            return 1;
        case 3:
            return 2;
        case 0:
            return terms;
        // Callers drop a row that has no column.
        default:
            return std::nullopt;
    }
}

// Used blocks stand at the front without gaps, so the first code of -1 ends the search. The
// pointer leads into m_blocks and is for immediate use, as LoadSubjectPoints assigns the blocks
// anew.
_stPointReportSubject* CDbPersonalPointReport::block(int subjectCode) {
    for (_stPointReportSubject& b : m_blocks) {
        if (b.subjectCode == -1) {
            break;
        }
        if (b.subjectCode == subjectCode) {
            return &b;
        }
    }
    return nullptr;
}

const _stPointReportSubject* CDbPersonalPointReport::FindBlock(int subjectCode) const {
    // The cast lets both versions share one search; block itself changes nothing.
    return const_cast<CDbPersonalPointReport*>(this)->block(subjectCode);
}

// Returns 1 when the blocks are ready and 0 when the load cannot begin. With keep, a report that
// is already loaded stays as it is.
int CDbPersonalPointReport::LoadSubjectPoints(bool keep) {
    if (loaded && keep) {
        return 1;
    }
    // Emptied before BeginLoad is asked, so a refusal leaves a report without blocks. Rates,
    // averages and marks go with them.
    m_blocks = {};
    if (!BeginLoad()) {
        return 0;
    }
    CDbPointKindList kinds(context());
    size_t next = 0;
    for (const classcontext::SubjectInfo& subject : context()->GetSubjectList()) {
        // Ten blocks stand for the ten subjects a class can have; a further one is left out.
        if (next == m_blocks.size()) {
            break;
        }
        // A subject passed over here takes up no block, as next moves on only for the subjects
        // that are kept.
        if (!subject.hasUsedTest || subject.largestTestKind == classcontext::kSelfMadeTestKind) {
            continue;
        }
        _stPointReportSubject& b = m_blocks[next++];
        b.subjectCode = subject.subjectCode;
        kinds.SelectPoints(subject.subjectCode, context()->screen().classSetting.grade, false);
        for (const _stPointKindRow& row : kinds.result()) {
            b.viewpoints.push_back({row.viewpointCode, row.viewpointName, 0});
        }
    }
    EndLoad();
    return 1;
}

// With a first report the class averages are copied from it, and a fully loaded report returns at
// once. Without one they are computed anew on each call, even when the pupil's own parts are
// already there.
int CDbPersonalPointReport::LoadPupilReport(int pupilId, const CDbPersonalPointReport* first) {
    if (loaded && opinionsLoaded && first) {
        return 1;
    }
    if (!BeginLoad()) {
        return 0;
    }
    // The former setting is put back at the end and not simply switched off, so a caller running a
    // batch of its own keeps it.
    const bool batch = m_batch;
    SetBatch(true);
    if (first) {
        CopyClassAverages(first);
    } else {
        LoadClassAverages();
    }
    // The rates have to come before the marks: LoadRates empties pupilRates, and the attitude
    // passes of LoadMarksAndOpinions write their rates into it.
    if (!loaded) {
        LoadRates(pupilId);
    }
    if (!opinionsLoaded) {
        LoadMarksAndOpinions(pupilId);
    }
    SetBatch(batch);
    loaded = opinionsLoaded = averagesPresent = true;
    EndLoad();
    return 1;
}

int CDbPersonalPointReport::LoadPupilReportShared(const CDbPersonalPointReport* first, int pupilId) {
    // Copied before the early return, so that a report with its rates already loaded still
    // receives the averages. Without a first report none are computed here.
    CopyClassAverages(first);
    if (loaded && first) {
        return 1;
    }
    if (!BeginLoad()) {
        return 0;
    }
    const bool batch = m_batch;
    SetBatch(true);
    LoadRates(pupilId);
    LoadMarksAndOpinions(pupilId);
    SetBatch(batch);
    loaded = opinionsLoaded = true;
    EndLoad();
    return 1;
}

// Does nothing for a null source, for the report itself or when averages are present, so values
// once filed are not overwritten.
void CDbPersonalPointReport::CopyClassAverages(const CDbPersonalPointReport* first) {
    if (!first || first == this || averagesPresent) {
        return;
    }
    for (_stPointReportSubject& b : m_blocks) {
        b.classAverages = {};
    }
    // Copies by position, not by subject code. Both reports therefore need the same subjects in
    // the same order, as LoadSubjectPoints gives them for one class.
    for (size_t i = 0; i < m_blocks.size() && first->m_blocks[i].subjectCode != -1; ++i) {
        m_blocks[i].classAverages = first->m_blocks[i].classAverages;
    }
    // Both sets describe the whole class and go with the averages. m_storedOpinions is not copied,
    // because LoadMarksAndOpinions builds it in each report.
    m_markedAttitudes = first->m_markedAttitudes;
    m_carriedRates = first->m_carriedRates;
    averagesPresent = true;
}

// Appends without looking for an earlier item of the viewpoint, so LoadRates and LoadClassAverages
// empty their lists first.
void CDbPersonalPointReport::fileRates(const std::vector<_stPointEvalResult>& results, bool wholeYear,
                                       bool classAverages) {
    for (const _stPointEvalResult& r : results) {
        _stPointReportSubject* b = block(r.subjectCode);
        const std::optional<int> column = ColumnOfTerm(r.termCode, wholeYear);
        if (!b || !column) {
            continue;
        }
        auto& items = classAverages ? b->classAverages[static_cast<size_t>(*column)]
                                    : b->pupilRates[static_cast<size_t>(*column)];
        items.push_back({r.viewpointCode, {}, truncated(r.rate)});
    }
}

void CDbPersonalPointReport::LoadRates(int pupilId) {
    for (_stPointReportSubject& b : m_blocks) {
        b.pupilRates = {};
    }
    // Terms and year are separate requests; the flag also goes to fileRates, which sends the
    // second set to the year's column.
    for (const bool wholeYear : {false, true}) {
        EvaluationRequest request;
        request.pupilId = pupilId;
        request.wholeYear = wholeYear;
        fileRates(ComputeEvaluations(request), wholeYear, false);
    }
}

void CDbPersonalPointReport::LoadClassAverages() {
    for (_stPointReportSubject& b : m_blocks) {
        b.classAverages = {};
    }
    for (const bool wholeYear : {false, true}) {
        EvaluationRequest request;
        request.wholeClass = true;
        request.wholeYear = wholeYear;
        fileRates(ComputeEvaluations(request), wholeYear, true);
    }
    loadMarkedAttitudes();
}

// The class means keep no pupil's mark: each pupil is evaluated as his own sheet evaluates him, in the same passes,
// so that the mark a later pass files over an earlier one (an attitude total over a score) is the one that counts.
void CDbPersonalPointReport::loadMarkedAttitudes() {
    m_markedAttitudes.clear();
    m_carriedRates.clear();
    const classcontext::CClassRoster& roster = context()->roster();
    std::map<std::tuple<int, int, int, int>, QString> marks;  // (pupil, subject, column, viewpoint)
    // The order of the passes matters: a later one overwrites the mark of the same key, even with
    // an empty text. If the first passes give a pupil "A" and the attitude pass gives no letter,
    // nothing is left to count.
    for (const bool attitudeOnly : {false, true}) {
        for (const bool wholeYear : {false, true}) {
            EvaluationRequest request;
            request.wholeClass = true;
            request.eachPupil = true;
            request.wholeYear = wholeYear;
            request.attitudeOnly = attitudeOnly;
            for (const _stPointEvalResult& r : ComputeEvaluations(request)) {
                const std::optional<int> column = ColumnOfTerm(r.termCode, wholeYear);
                if (column && block(r.subjectCode) && roster.IsCarried(r.pupilId)) {
                    marks[{r.pupilId, r.subjectCode, *column, r.viewpointCode}] = AttitudeRowMark(computedRecord(r));
                    // Rates are noted from the ordinary passes alone; the attitude passes
                    // contribute marks and no entry here.
                    if (!attitudeOnly) {
                        m_carriedRates.insert({r.subjectCode, *column, r.viewpointCode});
                    }
                }
            }
        }
    }
    // Done after the last pass, since until then a mark can still be replaced. The pupil is
    // dropped from the key, so one carried pupil with a mark is enough.
    for (const auto& [key, mark] : marks) {
        if (!mark.isEmpty()) {
            m_markedAttitudes.insert({std::get<1>(key), std::get<2>(key), std::get<3>(key)});
        }
    }
}

// Files the computed marks over the records read from the document. The rates are touched in the
// attitude passes only, as LoadRates has already filed those of the others.
void CDbPersonalPointReport::fileMarks(const std::vector<_stPointEvalResult>& results, bool wholeYear, bool withRates) {
    for (const _stPointEvalResult& r : results) {
        _stPointReportSubject* b = block(r.subjectCode);
        const std::optional<int> column = ColumnOfTerm(r.termCode, wholeYear);
        if (!b || !column) {
            continue;
        }
        auto& marks = b->marks[static_cast<size_t>(*column)];
        const auto record = std::find_if(marks.begin(), marks.end(), [&](const _stTermEndPointRecord& m) {
            return m.viewpointCode == r.viewpointCode;
        });
        // A stored record holds the written sentence, its lock and its thresholds, so just the
        // mark is replaced. A computed record is replaced as a whole.
        if (record != marks.end() && record->stored) {
            record->mark = r.mark;
        } else {
            _stTermEndPointRecord computed = computedRecord(r);
            // The attitude passes evaluate again what the first passes filed: one record per viewpoint.
            if (record != marks.end()) {
                *record = std::move(computed);
            } else {
                marks.push_back(std::move(computed));
            }
        }
        if (withRates) {
            auto& rates = b->pupilRates[static_cast<size_t>(*column)];
            const auto item = std::find_if(rates.begin(), rates.end(), [&](const _stPointReportItem& i) {
                return i.viewpointCode == r.viewpointCode;
            });
            // An attitude rate takes the place of the one LoadRates filed: 72 becomes 80 when the
            // attitude pass gives 80.5.
            if (item != rates.end()) {
                item->value = truncated(r.rate);
            } else {
                rates.push_back({r.viewpointCode, {}, truncated(r.rate)});
            }
        }
    }
}

// Walks the sentences of all pupils and leaves the choice to the callback. A row is handed over
// only if its subject has a block and its term a column, so the callback can use both unchecked.
void CDbPersonalPointReport::readStoredOpinions(
    const std::function<void(int subjectCode, int column, _stTermEndPointRecord&&)>& take) {
    const std::shared_ptr<const subjectdata::TermEndPointThresholdMap> thresholds =
        subjectdata::LoadTermEndPointThresholdMap(archivePath());
    store::XmlTableCursor& c = cursor();
    if (!c.Select(kPupilTermSentence1Table, {}, true)) {
        return;
    }
    for (; c.HasRow(); c.MoveNext()) {
        _stTermEndPointRecord r;
        r.pupilId = c.GetIntByTag(kPupilIdField);
        r.viewpointCode = c.GetIntByTag(kViewpointCodeField);
        r.termCode = c.GetIntByTag(kTermCodeField);
        r.opinion = platform::text::cutCharacters(c.GetStringByTag(kSentenceField), kOpinionLength);
        r.locked = c.GetIntByTag(kLockField) == 1;
        r.stored = true;
        // The subject of the row's own threshold row, else the one the row names.
        int subject = c.GetIntByTag(kSubjectCodeField);
        const auto t = thresholds->find({r.viewpointCode, r.termCode});
        // Without a threshold row the record keeps its default thresholds.
        if (t != thresholds->end()) {
            subject = t->second.subjectCode;
            r.thresholdA = t->second.thresholdA;
            r.thresholdB = t->second.thresholdB;
            r.thresholdC = t->second.thresholdC;
            r.thresholdD = t->second.thresholdD;
        }
        // The year's rows need no flag here: their term code 0 leads to the year's column by
        // itself.
        const std::optional<int> column = ColumnOfTerm(r.termCode, false);
        if (block(subject) && column) {
            take(subject, *column, std::move(r));
        }
    }
}

// Answers for the whole class, not just the shown pupil, and takes a column as ColumnOfTerm gives
// it. It is false for everything until LoadMarksAndOpinions has run.
bool CDbPersonalPointReport::StoresAnOpinion(int subjectCode, int column, int viewpointCode) const {
    return m_storedOpinions.contains({subjectCode, column, viewpointCode});
}

// True when at least one carried pupil ends up with a letter from A to E there. The set comes from
// LoadClassAverages or from the report the averages were copied from.
bool CDbPersonalPointReport::MarksAnAttitude(int subjectCode, int column, int viewpointCode) const {
    return m_markedAttitudes.contains({subjectCode, column, viewpointCode});
}

bool CDbPersonalPointReport::RatesForACarriedPupil(int subjectCode, int column, int viewpointCode) const {
    return m_carriedRates.contains({subjectCode, column, viewpointCode});
}

// Stored sentences are read first and computed results filed after them, so that fileMarks finds
// the stored records and keeps their text. If the load cannot begin, the sentences are left out
// and the computed marks are still requested.
void CDbPersonalPointReport::LoadMarksAndOpinions(int pupilId) {
    for (_stPointReportSubject& b : m_blocks) {
        b.marks = {};
    }
    m_storedOpinions.clear();
    if (BeginLoad()) {
        // One pass: any pupil's written sentence puts something on the class's sheets; the shown pupil's are his.
        const classcontext::CClassRoster& roster = context()->roster();
        readStoredOpinions([&](int subject, int column, _stTermEndPointRecord&& r) {
            // A sentence of blanks does not count as written. This test reads the record and so
            // has to stand before the move below.
            if (!r.opinion.trimmed().isEmpty() && roster.IsCarried(r.pupilId)) {
                m_storedOpinions.insert({subject, column, r.viewpointCode});
            }
            if (r.pupilId == pupilId) {
                block(subject)->marks[static_cast<size_t>(column)].push_back(std::move(r));
            }
        });
        EndLoad();
    }
    // The attitude passes come last so that their marks replace the earlier ones, and the same
    // flag tells fileMarks to file their rates as well.
    for (const bool attitudeOnly : {false, true}) {
        for (const bool wholeYear : {false, true}) {
            EvaluationRequest request;
            request.pupilId = pupilId;
            request.wholeYear = wholeYear;
            request.attitudeOnly = attitudeOnly;
            fileMarks(ComputeEvaluations(request), wholeYear, attitudeOnly);
        }
    }
}

}  // namespace records
