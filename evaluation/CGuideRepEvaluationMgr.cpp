/*
 * Grades pupils for the guidance record and keeps the thresholds and hand-set grades of the open
 * class in step with its "class.xml". Marks become points, points an exact mean, and the mean is
 * compared with one level count's minimums, found in memory, in the class or in the master data.
 * The getters answer from two caches, thresholds and grades, so LoadLevels and LoadGrades have to
 * run before them. SaveLevel and ClearGrades change only the loaded document and need
 * SaveClassDocument after them, while SaveGrades saves by itself.
 */
#include "evaluation/CGuideRepEvaluationMgr.h"

#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SaveWritten.h"
#include "common/ConfigPaths.h"
#include "platform/text/FixedDecimal.h"
#include "platform/xml/XPathText.h"
#include "store/BaseXml.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreNames.h"
#include "store/XmlTableCursor.h"

#include <cmath>
#include <numeric>

namespace evaluation {

namespace {

using platform::xml::attributeCondition;

namespace cls = store::classxml;
const QString& kLevelTable = cls::kRecordLevelsTable;
const QString& kLevelsField = cls::kEvaluationLevelsField;
const QString& kMinimum5Field = cls::kRecordMinimum5Field;
const QString& kMinimum4Field = cls::kRecordMinimum4Field;
const QString& kMinimum3Field = cls::kRecordMinimum3Field;
const QString& kMinimum2Field = cls::kRecordMinimum2Field;
const QString& kSelectedField = cls::kRecordSelectedField;
// The children of a 指導要録評価段階 row, by position.
enum LevelChild { kLevelsAt, kMinimum5At, kMinimum4At, kMinimum3At, kMinimum2At, kSelectedAt };

const QString& kGradeTable = cls::kRecordMarksTable;
const QString& kSubjectField = cls::kSubjectCodeField;
const QString& kPupilField = cls::kPupilIdField;
const QString& kTermField = cls::kTermCodeField;
const QString& kGradeField = cls::kRecordMarkField;

const QString& kMasterXml = store::basexml::kDocument;

using store::classxml::kFiveLevels;
using store::classxml::kThreeLevels;
using store::classxml::kTwoTerms;
constexpr int kNoTermCode = -1;
// 期コード of a stored grade by slot: three terms, and the half-years of a two-term class.
constexpr std::array<int, kGuidePeriods> kThreeTermCodes{0, 1, 2, 3};
constexpr std::array<int, kGuidePeriods> kTwoTermCodes{0, 4, 5, kNoTermCode};

// One decimal, rounded as the C library rounds, with a decimal point on every machine: the thresholds are read back
// with a point whatever the machine's language.
QString thresholdText(double value) {
    return platform::text::fixedDecimal(value, 1);
}

// The slot of a stored 期コード; -1 for a code that has none.
int slotOfTermCode(int code) {
    // The codes of both term divisions share the slots, so a half-year stored as 4 is read back as
    // period 1, just like a term stored as 1.
    switch (code) {
        case 0:
            return kGuideYear;
        case 1:
        case 4:
            return kGuideTerm1;
        case 2:
        case 5:
            return kGuideTerm2;
        case 3:
            return kGuideTerm3;
        default:
            return -1;
    }
}

}  // namespace

// ---- point totals

int _stEvalPointTotal::MarkPoints(const QString& mark) const {
    static const QString kMarks = u"ABCDE"_qs;
    const int marks = levels == kFiveLevels ? kFiveLevels : kThreeLevels;
    // Without this test an empty text would be found at position 0 and earn full points, and "AB"
    // would count as an A.
    if (mark.size() != 1) {
        return 0;
    }
    // Only the letters of the class's scale count: A to E earn 5 to 1 with five levels, A to C
    // earn 3 to 1 with three, and a D in a three-level class earns 0.
    const int at = kMarks.left(marks).indexOf(mark);
    return at < 0 ? 0 : marks - at;
}

common::ExactFraction _stEvalPointTotal::ScaledMean(int period, int targetLevels) const {
    if (period < kGuideYear || period > kGuideTerm3 || levels == 0) {
        return common::ExactFraction(0, 0);
    }
    const int sum = period == kGuideYear ? yearSum : termSum[period - 1];
    const int count = period == kGuideYear ? yearCount : termCount[period - 1];
    if (count == 0) {
        return common::ExactFraction(0, 0);
    }
    // Multiplying instead of dividing keeps the mean exact. In a five-level class an A and a C
    // give 8 points in 2 marks; for a target of 3 that is 8*3 / (2*5) = 24/10, or 2.4. The casts
    // make both products run in 64 bits.
    return common::ExactFraction(static_cast<long long>(sum) * targetLevels, static_cast<long long>(count) * levels);
}

// ---- the manager

void ReadGuideLevels(store::XmlTableCursor& cursor, std::map<int, _stGuideLevel>& levels) {
    if (!cursor.Select(kLevelTable, {}, true)) {
        return;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        _stGuideLevel level;
        // The fields are taken by position, so the children of a row must stand in the order of
        // LevelChild.
        level.levels = cursor.GetIntAt(kLevelsAt);
        level.minimum5 = cursor.GetDoubleAt(kMinimum5At);
        level.minimum4 = cursor.GetDoubleAt(kMinimum4At);
        level.minimum3 = cursor.GetDoubleAt(kMinimum3At);
        level.minimum2 = cursor.GetDoubleAt(kMinimum2At);
        level.selected = cursor.GetStringAt(kSelectedAt) == u"1";
        levels.try_emplace(level.levels, level);
    }
}

CGuideRepEvaluationMgr::CGuideRepEvaluationMgr(classcontext::CClassContext* context) : m_context(context) {
    // Level count 0 stands for the zeroed record that GetLevel falls back on; reloadLevels has to
    // put it back after ClearLevels.
    m_levels.emplace(0, _stGuideLevel{});
}

CGuideRepEvaluationMgr::~CGuideRepEvaluationMgr() = default;

classcontext::CClassContext* CGuideRepEvaluationMgr::context() const {
    return m_context ? m_context : classdata::OpenClassContext();
}

bool CGuideRepEvaluationMgr::openClassXml(store::XmlTableCursor& cursor) const {
    const classcontext::CClassContext* ctx = context();
    return ctx && classdata::OpenDocument(cursor, ctx->archivePath(), store::classxml::kDocument);
}

int CGuideRepEvaluationMgr::classLevels() const {
    const classcontext::CClassContext* ctx = context();
    return ctx ? ctx->screen().classSetting.evaluationLevels : 0;
}

void CGuideRepEvaluationMgr::LoadLevels() {
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor)) {
        return;
    }
    ReadGuideLevels(cursor, m_levels);
    cursor.Close();
}

