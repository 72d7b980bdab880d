#pragma once

#include <array>

namespace moral {

// One flag per term code (1-3, 4-5): the publisher changed since the portfolio last showed that term, so the term's
// material numbers must be checked against the new publisher's materials.
class LessonRecheckFlags {
public:
    // A publisher change: every term needs the check.
    void SetAll() { m_flags.fill(true); }
    // The sentence editor saved: nothing is left to check.
    void ClearAll() { m_flags.fill(false); }
    bool IsSet(int termCode) const { return inRange(termCode) && m_flags[static_cast<size_t>(termCode)]; }
    void Clear(int termCode) {
        if (inRange(termCode)) {
            m_flags[static_cast<size_t>(termCode)] = false;
        }
    }

private:
    static bool inRange(int termCode) { return termCode >= 0 && termCode < kTermCodes; }
    static constexpr int kTermCodes = 6;
    std::array<bool, kTermCodes> m_flags{};
};

// What the moral-education screens share while the program runs. The main frame owns it.
class MoralSharedState {
public:
    MoralSharedState() = default;
    MoralSharedState(const MoralSharedState&) = delete;
    MoralSharedState& operator=(const MoralSharedState&) = delete;

    LessonRecheckFlags& lessonRecheckFlags() { return m_lessonRecheckFlags; }
    const LessonRecheckFlags& lessonRecheckFlags() const { return m_lessonRecheckFlags; }

private:
    LessonRecheckFlags m_lessonRecheckFlags;
};

}  // namespace moral
