#pragma once

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace platform::ui {
class Dialog;
}

namespace app {

// The control ids of an attendance-number range on a report screen.
struct PupilRangeControls {
    int startRadio = 0;  // the radio button checked at start: allRadio or rangeRadio
    int fromEdit = 0;
    int toEdit = 0;
    int fromSpin = 0;
    int toSpin = 0;
    int allRadio = 0;
    int rangeRadio = 0;
};

// The attendance-number range of the per-pupil reports: all pupils, or the pupils from one attendance number to
// another, kept within the class's lowest and highest numbers and remembered in the class context.
class CPupilRangeSelector {
public:
    CPupilRangeSelector(platform::ui::Dialog& dialog, classcontext::CClassContext& context,
                        const PupilRangeControls& controls);

    void Init();
    // The from spin runs from the lowest number to the current to, the to spin from the current from to the highest.
    void SetSpinRanges(int lowest, int highest, int from, int to);
    // Writes both numbers when from is not above to.
    void ShowRange(int from, int to);
    void EnableRangeControls(bool enable);
    // The from (to) edit changed: the number is kept within its bounds and remembered.
    void OnFromChanged();
    void OnToChanged();

    int from() const { return m_from; }
    int to() const { return m_to; }
    int lowest() const { return m_lowest; }
    int highest() const { return m_highest; }
    // 0 all pupils, 1 the range.
    int mode() const { return m_mode; }

private:
    int readEdit(int id) const;

    int m_from = 0;
    int m_to = 0;
    int m_lowest = 0;
    int m_highest = 0;
    PupilRangeControls m_controls;
    int m_mode = 0;
    platform::ui::Dialog& m_dialog;
    classcontext::CClassContext& m_context;
};

}  // namespace app
