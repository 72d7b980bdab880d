#pragma once

#include "platform/ui/Dialog.h"

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace support::screens {

// What a school-support list screen holds apart from its content: the term combo, the display mode (this term
// only or all terms) kept in the class's screen settings, and the class's number of terms. A change of the
// display mode rebuilds the grid, keeping the current cell on the same pupil.
class CSclSupBase : public platform::ui::Dialog {
public:
    static constexpr int kThisTermMode = 0;
    static constexpr int kAllTermsMode = 1;

    CSclSupBase(int dialogId, classcontext::CClassContext& context, QWidget* parent = nullptr);

    int displayMode() const { return m_displayMode; }
    int termCount() const { return m_terms; }
    // The current term's place among the class's terms (0-based), from its code.
    int termPosition() const;
    // The grid row of the current term of the pupil at position `pupil`.
    int CurrentTermRow(int pupil) const;
    // The pupil of a grid row.
    int PupilOfRow(int row) const;

protected:
    // One of the two radio buttons was clicked.
    virtual void OnDisplayModeChanged(int clicked);
    // Builds the grid again; `translateFrom` is the display mode the current cell was in when it changed (else -1).
    virtual void RebuildGrid(int translateFrom) {}

    void ReadDisplayMode();
    void ShowDisplayMode();
    void ReadTerms();

    classcontext::CClassContext& m_context;
    int m_displayMode = kThisTermMode;
    int m_terms = 3;
    int m_termCode = 1;
    bool m_rebuildingForMode = false;
};

}  // namespace support::screens