int CGuideRepEvaluationMgr::GetSelectedLevels() {
    // The first answer is kept, so LoadLevels must come before the first call: asked earlier, this
    // settles on the class's own level count, and a later load does not change it.
    if (m_selectedLevels != kUnsetLevels) {
        return m_selectedLevels;
    }
    // The map runs in ascending order, so if the rows of 3 and 5 are both selected, 3 is taken.
    for (const auto& [levels, record] : m_levels) {
        if (record.selected) {
            m_selectedLevels = levels;
            return m_selectedLevels;
        }
    }
    m_selectedLevels = classLevels();
    return m_selectedLevels;
}

_stGuideLevel CGuideRepEvaluationMgr::GetLevel(int levels) const {
    const auto found = m_levels.find(levels);
    if (found != m_levels.end()) {
        return found->second;
    }
    const auto fallback = m_levels.find(0);
    // After ClearLevels there is no fallback record either: a zeroed record all the same.
    return fallback != m_levels.end() ? fallback->second : _stGuideLevel{};
}

void CGuideRepEvaluationMgr::SetLevelThresholds(const std::vector<double>& values, int levels) {
    // Creates the record when the level count is new. m_selectedLevels alone carries the choice;
    // the record's selected flag stays as it was.
    _stGuideLevel& record = m_levels[levels];
    // Minimums missing from the list become 0.0. For three levels {1.5, 2.5} fills grades 2 and 3,
    // and the two upper ones get -1.0.
    const auto value = [&values](std::size_t at) { return at < values.size() ? values[at] : 0.0; };
    record.minimum2 = value(0);
    record.minimum3 = value(1);
    if (levels == kFiveLevels) {
        record.minimum4 = value(2);
        record.minimum5 = value(3);
    } else {
        record.minimum4 = -1.0;
        record.minimum5 = -1.0;
    }
    m_selectedLevels = levels;
}

