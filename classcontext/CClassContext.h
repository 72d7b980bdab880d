#pragma once

#include "classcontext/CClassRoster.h"
#include "classcontext/CEvalItemList.h"
#include "classcontext/CUnitList.h"
#include "classcontext/ClassRecords.h"
#include "classcontext/ClassScreenSettings.h"
#include "classcontext/ClassTestList.h"

#include <QString>

#include <array>
#include <map>
#include <set>
#include <vector>

namespace classcontext {

// The subject, term and class for which the current unit code was chosen.
struct RememberedUnit {
    int subjectCode = 0;
    int termCode = 0;
    int classId = -1;
};

// Everything the screens know of the open class: its settings and header, the current term and subject, the lists
// read from its "class.xml" (subjects, terms, pupils, units, evaluation items, criteria, tests, take-out state, the
// subjects assigned to the user), its application state and the per-screen selections kept in 画面設定値. The main
// frame owns the one context; Reload fills it after a class was opened and after settings that change its lists
// were saved. Screens and services read and change its members directly.
class CClassContext {
public:
    CClassContext();
    ~CClassContext();
    CClassContext(const CClassContext&) = delete;
    CClassContext& operator=(const CClassContext&) = delete;

    // ---- loading and saving
    // Refills everything from the open class, in a fixed order: roster; unless the screen state is kept, the
    // application state and the screen settings; assigned subjects; class subjects and their buttons; the current
    // subject; terms; grade subjects and the subject selection; units, evaluation items, criteria, tests and
    // take-out state. False as soon as a loader could not read the class (it has told the user): the caller goes
    // no further with this class.
    bool Reload(bool keepScreenState);
    // Resets the screen settings and reads them from the class's 画面設定値 (used by Reload).
    bool LoadScreenSettings();
    // Reads the application state and takes the report titles from it (used by Reload).
    bool LoadApplicationState();
    // Lets the store go of the class's documents once the class is left (its saves and backup done): a run that
    // opens class after class would otherwise hold every one of them until the store is full. What the
    // administrator changed in memory only goes with them; nothing reads it after the class is left.
    void ReleaseDocuments();
    // Rewrites the screen settings into the loaded "class.xml"; the caller saves it.
    [[nodiscard]] bool SaveScreenSettings();
    // Writes one item of the class settings and saves; the writer's result.
    [[nodiscard]] int WriteClassSetting(const QString& value, int item);
    // The pupil range becomes the lowest and highest attendance number of the roster (0 and 0 without active
    // pupils).
    void ResetPupilRange();
    // A row of 画面設定値 as it is stored: rows 0-10 from the main menu's pages, 39-40 the pupil range.
    QString ScreenSettingText(int row) const;

    // ---- the main menu's memory: the screen each page opened last, stored with the screen settings
    int RememberedSubScreen(MainMenuPage page) const { return m_pageScreens[pageIndex(page)]; }
    void SetRememberedSubScreen(MainMenuPage page, int screenId) { m_pageScreens[pageIndex(page)] = screenId; }
    // Only a context that a main menu shows keeps the screens and the saved screen settings: one read before any
    // login (the year comparison reading other classes) wants the class settings alone.
    void SetMainMenuAttached(bool attached) { m_mainMenuAttached = attached; }

    // ---- terms and subjects
    bool RebuildTermLists();
    bool SettleSubjectSelection(bool keepScreenState);
    bool ReloadAssignedSubjects();
    void BuildSubjectButtonMap();
    bool HasSubject(int subjectCode) const;
    bool SelectSubject(int subjectCode);
    QString GetSubjectName(int subjectCode) const;
    // The button of the subject; 0 (the first button) when it has none.
    int GetSubjectButtonIndex(int subjectCode) const;
    // The class-subject position of the button's subject; -1 when the button has none.
    int FindSubjectOfButton(int button) const;
    // The button of the subject at the class-subject position; 0 when it has none.
    int GetButtonOfSubjectAt(int position) const;
    // Switches one subject (by its place in the fixed subject order of the selections) in all ten selections.
    void SetSubjectFlagAllScreens(bool on, int subjectIndex);
    // The 期コード at the current term position; -1 when the position lies outside the list.
    int CurrentTermCode() const;
    // The unit the screens work on; chosen afresh (the first unit of the subject and term) whenever the class,
    // subject or term changed since it was chosen.
    QString GetCurrentUnitCode();
    void SetCurrentUnitCode(const QString& unitCode);
    // The login forgets the unit's subject and term before each reload, so the first request chooses afresh.
    void ForgetRememberedUnit();
    // Refreshes the term and subject names from the current choice; the class reports write the rest.
    ClassHeaderTexts& GetHeaderTexts();
    // A copy of the grade's subjects.
    std::vector<SubjectInfo> GetSubjectList() const { return m_gradeSubjects; }
    // The grade's subject is tested with a self-made test only: its largest used test kind is that of self-made
    // tests.
    bool HasOnlySelfMadeTest(int subjectCode) const;
    // A current subject tested with self-made tests only gives way to the first of the class's subjects that is not,
    // chosen by its code so that its place and code move together; false when the current subject stays.
    bool LeaveSubjectOfSelfMadeTestsOnly();

