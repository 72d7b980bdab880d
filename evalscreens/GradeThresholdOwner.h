#pragma once

namespace evalscreens {

// What a grade threshold panel needs of the screen that shows it (the guidance record).
class GradeThresholdOwner {
public:
    virtual ~GradeThresholdOwner() = default;
    // Recomputes every grade of the sheet with the thresholds in use and records the level count's thresholds and
    // selection (SaveLevel) in the loaded class; false when the store refused that record.
    [[nodiscard]] virtual bool UpdateGrades(int levels) = 0;
    // The level count the screen shows.
    virtual int CurrentLevels() const = 0;
    // The thresholds were not saved and the class's own are back: the sheet is graded on them again.
    virtual void ThresholdsRefused() = 0;
};

}  // namespace evalscreens