bool CGuideRepEvaluationMgr::SaveLevel(int levels) {
    const auto found = m_levels.find(levels);
    if (found == m_levels.end()) {
        return true;
    }
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor)) {
        return false;
    }
    const _stGuideLevel& record = found->second;
    const QString row = attributeCondition(kLevelsField, levels);
    bool written = true;
    if (cursor.Exists(kLevelTable, row)) {
        written = cursor.Update(kMinimum2Field, thresholdText(record.minimum2), kLevelTable, row);
        // The call stands left of the old result, so a refused write does not keep the later ones
        // from running.
        written = cursor.Update(kMinimum3Field, thresholdText(record.minimum3), kLevelTable, row) && written;
        written = cursor.Update(kMinimum4Field, thresholdText(record.minimum4), kLevelTable, row) && written;
        written = cursor.Update(kMinimum5Field, thresholdText(record.minimum5), kLevelTable, row) && written;
        written = cursor.UpdateInt(kSelectedField, 1, kLevelTable, row) && written;
    } else {
        // A class made before it had a row for this level count gets one: there is nothing else to update.
        cursor.AddAttributeInt(kLevelsField, levels);
        // The level count goes in twice: the attribute is what the row condition looks for, the
        // field is what ReadGuideLevels reads. The fields follow the order of LevelChild because
        // they are read back by position.
        cursor.AddFieldInt(kLevelsField, levels);
        cursor.AddField(kMinimum5Field, thresholdText(record.minimum5));
        cursor.AddField(kMinimum4Field, thresholdText(record.minimum4));
        cursor.AddField(kMinimum3Field, thresholdText(record.minimum3));
        cursor.AddField(kMinimum2Field, thresholdText(record.minimum2));
        cursor.AddFieldInt(kSelectedField, 1);
        written = cursor.Insert({}, {}, kLevelTable);
    }
    // One level count is in use at a time, so the flag of the remaining rows is cleared: saving 5
    // sets the row of 3 to 0. Otherwise GetSelectedLevels could return to the old choice after the
    // next load.
    const QString others =
        u"[@"_qs + kLevelsField + u"!="_qs + platform::xml::xpathLiteral(QString::number(levels)) + u']';
    if (cursor.Exists(kLevelTable, others)) {
        written = cursor.UpdateInt(kSelectedField, 0, kLevelTable, others) && written;
    }
    cursor.Close();
    return written;
}

void CGuideRepEvaluationMgr::reloadLevels() {
    // Thresholds set in memory would survive LoadLevels, which keeps what it holds.
    ClearLevels();
    m_levels.emplace(0, _stGuideLevel{});
    LoadLevels();
}

void CGuideRepEvaluationMgr::ClearLevels() {
    m_levels.clear();
    m_selectedLevels = kUnsetLevels;
}

// The pointer refers into m_levels and stays valid while other level counts are added, but not
// beyond ClearLevels.
const _stGuideLevel* CGuideRepEvaluationMgr::findOrLoadLevel(int levels) {
    if (const auto found = m_levels.find(levels); found != m_levels.end()) {
        return &found->second;
    }
    LoadLevels();
    if (const auto found = m_levels.find(levels); found != m_levels.end()) {
        return &found->second;
    }
    // A class without the row grades by the master's thresholds; a zeroed record would give every pupil the top
    // grade.
    std::map<int, _stGuideLevel> master;
    store::XmlTableCursor cursor;
    const QString archive = common::GetBaseArchivePath();
    if (classdata::OpenDocument(cursor, archive, kMasterXml)) {
        ReadGuideLevels(cursor, master);
        cursor.Close();
        store::MyXmlRWApp::ReleaseXML(archive, kMasterXml);
    }
    const auto found = master.find(levels);
    if (found == master.end()) {
        return nullptr;
    }
    _stGuideLevel record = found->second;
    // The master's choice is no choice of this class.
    record.selected = false;
    return &m_levels.emplace(levels, record).first->second;
}

