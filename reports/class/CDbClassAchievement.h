#pragma once

#include <QtGlobal>

namespace reports {

// The achievement cache of the open class, behind the class-report and grade-total screens. The main frame keeps
// two, one counting an absent pupil as 0 points and one leaving absences out.
class CDbClassAchievement {
public:
    explicit CDbClassAchievement(bool absentCountsAsZero) : m_absentCountsAsZero(absentCountsAsZero) {}
    CDbClassAchievement(const CDbClassAchievement&) = delete;
    CDbClassAchievement& operator=(const CDbClassAchievement&) = delete;

    bool absentCountsAsZero() const { return m_absentCountsAsZero; }

    // After every screen switch: the loaded class data stays while one of the cache's own report screens is
    // shown; otherwise the next use loads it again.
    void OnScreenChanged(int currentScreenId);
    // Whether the screen is one of those that read this cache.
    static bool IsOwnScreen(int screenId);

    // When the class data was loaded; 0 when it must be loaded before use.
    qint64 loadStamp() const { return m_loadStamp; }

private:
    bool m_absentCountsAsZero;
    qint64 m_loadStamp = 0;
};

}  // namespace reports