    // ---- members
    const std::map<int, int>& subjectButtons() const { return m_subjectButtons; }
    const RememberedUnit& rememberedUnit() const { return m_rememberedUnit; }
    ClassScreenSettings& screen() { return m_screen; }
    const ClassScreenSettings& screen() const { return m_screen; }
    const QString& archivePath() const { return m_archivePath; }
    void SetArchivePath(const QString& path) { m_archivePath = path; }
    bool externalWork() const { return m_externalWork; }
    void SetExternalWork(bool on) { m_externalWork = on; }
    // Set when "ConfigXML.xml" was saved; the login screen backs the configuration up at exit when it is.
    bool configSaved() const { return m_configSaved; }
    void SetConfigSaved(bool on) { m_configSaved = on; }
    PupilRange& pupilRange() { return m_pupilRange; }
    const PupilRange& pupilRange() const { return m_pupilRange; }
    CClassRoster& roster() { return m_roster; }
    const CClassRoster& roster() const { return m_roster; }
    _stApplicationState& applicationState() { return m_applicationState; }
    const _stApplicationState& applicationState() const { return m_applicationState; }
    std::vector<SubjectInfo>& gradeSubjects() { return m_gradeSubjects; }
    CUnitList& units() { return m_units; }
    const CUnitList& units() const { return m_units; }
    CEvalItemList& evalItems() { return m_evalItems; }
    const CEvalItemList& evalItems() const { return m_evalItems; }
    std::vector<_stUnitPointEval>& criteria() { return m_criteria; }
    const std::vector<_stUnitPointEval>& criteria() const { return m_criteria; }
    ClassTestList& tests() { return m_tests; }
    const ClassTestList& tests() const { return m_tests; }
    std::vector<_stTakeOutState>& takeOutStates() { return m_takeOutStates; }
    const std::vector<_stTakeOutState>& takeOutStates() const { return m_takeOutStates; }
    std::set<int>& assignedSubjects() { return m_assignedSubjects; }
    const std::set<int>& assignedSubjects() const { return m_assignedSubjects; }
    // While on, every report cell is laid out in fixed pitch (the name-seal screen sets it while it is open). It
    // belongs to the running program only: it is never stored with the class.
    bool fixedPitchReports() const { return m_fixedPitchReports; }
    void SetFixedPitchReports(bool on) { m_fixedPitchReports = on; }

private:
    static size_t pageIndex(MainMenuPage page) { return static_cast<size_t>(page); }
    void fillHeader();

    std::array<int, kMainMenuPages> m_pageScreens{};
    bool m_mainMenuAttached = false;

    std::map<int, int> m_subjectButtons;
    RememberedUnit m_rememberedUnit;
    ClassHeaderTexts m_headerTexts;
    ClassScreenSettings m_screen;
    QString m_archivePath;
    bool m_externalWork = false;
    bool m_configSaved = false;
    PupilRange m_pupilRange;
    CClassRoster m_roster;
    _stApplicationState m_applicationState;
    std::vector<SubjectInfo> m_gradeSubjects;
    CUnitList m_units;
    CEvalItemList m_evalItems;
    std::vector<_stUnitPointEval> m_criteria;
    ClassTestList m_tests;
    std::vector<_stTakeOutState> m_takeOutStates;
    std::set<int> m_assignedSubjects;
    bool m_fixedPitchReports = false;
};

// The test kind of self-made tests.
inline constexpr int kSelfMadeTestKind = 99;

// The subject order of the selection arrays: the position of a 教科コード, -1 for any other subject.
int SelectionIndexOfSubject(int subjectCode);

}  // namespace classcontext
