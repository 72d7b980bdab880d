/*
 * Prepares a table of grades per pupil and viewpoint for one term or the whole year. LoadPupils
 * and LoadSubjectViewpoints read the rows and columns from the class archive into the shared
 * output data, and Build then fills the heading and a separate grade map from the calculators in
 * the achievement cache. Build grades just the pupils and viewpoints already loaded, so both loads
 * have to come before it. Calculator results are reduced to three grades, either by taking a
 * stored level or by placing a rate in steps.
 */
#include "reports/class/beans/CClsRepPointTableBean.h"

#include "classcontext/CClassContext.h"
#include "classdata/EvaluationMarks.h"
#include "common/CConfig.h"
#include "platform/text/WholeCharacters.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <array>

namespace reports {

namespace {

using namespace store::classxml;

// The print-out subjects that stand for 国語 and 算数 have no place on the list.
constexpr int kClsRepPointTableBeanPrintJapanese = 15;
constexpr int kClsRepPointTableBeanPrintArithmetic = 35;
// 「漢字」 and 「言葉」 (shown merged as 言語 105) and the attitude codes the list leaves out.
constexpr std::array kLeftOutViewpoints = {store::classxml::kKanjiViewpoint, store::classxml::kWordsViewpoint, 501, 502,
                                           503};
// 言語 is followed by 字, which has no 観点種類 row of its own.
using store::classxml::kLanguageViewpoint;
constexpr int kCharacterViewpoint = 111;
const QString kCharacterViewpointName = u"字"_qs;
// The grades read 使用区分1年 to 使用区分6年.
constexpr int kFirstGrade = 1;
constexpr int kLastGrade = 6;
using store::classxml::kThreeLevels;
// Where the first and the second step begin in a five-level class.
constexpr double kFirstStepRate = 80.0;
constexpr double kSecondStepRate = 60.0;
using store::classxml::kPupilNameLength;
constexpr int kNameLength = 10;
const QString kListedPupils = u"[@得点入力順!=\"\"]"_qs;
const QString kYearText = u"年間"_qs;

}  // namespace

// Both limits belong to the higher step: 80.0 gives the first grade, 79.9 and 60.0 the second,
// 59.9 the third. A negative rate would also come out as the third grade, so missing results have
// to be sorted out before the call.
int GradeOfRate(double rate) {
    if (rate >= kFirstStepRate) {
        return kGradeFirst;
    }
    return rate >= kSecondStepRate ? kGradeSecond : kGradeThird;
}

// Without a counted unit there is nothing to grade, whatever level the attitude pass left.
int TermAttitudeGrade(const _stSubjectTermResult& result, bool threeLevels) {
    if (result.attitudeLevel < 0 || result.attitudeCount <= 0) {
        return kNoGrade;
    }
    // The count check above also keeps this division from a zero divisor. Outside a three-level
    // class the mean decides: a sum of 210 over 3 units is 70, the second grade.
    return threeLevels ? result.attitudeLevel : GradeOfRate(result.attitudeNumericSum / result.attitudeCount);
}

// The year result already carries a finished rate, so nothing is divided here. A negative level or
// rate means no grade, while a rate of 0 is a real result and gives the third grade.
int YearAttitudeGrade(const _stSubjectYearResult& result, bool threeLevels) {
    if (result.attitudeLevel < 0 || result.attitudeRate < 0) {
        return kNoGrade;
    }
    return threeLevels ? result.attitudeLevel : GradeOfRate(result.attitudeRate);
}

CClsRepPointTableBean::CClsRepPointTableBean(classcontext::CClassContext& context) : CRepBaseBean(context) {}

// The old list is cleared before the archive is opened, so after an exception the pupil list is
// empty rather than stale.
void CClsRepPointTableBean::LoadPupils() {
    if (!m_data) {
        return;
    }
    m_data->pupils.clear();
    store::XmlTableCursor c;
    if (!c.Open(context().archivePath(), kDocument) || !c.Select(kRosterTable, kListedPupils)) {
        throw store::CExceptionAppDb{};
    }
    c.SortByKeys({{store::SortKind::Number, kAttendanceField}});
    for (; c.HasRow(); c.MoveNext()) {
        // Transferred pupils stay in the list with their flag set; Build is what leaves them
        // without grades.
        m_data->pupils.push_back({c.GetInt(kPupilIdField), c.GetInt(kAttendanceField),
                                  platform::text::cutCharacters(c.GetString(kPupilNameField), kPupilNameLength),
                                  c.GetBool(kTransferredField)});
    }
}

void CClsRepPointTableBean::LoadSubjectViewpoints() {
    if (!m_data) {
        return;
    }
    const QString archive = context().archivePath();
    store::XmlTableCursor subjects;
    // A second cursor on the same document lets the viewpoints be walked in full for each subject
    // without moving the subject cursor.
    store::XmlTableCursor viewpoints;
    if (!subjects.Open(archive, kDocument) || !viewpoints.Open(archive, kDocument) ||
        !subjects.Select(kSubjectKindsTable) || !viewpoints.Select(kViewpointKindTable)) {
        throw store::CExceptionAppDb{};
    }
    subjects.SortByKeys({{store::SortKind::Number, kRankField}});
    viewpoints.SortByKeys({{store::SortKind::Number, kRankField}});
    const int grade = context().screen().classSetting.grade;
    const bool knownGrade = grade >= kFirstGrade && grade <= kLastGrade;
    // A special-subject teacher's document holds the data of his own subjects only: another subject would show
    // grades his login cannot see as if the class had none.
    const bool ownSubjectsOnly = common::GetConfig().specialTeacherMode();

    for (; subjects.HasRow(); subjects.MoveNext()) {
        const int code = subjects.GetInt(kSubjectCodeField);
        if (code == kClsRepPointTableBeanPrintJapanese || code == kClsRepPointTableBeanPrintArithmetic ||
            (ownSubjectsOnly && !context().assignedSubjects().contains(code))) {
            continue;
        }
        // A grade the class cannot have reads no usage flag: the subject then counts as unused.
        _stPointTableSubject subject{{},
                                     platform::text::cutCharacters(subjects.GetString(kSubjectNameField), kNameLength),
                                     code,
                                     knownGrade && subjects.GetBool(GradeUsageField(grade))};
        // The previous subject left this cursor past its last row, so it has to be rewound or
        // later subjects would find no viewpoints.
        for (viewpoints.MoveFirst(); viewpoints.HasRow(); viewpoints.MoveNext()) {
            const int viewpoint = viewpoints.GetInt(kViewpointCodeField);
            if (viewpoints.GetInt(kSubjectCodeField) != code ||
                std::find(kLeftOutViewpoints.begin(), kLeftOutViewpoints.end(), viewpoint) !=
                    kLeftOutViewpoints.end()) {
                continue;
            }
            subject.viewpoints.push_back(
                {platform::text::cutCharacters(viewpoints.GetString(kViewpointNameField), kNameLength), viewpoint});
            if (viewpoint == kLanguageViewpoint) {
                subject.viewpoints.push_back({kCharacterViewpointName, kCharacterViewpoint});
            }
        }
        // A subject whose viewpoints were all left out gets no entry, whereas one not used in this
        // grade is still listed with its flag off.
        if (!subject.viewpoints.empty()) {
            m_data->subjects.push_back(std::move(subject));
        }
    }
}

// The map is keyed by viewpoint code alone, without the subject, so it relies on a code standing
// for one viewpoint across the listed subjects. It reads m_data unchecked; Build has tested it.
std::map<int, int> CClsRepPointTableBean::pupilGrades(const AchievementCalculator& calc, int termCode,
                                                      bool threeLevels) const {
    std::map<int, int> grades;
    for (const _stPointTableSubject& subject : m_data->subjects) {
        const QString attitudeName = classdata::AttitudeViewpointNameOf(subject.code);
        for (const _stPointTableViewpoint& viewpoint : subject.viewpoints) {
            int grade = kNoGrade;
            const int v = calc.FindViewpointTermResult(subject.code, termCode, viewpoint.code);
            // A negative index means the calculator has no such result, so it is tested before the
            // cast to an unsigned type.
            const _stViewpointTermResult* result = v >= 0 ? &calc.viewpointResults()[static_cast<size_t>(v)] : nullptr;
            if (result && result->score >= 0) {
                grade = threeLevels ? result->level : GradeOfRate(result->rate);
            } else if (viewpoint.name == attitudeName) {
                // Reached when the attitude viewpoint has no score of its own: its grade then
                // comes from the subject's result, for the term or, with code 0, for the year.
                if (termCode != 0) {
                    const int t = calc.FindSubjectTermResult(subject.code, termCode);
                    grade =
                        t >= 0 ? TermAttitudeGrade(calc.termResults()[static_cast<size_t>(t)], threeLevels) : kNoGrade;
                } else {
                    const int y = calc.FindSubjectResult(subject.code);
                    grade =
                        y >= 0 ? YearAttitudeGrade(calc.yearResults()[static_cast<size_t>(y)], threeLevels) : kNoGrade;
                }
            }
            // Stored even without a grade, so a graded pupil has an entry for each listed
            // viewpoint.
            grades[viewpoint.code] = grade;
        }
    }
    return grades;
}

// Heading and display options are set before the checks on the cache and term, so an early return
// there still leaves a valid heading over an empty grade map.
void CClsRepPointTableBean::Build() {
    if (!m_data || !m_grades) {
        return;
    }
    m_grades->clear();
    const classcontext::_stClassSetting& setting = context().screen().classSetting;
    const bool year = header().periodMode == 0;
    const int termIndex = currentTermIndex();
    const bool termValid = termIndex >= 0 && termIndex < static_cast<int>(terms().size());
    // An unknown term also yields 0, the code of the year; the check further down returns before
    // such a term could show the year's grades.
    const int termCode = year || !termValid ? 0 : terms()[static_cast<size_t>(termIndex)].code;
    const QString period = year ? kYearText : termValid ? terms()[static_cast<size_t>(termIndex)].name : QString();
    m_data->heading =
        u"%1年%2組　%3　担任：%4"_qs.arg(setting.grade).arg(setting.className, period, setting.teacherName);
    m_data->nameDisplay = nameDisplay;
    m_data->markStyle = markStyle;

    // A term the bean does not know has no results to show.
    if (!m_cache || m_cache->beans().empty() || (!year && !termValid)) {
        return;
    }
    const CClsRepAchievementBean& own = m_cache->beans().front();
    const bool threeLevels = setting.evaluationLevels == kThreeLevels;
    for (const _stPointTablePupil& pupil : m_data->pupils) {
        // A pupil skipped here has no entry in the map at all, unlike one whose viewpoints are all
        // without a grade.
        if (pupil.transferred) {
            continue;
        }
        // Pupils are matched by id because the roster and the cache are separate lists whose
        // positions need not agree.
        const int row = own.FindPupilById(pupil.pupilId);
        if (row < 0) {
            continue;
        }
        (*m_grades)[pupil.pupilId] =
            pupilGrades(own.pupils()[static_cast<size_t>(row)].calculator, termCode, threeLevels);
    }
}

}  // namespace reports
