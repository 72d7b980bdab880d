#pragma once

#include "app/SentenceEditorOwner.h"
#include "controls/CExButton.h"
#include "records/views/CViewIndBase.h"
#include "subjectdata/CIndRepCommonUtility.h"

#include <initializer_list>

class QComboBox;

namespace records::views {

// The frame the two diagnosis screens share (単元別個人診断表 and 観点別個人診断表): a term combo, an opinion editor
// opened from a button, the reload of the shown pupil with its progress and the export titles. Each screen keeps
// what it loaded of every pupil; it says how the shown pupil is loaded, how what it loaded is forgotten and which
// period it shows.
class CViewIndDiagnosisBase : public CViewIndBase, public app::SentenceEditorOwner {
public:
    // Loads the shown pupil (what is loaded already stays, unless `keep` is false: then every pupil is loaded
    // afresh) and shows the page.
    void ReloadReport(bool keep);
    void RefreshAfterTallyRange() override { ReloadReport(false); }

    // SentenceEditorOwner: the editor opens on the shown pupil, the current term and subject.
    app::SentenceEditorRequest SentenceEditorRequestOf() const override;
    void SentencesSaved() override { m_opinionsSaved = true; }

protected:
    // What the two screens have in different places.
    struct DiagnosisControls {
        int templateId;
        // The screen's place among the class's subject selections.
        int selection;
        int termCombo;
        int opinionEditButton;
        // The screen of the opinion editor.
        int opinionEditor;
        // The exports' title before "(grade年class組・period)".
        const char16_t* title;
        // Whether the opinions are read again after the editor closed unsaved too.
        bool rereadOpinionsAfterEveryClose = false;
    };

    CViewIndDiagnosisBase(const DiagnosisControls& controls, classcontext::CClassContext& context,
                          QWidget* parent = nullptr);

    bool onInitDialog() override;
    void OnPupilChanged() override { ReloadReport(true); }

    // The first steps of the screen's build: the fonts (the screen's own controls in `labelled`, the term combo in
    // the edit font) and the opinion editor's button, which the restricted mode and a missing editor disable.
    void InitDiagnosisControls(std::initializer_list<int> labelled);
    // The term combo filled with the class's terms; null without the combo.
    QComboBox* FillTermCombo();
    // The 期コード of the first term: 1 with three terms, 4 with two.
    int FirstTermCode() const;
    // The exports' titles name the class and the period shown.
    void UpdateExportTitles();
    // The opinion editor over the screen; afterwards the shown pupil is reloaded, every pupil's opinions read again
    // when the editor saved some (or whenever it closed, as the screen's controls say).
    void EditOpinions();

    // ---- what the derived screen does its own way
    virtual void LoadShownPupil() = 0;
    // Every pupil is loaded afresh the next time he is shown.
    virtual void ForgetLoaded() = 0;
    // The opinions are read again the next time a pupil is shown; what else was loaded stays.
    virtual void ForgetOpinions() = 0;
    virtual QString PeriodName() const = 0;

    subjectdata::CIndRepCommonUtility m_utility;

private:
    DiagnosisControls m_controls;
    controls::CExButton m_editButton;
    // Set by the editor's saves while it is open.
    bool m_opinionsSaved = false;
};

}  // namespace records::views
