#pragma once

#include "classcontext/CUnitList.h"
#include "pupils/CChildSelectBaseDlg.h"
#include "records/data/CDbPersonalUnitReport.h"
#include "sentences/PupilSentenceStore.h"
#include "sentences/screens/UnitSentenceEditorIds.h"
#include "subjectdata/CIndRepCommonUtility.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;

namespace app {
class SentenceEditorOwner;
}

namespace sentences::screens {

// The per-unit sentence editor (dialog 208): a pupil's long (2例) and short (1例) sentence of one unit, the stored
// one or, without a row, the standard one made from the pupil's unit results. The teacher rewrites, locks or
// regenerates them; a save writes the 2例 row when it changed and the 1例 row always, and saves the class.
class CUnitOpinionSENT : public pupils::CChildSelectBaseDlg {
public:
    // Dirty bits: 2 the 2例 sentence or its lock, 1 the 1例 sentence or its lock (4 is the mini report card's).
    static constexpr unsigned kTwoChanged = 2;
    static constexpr unsigned kOneChanged = 1;
    static constexpr unsigned kOverallChanged = 4;

    CUnitOpinionSENT(QWidget* parent, int pupilId, classcontext::CClassContext& context,
                     app::SentenceEditorOwner* owner = nullptr);
    ~CUnitOpinionSENT() override;

    unsigned dirtyBits() const { return m_dirty; }
    bool externalWork() const { return m_externalWork; }
    int subjectCode() const { return m_subjectCode; }
    // Set once a save landed.
    bool saved() const { return m_saved; }

    // Disables the regenerate buttons, lock boxes, save-and-close and apply, and makes the edits read-only; cleared,
    // all are enabled and writable.
    virtual void SetReadOnly(bool readOnly);

protected:
    CUnitOpinionSENT(const UnitSentenceEditorIds& ids, QWidget* parent, int pupilId,
                     classcontext::CClassContext& context, app::SentenceEditorOwner* owner);

    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void closeEvent(QCloseEvent* event) override;
    void LoadPupil() override;
    bool Save() override;
    bool IsUnchanged() override { return m_dirty == 0; }
    void Close() override;

    // What a derived editor changes: the units listed, the term whose data are loaded, the extra sentence shown,
    // loaded and saved.
    virtual void ListUnits(QComboBox& combo);
    virtual classcontext::CUnitList::Units ListedUnits() const;
    virtual int TermOfUnit(const classcontext::_stClassUnit& unit) const;
    virtual void ShowExtra() {}
    virtual void AddToSave(SentenceSave& save) {}
    virtual void AfterSave() {}
    virtual void ClearExtra() {}

    // The lock rule: a locked sentence or a subject out for external work is read-only, its box checked and its
    // regenerate button disabled (the box itself too under external work).
    void ApplyLockRule(const SentenceControlIds& ids, bool locked);
    // Puts a stored or standard text into an edit without counting it as an edit.
    void ShowText(int editId, const QString& text);
    QString EditedText(int editId) const;
    bool IsBoxChecked(int id) const;
    void SetBoxChecked(int id, bool checked);
    void Progress(int percent, const char16_t* text) const;
    // Reads the sentences again at the next load (a pupil or term change).
    void RequestReload() { m_reload = true; }
    void UpdateUnitButtons();
    // The current subject's shown variant: 国語 with 漢字 and 言葉 apart shows the alternate texts.
    bool ShowsAlternate() const;
    void SubjectChanged();

    const UnitSentenceEditorIds& ids() const { return m_ids; }
    classcontext::CClassContext& context() const { return m_context; }
    subjectdata::CIndRepCommonUtility& utility() { return m_utility; }
    const classcontext::_stClassUnit* currentUnit() const { return m_unit; }
    unsigned& dirty() { return m_dirty; }
    // A text is being put into an edit by the editor itself.
    bool showing() const { return m_showing; }
    // Lists the current subject's units anew, the current one selected.
    void RefillUnits();

private:
    void UnitChanged(int index);
    void Regenerate(bool twoExamples);
    void LockClicked(bool twoExamples);
    void limitEdit(int editId);
    records::_stUnitReportUnit* storedEntry();

    const UnitSentenceEditorIds& m_ids;
    classcontext::CClassContext& m_context;
    app::SentenceEditorOwner* m_owner;
    subjectdata::CIndRepCommonUtility m_utility;
    records::CDbPersonalUnitReport m_stored;
    records::CDbPersonalUnitReport m_standard;
    const classcontext::_stClassUnit* m_unit = nullptr;
    int m_loadedTerm = -1;
    int m_loadedPupil = -1;
    bool m_reload = true;
    unsigned m_dirty = 0;
    bool m_externalWork = false;
    int m_subjectCode = -1;
    int m_subjectIndex = -1;
    int m_unitIndex = -1;
    bool m_showing = false;
    bool m_saved = false;
};

}  // namespace sentences::screens
