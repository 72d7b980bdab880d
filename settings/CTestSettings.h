#pragma once

#include "settings/TestSettingsRecords.h"

#include <QString>

#include <vector>

namespace store {
class XmlTableCursor;
}

namespace settings {

// The display order of the subjects: 10, 20, 30, 40, 50, 48, 60, 70, 90, 80, 15, 35, 99; other codes rank with 10.
bool CompareSubjectOrder(const _stTestSubject& a, const _stTestSubject& b);

// Which unit tests a class uses: for every subject of the grade's master whether it is used, whether one test
// serves the year or one is registered per term or volume, and the choice in each slot. Built from the master of
// a grade, for an existing class overlaid with its saved choices; the test settings page edits it, and the apply
// writes it into a class. Lookups give pointers into the model that stay valid until the next load.
class CTestSettings {
public:
    // ---- loading
    // Rebuilds the subjects from the master of the grade. Throws store::CExceptionAppDb when "BaseXML.xml" cannot
    // be read; the subjects are emptied then.
    void LoadTestMaster(int grade);
    // Overlays the class's saved choices (テスト設定), normalises and snapshots. An empty archive means the open
    // class's; nothing is read when its "class.xml" cannot be.
    void LoadClassChoices(const QString& archive = {});
    // The model of a new class of the grade: nothing used, every slot unregistered with its default choice,
    // snapshotted. Throws as LoadTestMaster.
    void LoadForNewClass(int grade);

    // ---- lookups
    int FindSubject(int code) const;
    _stTestSubject* GetSubject(int index);
    const _stTestSubject* GetSubject(int index) const;
    _stTestSubject* GetSubjectByCode(int code);
    const _stTestSubject* GetSubjectByCode(int code) const;
    const std::vector<_stTestSubject>& subjects() const { return m_subjects; }

    // ---- changes
    // Files a record under its subject, made (not used, yearly) when absent.
    void AddTest(const _stTestInfo& record);
    // A slot keeps its choice only when its subject is used, it is registered and it belongs to the subject's
    // mode; every other slot is reset.
    void NormaliseSlots();
    void SnapshotAll();
    void RestoreAll();
    // One record per slot to be written on save (the chosen test, or a self-made record); empty when nothing
    // changed.
    std::vector<_stTestInfo> CollectChanges();
    static _stTestInfo MakeSelfMadeTest(const QString& subjectName, int slotCode, int subjectCode, int grade);

    // ---- applying to a class ("class.xml" through the cursor; nothing is saved)
    // Whether every registered slot has a complete choice; otherwise tells the user which is missing.
    bool CheckSelections(int subjectCode = -1) const;
    // Writes every slot of every subject into a new class. False only when a settings-file import failed; throws
    // store::CExceptionAppDb when a master or a class table cannot be read or written.
    bool ApplyToClass(store::XmlTableCursor& classCursor, int grade, int evaluationLevels, int termDivision);
    // Removes the class data of the changed slots (the list CollectChanges gave), then writes them anew.
    bool ApplyChanges(const std::vector<_stTestInfo>& changed, store::XmlTableCursor& classCursor, int grade,
                      int evaluationLevels, int termDivision);

    // ---- the page's settings
    int loadedGrade() const { return m_loadedGrade; }
    int grade() const { return m_grade; }
    void SetGrade(int grade) { m_grade = grade; }
    bool newClass() const { return m_newClass; }
    void SetNewClass(bool on) { m_newClass = on; }
    int termDivision() const { return m_termDivision; }
    void SetTermDivision(int terms) { m_termDivision = terms; }
    int evaluationLevels() const { return m_evaluationLevels; }
    void SetEvaluationLevels(int levels) { m_evaluationLevels = levels; }

private:
    std::vector<_stTestSubject> m_subjects;
    int m_loadedGrade = 0;
    int m_grade = -1;
    bool m_newClass = false;
    int m_termDivision = -1;
    int m_evaluationLevels = -1;
};

}  // namespace settings
