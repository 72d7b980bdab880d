/*
 * Keeps the open class's achievement data current and ranks its pupils. A load stamp of 0 makes a
 * preparation reload the model and put a fresh bean at position 0; the bean's own marks then
 * decide whether its scores are read and its results aggregated. A database exception on the way
 * sets the stamp back to 0. The list functions work on what the last preparation left: they refill
 * the one shared pupil list and sort it, so each call replaces the list before.
 */
#include "reports/class/achievement/CDbClassAchievement.h"

#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "reports/class/achievement/AchievementNotices.h"
#include "store/CExceptionAppDb.h"

#include <algorithm>
#include <array>

namespace reports {

namespace {

// The screens that share the loaded data: the class tallies but the grade list, the grade-total lists and the
// individual records that show achievement.
constexpr std::array kOwnScreens = {1157, 201, 1161, 1164, 1006, 1008, 115, 1165, 1167, 1010, 1011, 1012, 1013, 1514};

// The position is the level, so the order matters: level 2 gives C, while -1 or 5 gives an empty
// text in EvaluationMarkText.
constexpr std::array<char16_t, 5> kMarks = {u'A', u'B', u'C', u'D', u'E'};

// Runs a preparation; a loader that throws leaves the cache stale.
template <typename Steps>
void preparing(std::uint64_t& stamp, Steps steps) {
    try {
        steps();
    } catch (const store::CExceptionAppDb&) {
        // The stamp may already be set when a later step throws, such as LoadScores after
        // LoadClassDataModel. Back at 0, the next preparation starts over instead of building on
        // half-loaded data. The exception still reaches the caller.
        stamp = 0;
        throw;
    }
}

}  // namespace

QString EvaluationMarkText(int level) {
    if (level < 0 || static_cast<size_t>(level) >= kMarks.size()) {
        return {};
    }
    return QString(QChar(kMarks[static_cast<size_t>(level)]));
}

CDbClassAchievement::CDbClassAchievement(bool absentCountsAsZero, classcontext::CClassContext* context)
    : m_absenceFlag(absentCountsAsZero),
      m_context(context ? context : classdata::OpenClassContext()),
      m_gradeTotals(absentCountsAsZero),
      m_screenIds(kOwnScreens.begin(), kOwnScreens.end()) {
    // Without an open class the object can still be made, with an empty name and grade 0; the
    // failure comes at the first use of context().
    if (m_context) {
        m_className = m_context->screen().classSetting.className;
        m_grade = m_context->screen().classSetting.grade;
    }
}

// Turns a missing class into the exception type that preparing catches, so a preparation without a
// class ends with the cache stale.
classcontext::CClassContext& CDbClassAchievement::context() const {
    if (!m_context) {
        throw store::CExceptionAppDb{.message = kDatabaseOpenFailedMessage};
    }
    return *m_context;
}

bool CDbClassAchievement::IsOwnScreen(int screenId) {
    return std::find(kOwnScreens.begin(), kOwnScreens.end(), screenId) != kOwnScreens.end();
}

void CDbClassAchievement::OnScreenChanged(int currentScreenId) {
    if (std::find(m_screenIds.begin(), m_screenIds.end(), currentScreenId) == m_screenIds.end()) {
        // Only the stamp goes. Model, beans and pupil list stay in memory until a preparation
        // replaces them.
        m_loadStamp = 0;
    }
}

// ---- preparations

void CDbClassAchievement::PrepareForClassReport() {
    preparing(m_loadStamp, [&] {
        // The fresh bean starts with archiveTime 0 and aggregationStamp 0, which is what makes the
        // two last steps read and aggregate. When the stamp is current and the bean is done, those
        // steps do nothing.
        if (m_loadStamp == 0) {
            LoadClassDataModel();
            EnsureOwnClassBean();
        }
        if (!m_viewpointListLoaded) {
            LoadViewpointList();
        }
        loadOwnScoresIfNeeded();
        aggregateOwnClass();
    });
}

// A stale cache is made current as the preparation makes it, so scores entered meanwhile are read too; a cache
// that never prepared a class only gets its model and stays unprepared: a prepared cache always holds its class's
// bean, which the next preparation makes.
void CDbClassAchievement::Recalculate() {
    preparing(m_loadStamp, [&] {
        if (m_loadStamp == 0) {
            LoadClassDataModel();
            if (m_beans.empty()) {
                // LoadClassDataModel has set the stamp. Left standing, it would make the next
                // PrepareForClassReport skip EnsureOwnClassBean and call front() on an empty
                // vector.
                m_loadStamp = 0;
                return;
            }
            EnsureOwnClassBean();
        }
        // Guards the case of a current stamp without a bean, as after a direct call of
        // LoadClassDataModel; the steps below need bean 0.
        if (m_beans.empty()) {
            return;
        }
        if (!m_viewpointListLoaded) {
            LoadViewpointList();
        }
        loadOwnScoresIfNeeded();
        // Does nothing while the bean carries the current stamp, so a saved tally range reaches
        // the figures only if ClearLoadStamp was called before.
        aggregateOwnClass();
    });
}

GradeClassesRead CDbClassAchievement::PrepareForGradeTotals() {
    GradeClassesRead read = GradeClassesRead::AllRead;
    preparing(m_loadStamp, [&] {
        m_gradeTotals.SetModel(&m_model);
        if (m_loadStamp == 0) {
            LoadClassDataModel();
            EnsureOwnClassBean();
        }
        if (!m_viewpointListLoaded) {
            LoadViewpointList();
        }
        // The builder gets the address of the vector, not of single beans, so it stays valid when
        // LoadGradeTotalSettings adds beans. The order is fixed: settings name the classes,
        // LoadGradeClasses reads them, Build uses both.
        m_gradeTotals.SetBeans(&m_beans);
        LoadGradeTotalSettings();
        read = LoadGradeClasses();
        m_gradeTotals.Build(m_loadStamp, attitudeCriteria());
    });
    return read;
}

void CDbClassAchievement::EnsureOwnClassBean() {
    // Built before bean 0 is touched, so if context() throws, the old bean is still whole.
    CClsRepAchievementBean fresh(context(), m_absenceFlag);
    fresh.SetModel(&m_model);
    if (m_beans.empty()) {
        m_beans.push_back(std::move(fresh));
    } else {
        // Replaced in place, so the other classes keep their positions from 1 on. The bean
        // declares its copy operations and thus has no move ones, so std::move copies here.
        m_beans.front() = std::move(fresh);
    }
}

AttitudeCriteria CDbClassAchievement::attitudeCriteria() const {
    return AttitudeCriteria::Of(context(), m_model);
}

void CDbClassAchievement::loadOwnScoresIfNeeded() {
    if (m_beans.front().archiveTime == 0) {
        // The open class cannot be left out: it tells the user and throws when it cannot be read.
        LoadScores(0);
        // Set after LoadScores returns: if it throws, archiveTime stays 0 and the next preparation
        // reads the scores again.
        m_beans.front().archiveTime = CClsRepAchievementBean::kLoadedMarker;
    }
}

void CDbClassAchievement::aggregateOwnClass() {
    CClsRepAchievementBean& own = m_beans.front();
    // With load stamp 7, a fresh bean (0) is aggregated and then carries 7, so the next call skips
    // the work.
    if (own.aggregationStamp != m_loadStamp) {
        own.Aggregate(m_loadStamp);
        own.ComputeAttitudes(attitudeCriteria());
    }
}

// ---- the viewpoint list

std::vector<int> CDbClassAchievement::GetViewpointIndices(int subject) const {
    std::vector<int> indices;
    for (size_t i = 0; i < m_viewpointList.size(); ++i) {
        if (m_viewpointList[i].subject == subject) {
            indices.push_back(static_cast<int>(i));
        } else if (!indices.empty()) {
            // Stops at the end of the first run: for subjects 1, 1, 2, 1 a search for 1 gives
            // positions 0 and 1, not 3.
            break;
        }
    }
    return indices;
}

// Goes by the viewpoint code alone, without the subject, and gives the first match.
int CDbClassAchievement::FindViewpoint(int viewpoint) const {
    for (size_t i = 0; i < m_viewpointList.size(); ++i) {
        if (m_viewpointList[i].viewpoint == viewpoint) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ---- pupil lists

void CDbClassAchievement::rankPupilList() {
    std::stable_sort(m_pupilList.begin(), m_pupilList.end(), [](const _stPupilRankRow& a, const _stPupilRankRow& b) {
        // Compared exactly on purpose of order: a tolerance could make a equal b and b equal c but
        // not a equal c, which std::stable_sort does not allow.
        if (a.value != b.value) {
            return a.value > b.value;
        }
        // At equal values, number 30 of the class at position 1 comes before number 3 of the class
        // at position 2. In the open class's list the position is 0 throughout, so the attendance
        // number decides.
        if (a.classPosition != b.classPosition) {
            return a.classPosition < b.classPosition;
        }
        return a.identity.attendanceNumber < b.identity.attendanceNumber;
    });
}

namespace {

// The values follow the member order of _stPupilRankRow, so a member added in the middle there
// shifts them.
const _stPupilRankRow kOwnClassRow{0, -1, {}, 0, 0.0, {}};

}  // namespace

void CDbClassAchievement::FillPupilList() {
    m_pupilList.clear();
    if (!m_beans.empty()) {
        // All rows keep the value 0.0 of kOwnClassRow, so the ranking gives plain attendance
        // number order.
        m_beans.front().AppendPupils(m_pupilList, kOwnClassRow);
    }
    rankPupilList();
}

void CDbClassAchievement::FillPupilListByAverage(const std::vector<int>& subjects) {
    m_pupilList.clear();
    if (!m_beans.empty()) {
        m_beans.front().AppendPupilsByAverage(m_pupilList, kOwnClassRow, subjects);
    }
    rankPupilList();
}

void CDbClassAchievement::FillPupilListBySubjectRate(int term, int subject) {
    m_pupilList.clear();
    if (!m_beans.empty()) {
        // The bean takes the subject before the term, the reverse of this function; both are int,
        // so the compiler would not notice a swap.
        m_beans.front().AppendPupilsBySubjectRate(m_pupilList, kOwnClassRow, subject, term);
    }
    rankPupilList();
}

void CDbClassAchievement::FillPupilListByViewpointRate(int term, int subject, int viewpoint) {
    m_pupilList.clear();
    if (!m_beans.empty()) {
        m_beans.front().AppendPupilsByViewpointRate(m_pupilList, kOwnClassRow, subject, term, viewpoint);
    }
    rankPupilList();
}

// Shares m_pupilList with the open class's lists, so rows read from pupilList() before this call
// are gone after it.
void CDbClassAchievement::FillGradePupilList() {
    m_pupilList.clear();
    m_gradeTotals.FillPupilList(m_pupilList);
    rankPupilList();
}

void CDbClassAchievement::FillGradePupilListByAverage(const std::vector<int>& subjects) {
    m_pupilList.clear();
    m_gradeTotals.FillPupilListByAverage(m_pupilList, subjects);
    rankPupilList();
}

}  // namespace reports
