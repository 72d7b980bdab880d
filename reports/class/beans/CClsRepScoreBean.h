#pragma once

#include "classdata/CTermViewpointResults.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/CRepBaseBean.h"
#include "reports/class/beans/ScoreListData.h"

#include <array>
#include <vector>

namespace evaluation {
class CGuideRepEvaluationMgr;
}

namespace reports {

// The data of the class score list (児童成績一覧表): for every pupil each subject of the list's order with its
// columns, term by term and for the year, as marks or numbers, the guidance record's grade of each subject and
// period and how many subjects reached each grade. The owner lends its layout, rows and flags before building;
// the subject order lives in the layout and reaches "class.xml" (校務支援連携教科, 校務支援連携観点) through
// SaveSupportLinkOrder.
class CClsRepScoreBean : public CRepBaseBean {
public:
    explicit CClsRepScoreBean(classcontext::CClassContext& context);

    void SetAchievementCache(CDbClassAchievement* cache) { m_cache = cache; }
    void SetOutput(ScoreListLayout* layout, ScoreListRows* rows, ScoreListFlags* flags) {
        m_layout = layout;
        m_rows = rows;
        m_flags = flags;
    }

    // The options the class context keeps, the ten subject columns and the display marks. Throws
    // store::CExceptionAppDb when "class.xml" cannot be read.
    void Init(evaluation::CGuideRepEvaluationMgr* manager);
    // Fills the layout, the rows and the flags from the class as it is now; the cache must be prepared. Throws
    // store::CExceptionAppDb when "class.xml" cannot be read.
    void Build(evaluation::CGuideRepEvaluationMgr& manager);

    void LoadScoreListSubjectColumns();
    // Appends the order kept in "class.xml" to the layout's subjects.
    void LoadSupportLinkOrder();
    // Replaces the kept order in "class.xml" by the layout's and saves it; false when it was not saved (the user
    // has been told why, and nothing of it stays in the loaded document). Throws CExceptionAppDb when "class.xml"
    // cannot be read.
    [[nodiscard]] bool SaveSupportLinkOrder();
    // The term-end viewpoints of every subject of 教科種類: the cache's list where it has the subject, the
    // subject's 観点種類 rows otherwise. The cache's own list is left as it is.
    std::vector<_stViewpointListEntry> MergeCacheViewpoints() const;

    // The period codes in period order: the terms, then the year (0).
    std::vector<int> PeriodCodes() const;

    const std::array<ScoreListSubjectColumn, kScoreListSubjectColumns>& columns() const { return m_columns; }

    // ---- options
    bool showMarks = true;
    int pupilOrder = 0;  // 0 出席番号順, else 総合到達度順
    bool viewpointsOnTop = true;
    bool showGradeTally = false;

private:
    struct MatchedSubject {
        int code = 0;
        QString name;
        bool shown = false;
    };
    std::vector<MatchedSubject> matchSubjects() const;
    void buildDefaultOrder(const std::vector<MatchedSubject>& matched);
    ClsRepChildRow rowTemplate(int periods) const;
    void fillCell(ScoreListCell& cell, const AchievementCalculator& calculator, int pupilId, int subject, int period,
                  const SupportLinkViewpoint& column, const evaluation::CGuideRepEvaluationMgr& manager) const;

    CDbClassAchievement* m_cache = nullptr;
    ScoreListLayout* m_layout = nullptr;
    ScoreListRows* m_rows = nullptr;
    ScoreListFlags* m_flags = nullptr;
    std::array<ScoreListSubjectColumn, kScoreListSubjectColumns> m_columns{};
    classdata::CTermViewpointResults m_termResults;
};

}  // namespace reports