namespace {

constexpr int kTenths = 10;

// A minimum as it is kept: one decimal, so that a typed 2.8 is 28/10 exactly.
common::ExactFraction minimumOf(double kept) {
    return common::ExactFraction(std::llround(kept * kTenths), kTenths);
}

}  // namespace

std::optional<int> CGuideRepEvaluationMgr::GradeFromMean(int levels, const common::ExactFraction& mean) {
    if (!mean.HasValue()) {
        return std::nullopt;
    }
    const _stGuideLevel* record = findOrLoadLevel(levels);
    if (!record) {
        return std::nullopt;
    }
    // The minimums are tested from the lowest up, and a mean equal to a minimum has reached it.
    // With 1.5 for grade 2 and 2.5 for grade 3, 24/10 gives 2 and 25/10 gives 3.
    if (mean < minimumOf(record->minimum2)) {
        return 1;
    }
    if (mean < minimumOf(record->minimum3)) {
        return 2;
    }
    if (levels != kFiveLevels) {
        return 3;
    }
    if (mean < minimumOf(record->minimum4)) {
        return 3;
    }
    return mean < minimumOf(record->minimum5) ? 4 : 5;
}

std::optional<int> CGuideRepEvaluationMgr::GradeFromValues(std::vector<int> points) {
    if (points.empty()) {
        return std::nullopt;
    }
    const int selected = GetSelectedLevels();
    const long long sum = std::accumulate(points.begin(), points.end(), 0LL);
    // The points come on the class's scale and are graded on the selected one. In a three-level
    // class with five levels selected, 3, 2 and 2 give 7*5 / (3*3) = 35/9, about 3.89; with
    // minimums of 1.5, 2.5, 3.5 and 4.5 that is a 4. Every entry counts in the divisor, a 0 too.
    return GradeFromMean(selected, common::ExactFraction(sum * selected, static_cast<long long>(classLevels()) *
                                                                             static_cast<long long>(points.size())));
}

// ---- stored grades

void CGuideRepEvaluationMgr::LoadGrades() {
    m_grades.clear();
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor) || !cursor.Select(kGradeTable)) {
        return;
    }
    // The loop compares each row only with the last pupil and subject added, so the rows of one
    // pupil have to stand together. Unsorted, a pupil could get two entries, and GetGrade looks no
    // further than the first.
    cursor.SortByKeys({{store::SortKind::Number, kPupilField},
                       {store::SortKind::Number, kSubjectField},
                       {store::SortKind::Number, kTermField}});
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const int pupil = cursor.GetInt(kPupilField);
        const int subject = cursor.GetInt(kSubjectField);
        if (m_grades.empty() || m_grades.back().pupilId != pupil) {
            m_grades.push_back({pupil, {}});
        }
        auto& subjects = m_grades.back().subjects;
        if (subjects.empty() || subjects.back().subjectCode != subject) {
            subjects.push_back({pupil, subject, {kNoGrade, kNoGrade, kNoGrade, kNoGrade}});
        }
        const int slot = slotOfTermCode(cursor.GetInt(kTermField));
        // A row with an unknown term code still creates its subject entry but sets no grade. When
        // two rows meet in one slot, such as codes 1 and 4, the later one stands.
        if (slot >= 0) {
            subjects.back().grades[slot] = cursor.GetInt(kGradeField);
        }
    }
    cursor.Close();
}

int CGuideRepEvaluationMgr::GetYearGrade(int pupilId, int subjectCode) const {
    return GetGrade(pupilId, subjectCode, kGuideYear);
}

