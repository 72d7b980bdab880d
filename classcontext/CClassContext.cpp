/*
 * Loads an open class into the one context object and hands its settings back for storing. Reload
 * drives the sequence: installed loaders fill the lists, LoadScreenSettings reads the settings
 * rows through an XmlTableCursor, and the positions of the current subject and term are then
 * fitted to the lists just read. Settings rows are matched by their order in the table, so the row
 * number and the cursor have to advance together. The loaders are looked up afresh by each method,
 * and a missing set counts as failure.
 */
#include "classcontext/CClassContext.h"

#include "classcontext/ClassContextLoaders.h"
#include "common/CConfig.h"
#include "platform/xml/XPathText.h"
#include "store/ClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/SaveXmlChecked.h"
#include "store/XmlTableCursor.h"

#include <algorithm>

namespace classcontext {

namespace {

// In administrator mode every page starts afresh, but the school-support page at its list.
constexpr int kAdminPageScreen = -1;
constexpr int kAdminSchoolSupportScreen = 1161;

QString classXml() {
    return store::classxml::kDocument;
}

// Reads one row of the screen settings at the cursor into its place.
void readScreenRow(int row, store::XmlTableCursor& cursor, ScreenSettingValues& values, PupilRange& range) {
    // The cursor is read but not moved: the caller steps it once for each row, whatever its kind.
    const QString field = store::classxml::kSettingValueField;
    switch (screenRowShape(row).kind) {
        case ScreenValueKind::PupilRange:
            (row == kRowPupilRangeTo ? range.to : range.from) = cursor.GetInt(field);
            break;
        case ScreenValueKind::Flag:
            values.SetFlag(row, cursor.GetBool(field));
            break;
        case ScreenValueKind::Text:
            values.SetText(row, cursor.GetString(field));
            break;
        case ScreenValueKind::Variant:
            // Whether this row holds text or a number is asked of the same values object that the
            // earlier rows were read into, so rows have to be read in ascending order.
            if (values.VariantIsText(row)) {
                values.SetText(row, cursor.GetString(field));
            } else {
                values.SetStoredNumber(row, cursor.GetString(field));
            }
            break;
        case ScreenValueKind::Number:
        case ScreenValueKind::PageScreen:
            values.SetStoredNumber(row, cursor.GetString(field));
            break;
    }
}

// The size is cast to int so that the comparison stays signed. An empty list has no valid
// position, not even 0.
template <class List>
bool positionInList(const List& list, int position) {
    return position >= 0 && position < static_cast<int>(list.size());
}

}  // namespace

int SelectionIndexOfSubject(int subjectCode) {
    const auto it = std::find(kSelectionSubjects.begin(), kSelectionSubjects.end(), subjectCode);
    return it == kSelectionSubjects.end() ? -1 : static_cast<int>(it - kSelectionSubjects.begin());
}

// The handler captures this object's address, which stays good because the class cannot be copied;
// the destructor has to take the handler back.
CClassContext::CClassContext() {
    store::SetConfigXmlSavedHandler([this] { m_configSaved = true; });
}

// Without the empty handler a later save of the configuration would write m_configSaved into a
// destroyed object.
CClassContext::~CClassContext() {
    store::SetConfigXmlSavedHandler({});
}

// Works on the current m_archivePath, so it has to run before SetArchivePath names the next class.
void CClassContext::ReleaseDocuments() {
    store::MyXmlRWApp::ReleaseArchive(m_archivePath);
}

bool CClassContext::Reload(bool keepScreenState) {
    ClassContextLoaders* loaders = InstalledClassContextLoaders();
    // The roster comes first because LoadScreenSettings derives the default pupil range from it.
    if (!loaders || !loaders->LoadRoster(*this)) {
        return false;
    }
    if (!keepScreenState && (!LoadApplicationState() || !LoadScreenSettings())) {
        return false;
    }
    // Both loads have to precede BuildSubjectButtonMap, which gives buttons to those class
    // subjects that are also in the assigned set.
    if (!ReloadAssignedSubjects() || !loaders->LoadClassSubjects(*this)) {
        return false;
    }
    BuildSubjectButtonMap();
    // The stored positions may name a subject or a term the class no longer has (a settings file of fewer subjects
    // or of the other term division was read since): the screens then open on the first one, never on none.
    const auto& subjects = m_screen.classSubjects;
    if (!positionInList(subjects, m_screen.currentSubjectPosition())) {
        m_screen.setCurrentSubjectPosition(0);
    }
    // Read again because the position may just have been moved. A stored position 7 with five
    // subjects becomes 0 and takes the code of the first subject; with no subjects the position is
    // 0 and the code -1.
    const int position = m_screen.currentSubjectPosition();
    m_screen.currentSubjectCode =
        positionInList(subjects, position) ? subjects[static_cast<size_t>(position)].subjectCode : -1;
    if (!RebuildTermLists()) {
        return false;
    }
    if (!positionInList(m_screen.termSelection, m_screen.currentTermPosition())) {
        m_screen.setCurrentTermPosition(0);
    }
    // With the screen state kept, this step chooses the subject again from the reselect row and so
    // overrides the position and code set above.
    if (!SettleSubjectSelection(keepScreenState)) {
        return false;
    }
    return loaders->LoadClassUnits(*this) && loaders->LoadEvaluationItems(*this, false) &&
           loaders->LoadUnitViewpointCriteria(*this) && loaders->LoadClassTestInfo(*this) &&
           loaders->LoadTakeOutState(*this);
}

// The header is a copy, filled only from LoadScreenSettings. A Reload that keeps the screen state
// does not run this.
void CClassContext::fillHeader() {
    const _stClassSetting& setting = m_screen.classSetting;
    ClassHeader& header = m_screen.header;
    header.gradeText = QString::number(setting.grade);
    header.grade = setting.grade;
    header.className = setting.className;
    header.termDivision = setting.termDivision;
    header.levelsText = QString::number(setting.evaluationLevels);
    header.teacherName = setting.teacherName;
}

bool CClassContext::LoadScreenSettings() {
    ClassContextLoaders* loaders = InstalledClassContextLoaders();
    // Emptied before the class is read, so that a failed read does not leave the settings of the
    // class before on the screens.
    m_screen.Reset();
    if (!loaders || !loaders->ReadClassSetting(m_archivePath, m_screen.classSetting)) {
        return false;
    }
    fillHeader();

    const bool admin = common::GetConfig().adminMode();
    const QString table = store::classxml::kScreenSettingsTable;
    const QString field = store::classxml::kSettingValueField;
    store::XmlTableCursor cursor;
    const bool hasRows = cursor.Open(m_archivePath, classXml()) && cursor.Select(table) && cursor.HasRow();
    if (hasRows) {
        // SettleSubjectSelection looks at this flag: when it is set, the subject selections stay
        // as read here; otherwise they are derived from the class's subjects.
        m_screen.savedSettings = true;
        if (!m_mainMenuAttached) {
            // Turned back because no row is taken over on this path. The remembered page screens
            // stay untouched, and the class setting and header are already filled.
            m_screen.savedSettings = false;
            return true;
        }
        for (int page = 0; page < kMainMenuPages; ++page) {
            SetRememberedSubScreen(static_cast<MainMenuPage>(page), cursor.GetInt(field));
            cursor.MoveNext();
        }
        if (admin) {
            for (int page = 0; page < kMainMenuPages; ++page) {
                const auto which = static_cast<MainMenuPage>(page);
                SetRememberedSubScreen(
                    which, which == MainMenuPage::SchoolSupport ? kAdminSchoolSupportScreen : kAdminPageScreen);
            }
        }
    }

    // Start values go in before any stored row, so that a row the table lacks still has a usable
    // value. The same holds for the pupil range, which stored rows may narrow afterwards.
    m_screen.values.ApplyDefaults();
    ResetPupilRange();

    if (hasRows && !admin) {
        // Continues at the row where the page loop left the cursor. A MoveNext left out in either
        // loop would shift every later value into the wrong setting.
        for (int row = kMainMenuPages; row < kScreenSettingRows; ++row) {
            // A table from an older version ends early: the rest keep their start values.
            if (!cursor.HasRow()) {
                return true;
            }
            readScreenRow(row, cursor, m_screen.values, m_pupilRange);
            cursor.MoveNext();
        }
    }

    store::XmlTableCursor moral;
    // The first row of this table replaces what the values hold for the moral textbook; without a
    // row that value stays.
    if (moral.Open(m_archivePath, classXml()) && moral.Select(store::classxml::kMoralTextbookTable) && moral.HasRow()) {
        m_screen.values.SetNumber(kRowMoralTextbook, moral.GetInt(field));
    }

    if (admin && hasRows) {
        // The administrator keeps the class's pre-test choices and sees every subject.
        store::XmlTableCursor byId;
        if (byId.Open(m_archivePath, classXml())) {
            for (const int row : {kRowScorePreTest, kRowEvaluationPreTest}) {
                // Looked up by id, not by order, because the loop over the rows is skipped for the
                // administrator. A row that is not found leaves the start value.
                if (byId.Select(table, platform::xml::attributeCondition(store::classxml::kIdField, row))) {
                    m_screen.values.SetFlag(row, byId.GetBool(field));
                }
            }
        }
        for (int selection = 0; selection < kSubjectSelections; ++selection) {
            for (int subject = 0; subject < kSubjectSelections; ++subject) {
                m_screen.values.SetSubjectSelected(selection, subject, true);
            }
        }
    }
    return true;
}

bool CClassContext::LoadApplicationState() {
    ClassContextLoaders* loaders = InstalledClassContextLoaders();
    if (!loaders || !loaders->ReadApplicationState(*this)) {
        return false;
    }
    m_headerTexts.studyRecordTitle = m_applicationState.studyRecordTitle;
    m_headerTexts.miniReportTitle = m_applicationState.miniReportTitle;
    return true;
}

bool CClassContext::SaveScreenSettings() {
    ClassContextLoaders* loaders = InstalledClassContextLoaders();
    return loaders && loaders->SaveScreenSettings(*this);
}

int CClassContext::WriteClassSetting(const QString& value, int item) {
    ClassContextLoaders* loaders = InstalledClassContextLoaders();
    return loaders ? loaders->WriteClassSetting(m_archivePath, m_screen.classSetting, value, item) : 0;
}

// The index is ordered by number, so its first and last keys are the bounds. It also holds
// transferred pupils: active numbers 1 to 30 and a transferred pupil with 31 give the range 1 to
// 31. The check for active pupils is therefore separate from the check for an empty index.
void CClassContext::ResetPupilRange() {
    const auto& byNumber = m_roster.ByAttendanceNo();
    if (!m_roster.HasActivePupils() || byNumber.empty()) {
        m_pupilRange = {0, 0};
        return;
    }
    m_pupilRange = {byNumber.begin()->first, byNumber.rbegin()->first};
}

// The counterpart of reading: page screens and the pupil range live in the context itself, the
// other rows in the screen values. A context without a main menu gives 0 for each page row.
QString CClassContext::ScreenSettingText(int row) const {
    switch (screenRowShape(row).kind) {
        case ScreenValueKind::PageScreen: {
            return QString::number(m_mainMenuAttached ? RememberedSubScreen(static_cast<MainMenuPage>(row)) : 0);
        }
        case ScreenValueKind::PupilRange:
            return QString::number(row == kRowPupilRangeTo ? m_pupilRange.to : m_pupilRange.from);
        default:
            return m_screen.values.StoredText(row);
    }
}

}  // namespace classcontext
