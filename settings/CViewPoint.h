#pragma once

#include "controls/CExButton.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"
#include "settings/OpinionSentenceModel.h"

#include <array>

namespace settings {

// The settings screen on which the teacher edits the class's standard opinion sentences: for the chosen subject
// either one unit's sentences or one term's, a line per viewpoint and evaluation grade. The sentences are read once
// when the screen opens; a save writes the shown unit or term and keeps the working set.
class CViewPoint : public platform::ui::Dialog {
public:
    explicit CViewPoint(QWidget* parent = nullptr);

    void SelectSubject(int position);
    void SelectUnit(int position);
    void SelectTerm(int position);
    void ChooseKind(int kind);
    void Reset();
    // True when saved, or when nothing was to be saved.
    bool Save();
    void Discard();
    // The grid differs from the working set.
    bool Changed();

    OpinionSentenceModel& model() { return m_model; }
    controls::CExGrid& grid() { return m_grid; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void paintEvent(QPaintEvent* event) override;
    void onOK() override {}
    void onCancel() override {}

private:
    void initialise();
    void fillSelectors();
    void fillUnits();
    void refresh();
    // The kind buttons show the kind the grid holds.
    void checkKind();
    void updateArrows();
    void fillGrid(const std::vector<OpinionSentence>& sentences);
    bool editable() const;
    bool applyGridAndSave(bool force);
    // False when the user chose to stay.
    bool leaveCheck();
    void setCombo(int id, int index);
    int comboIndex(int id) const;
    void logout();

    controls::CExGrid m_grid;
    OpinionSentenceModel m_model;
    std::array<controls::CExButton, 5> m_buttons;
    bool m_initialised = false;
};

}  // namespace settings