int CGuideRepEvaluationMgr::GetGrade(int pupilId, int subjectCode, int period) const {
    if (period < kGuideYear || period > kGuideTerm3) {
        return kNoGrade;
    }
    for (const _stGuidePupilGrades& pupil : m_grades) {
        if (pupil.pupilId != pupilId) {
            continue;
        }
        for (const _stGuideSubjectGrade& subject : pupil.subjects) {
            if (subject.subjectCode == subjectCode) {
                return subject.grades[period];
            }
        }
        return kNoGrade;
    }
    return kNoGrade;
}

bool CGuideRepEvaluationMgr::WriteGrade(store::XmlTableCursor& cursor, int pupilId, int subjectCode, int termCode,
                                        int grade) {
    const QString row = attributeCondition(kSubjectField, subjectCode) + attributeCondition(kPupilField, pupilId) +
                        attributeCondition(kTermField, termCode);
    const bool exists = cursor.Exists(kGradeTable, row);
    // kNoGrade ends up here as well, so saving an empty slot deletes its row; a row that was never
    // there counts as success.
    if (grade <= 0) {
        return !exists || cursor.Delete(kGradeTable, row);
    }
    if (exists) {
        return cursor.UpdateInt(kGradeField, grade, kGradeTable, row);
    }
    cursor.AddFieldInt(kSubjectField, subjectCode);
    cursor.AddFieldInt(kPupilField, pupilId);
    cursor.AddFieldInt(kTermField, termCode);
    cursor.AddFieldInt(kGradeField, grade);
    // The attributes repeat the three keys because the row condition matches attributes, while
    // LoadGrades reads the fields. Without them the next Exists would miss this row and a second
    // one would be inserted.
    cursor.AddAttributeInt(kSubjectField, subjectCode);
    cursor.AddAttributeInt(kPupilField, pupilId);
    cursor.AddAttributeInt(kTermField, termCode);
    return cursor.Insert({}, {}, kGradeTable);
}

bool CGuideRepEvaluationMgr::SaveGrades(const std::array<bool, kGuidePeriods>& changed, int pupilId, int subjectCode,
                                        const std::array<int, kGuidePeriods>& grades) {
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor)) {
        throw store::CExceptionAppDb{.message = store::kDatabaseOpenFailedLogoutMessage};
    }
    // A null context has already made openClassXml fail, so none can arrive here. Flags for the
    // year and period 2 write codes 0 and 5 in a two-term class, 0 and 2 otherwise; a flagged
    // period 3 of a two-term class is passed over without counting as a failure.
    const auto& codes = context()->screen().classSetting.termDivision == kTwoTerms ? kTwoTermCodes : kThreeTermCodes;
    bool written = true;
    store::DocumentChange change(cursor.GetArchivePath(), cursor.GetXmlName());
    for (int slot = 0; slot < kGuidePeriods; ++slot) {
        if (changed[slot] && codes[slot] != kNoTermCode) {
            written = WriteGrade(cursor, pupilId, subjectCode, codes[slot], grades[slot]) && written;
        }
    }
    const bool saved = classdata::SaveWritten(change, written);
    cursor.Close();
    // Read again whatever the outcome, so that the list follows the loaded document and not what
    // was asked for.
    LoadGrades();
    return saved;
}

bool CGuideRepEvaluationMgr::ClearGrades() {
    // The list is emptied before the document is opened, so it stays empty even when this returns
    // false; a failed SaveClassDocument reads it back in.
    m_grades.clear();
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor)) {
        return false;
    }
    const bool deleted = cursor.DeleteRows(kGradeTable, {});
    cursor.Close();
    return deleted;
}

bool CGuideRepEvaluationMgr::SaveClassDocument(bool written) {
    const classcontext::CClassContext* ctx = context();
    if (!ctx) {
        return false;
    }
    store::DocumentChange change(ctx->archivePath(), store::classxml::kDocument);
    const bool saved = classdata::SaveWritten(change, written);
    // Only a failed save needs the caches read again: ClearGrades has emptied the grade list and
    // thresholds may have been set in memory, and the archive has neither change.
    if (!saved) {
        LoadGrades();
        reloadLevels();
    }
    return saved;
}

}  // namespace evaluation
