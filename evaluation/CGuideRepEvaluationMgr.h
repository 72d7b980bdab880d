#pragma once

#include <QString>

#include <array>

namespace evaluation {

// The guidance-record grade manager: the marks (two characters each) that the guidance record gives for its
// five grades. The main frame owns one for the whole run; it starts with every mark empty.
class CGuideRepEvaluationMgr {
public:
    static constexpr int kGradeCount = 5;

    CGuideRepEvaluationMgr() = default;
    CGuideRepEvaluationMgr(const CGuideRepEvaluationMgr&) = delete;
    CGuideRepEvaluationMgr& operator=(const CGuideRepEvaluationMgr&) = delete;

    const std::array<QString, kGradeCount>& markTexts() const { return m_markTexts; }

private:
    std::array<QString, kGradeCount> m_markTexts;
};

}  // namespace evaluation
