/*
 * Runs the menu page whose five combos choose which master sentences the list below them shows.
 * The combos form a cascade in the order reference, sentence type, subject, grade, publisher: the
 * items of each later one depend on the choices before it, so a change refills only what follows.
 * m_selection is the shared state: each step reads the earlier choices from it and writes back
 * what its combo could really select. Entering the page restores the selection, runs the whole
 * cascade and opens the list; a changed combo runs the rest of the cascade and opens the list
 * anew.
 */
#include "masterbrowser/screens/CUseDatabase.h"

#include "app/CMainBase.h"
#include "app/CShellState.h"
#include "app/ControlFonts.h"
#include "app/MainMenuIds.h"
#include "app/ScreenGuard.h"
#include "app/ScreenProtocol.h"
#include "classcontext/CClassContext.h"
#include "masterbrowser/MasterDataQueries.h"
#include "masterbrowser/screens/CUseDatabaseList.h"
#include "masterbrowser/screens/MasterBrowserIds.h"
#include "platform/ui/Notifications.h"
#include "store/BaseXml.h"

namespace masterbrowser::screens {

namespace {

// Same order as m_combos: combo() and onInitDialog pair the two by index.
constexpr std::array kComboIds = {kReferenceCombo, kSentenceTypeCombo, kSubjectCombo, kGradeCombo, kPublisherCombo};
const QStringList kGradeNames = {u"１年"_qs, u"２年"_qs, u"３年"_qs, u"４年"_qs, u"５年"_qs, u"６年"_qs};
// Serves both as the subject's number and as the test kind of its tests.
constexpr int kHomeEconomics = 90;

int datumOf(const controls::CExComboBox& combo) {
    const controls::ComboDatum datum = combo.GetCurSelData();
    return std::holds_alternative<int>(datum) ? std::get<int>(datum) : 0;
}

// Reads the first item's datum by selecting it for a moment and then putting the old selection
// back, hence the const_cast. An empty combo gives 0.
int firstDatum(const controls::CExComboBox& combo) {
    const int kept = combo.currentIndex();
    auto& c = const_cast<controls::CExComboBox&>(combo);
    if (combo.count() == 0) {
        return 0;
    }
    c.SetCurSel(0);
    const int first = datumOf(combo);
    c.SetCurSel(kept);
    return first;
}

void fill(controls::CExComboBox& combo, const std::vector<ComboItem>& items) {
    combo.ResetContent();
    for (const ComboItem& item : items) {
        combo.AddItem(item.text, item.data);
    }
}

// Selects the item of the datum, or the first; the datum selected (0 when the combo is empty).
int selectOrFirst(controls::CExComboBox& combo, int datum) {
    // Datum 0 stands for nothing remembered and goes straight to the first item; OnComboChanged
    // relies on this to reset the publisher.
    if (datum == 0 || combo.SelectByData(datum) < 0) {
        combo.SetCurSel(combo.count() > 0 ? 0 : -1);
    }
    return datumOf(combo);
}

}  // namespace

CUseDatabase::CUseDatabase(app::CMainBase& menu)
    : CMenuPage(kPageTemplate, classcontext::MainMenuPage::UseDatabase, menu) {}

// An id that is not one of the five gives the reference combo.
controls::CExComboBox& CUseDatabase::combo(int id) {
    for (size_t i = 0; i < kComboIds.size(); ++i) {
        if (kComboIds[i] == id) {
            return m_combos[i];
        }
    }
    return m_combos.front();
}

bool CUseDatabase::onInitDialog() {
    for (size_t i = 0; i < kComboIds.size(); ++i) {
        if (!m_combos[i].SubclassDlgItem(kComboIds[i], this)) {
            return false;
        }
    }
    return app::ApplyControlFonts(*this, {{kReferenceLabel, 1},
                                          {kSentenceTypeLabel, 1},
                                          {kSubjectLabel, 1},
                                          {kGradeLabel, 1},
                                          {kPublisherLabel, 1},
                                          {kReferenceCombo, 1},
                                          {kSentenceTypeCombo, 1},
                                          {kSubjectCombo, 1},
                                          {kGradeCombo, 1},
                                          {kPublisherCombo, 1}});
}

void CUseDatabase::RestoreSelection() {
    const classcontext::ClassScreenSettings& screen = context().screen();
    // Anything but 5 levels counts as 3, and anything but 2 terms as 3.
    const int levels = screen.classSetting.evaluationLevels == 5 ? 5 : 3;
    const int terms = screen.classSetting.termDivision == 2 ? 2 : 3;
    if (const std::optional<MasterDataSelection> stored = StoredSelection(screen.values)) {
        m_selection = *stored;
    } else {
        m_selection = MasterDataSelection{};
        // Without a stored selection the browser starts at the class's own grade, not at the
        // default 1.
        m_selection.grade = screen.classSetting.grade;
    }
    // The kept levels and term division are those the class had when the page was left; the class may have changed
    // them since, and its sentences and tests are those of what it has now.
    m_selection.evaluationLevels = levels;
    m_selection.termDivision = terms;
}

void CUseDatabase::OnLogout() {
    CMenuPage::OnLogout();
    m_selection = MasterDataSelection{};
    // Makes the next entry rebuild the reference combo.
    m_refill = true;
    m_noticeScreen = 0;
}

void CUseDatabase::SaveSelection() {
    StoreSelection(context().screen().values, m_selection);
}

bool CUseDatabase::OnEnterPage() {
    m_open = false;
    // While this is set, FillGradeCombo prefers the remembered grade to the class's grade.
    m_activating = true;
    RestoreSelection();
    if (m_refill) {
        FillReferenceCombo();
    }
    bool shown = false;
    if (RunCascade(kReferenceStep)) {
        shown = OpenList(kReferenceCombo);
    }
    // A page that could not be shown refills the reference combo at the next entry.
    m_refill = !shown;
    m_activating = false;
    m_open = shown;
    return shown;
}

void CUseDatabase::FillReferenceCombo() {
    fill(combo(kReferenceCombo), {{u"テスト"_qs, kTestReference}, {u"通知表・指導要録"_qs, kRecordReference}});
    combo(kReferenceCombo).SetCurSel(0);
}

// Runs the given step and those after it: from kGradeStep, for example, only grades and publishers
// are refilled. The order matters, since each step queries with the values the earlier ones have
// just settled. A false result keeps the callers from opening the list.
bool CUseDatabase::RunCascade(int fromStep) {
    return app::RunGuarded([&] {
        if (fromStep <= kReferenceStep) {
            SelectReference();
        }
        if (fromStep <= kTypeStep) {
            FillSentenceTypeCombo();
        }
        if (fromStep <= kSubjectStep) {
            FillSubjectCombo();
        }
        if (fromStep <= kGradeStep) {
            FillGradeCombo();
        }
        FillPublisherCombo();
        combo(kPublisherCombo).setFocus();
    });
}

void CUseDatabase::SelectReference() {
    m_selection.reference = selectOrFirst(combo(kReferenceCombo), m_selection.reference);
}

void CUseDatabase::FillSentenceTypeCombo() {
    controls::CExComboBox& types = combo(kSentenceTypeCombo);
    // The test reference has no sentence types. The remembered type is left as it is, so going
    // back to the other reference can select it again.
    if (m_selection.reference == kTestReference) {
        types.ResetContent();
        types.setEnabled(false);
        return;
    }
    types.setEnabled(true);
    fill(types, SentenceTypes());
    m_selection.sentenceType = selectOrFirst(types, m_selection.sentenceType);
}

void CUseDatabase::FillSubjectCombo() {
    controls::CExComboBox& subjects = combo(kSubjectCombo);
    if (m_selection.reference == kRecordReference && m_selection.sentenceType != store::basexml::kSubjectSentenceKind) {
        subjects.ResetContent();
        subjects.setEnabled(false);
        return;
    }
    subjects.setEnabled(true);
    fill(subjects, Subjects(m_selection.reference, m_selection.sentenceType));
    // 総合的な学習の時間 is -1: only 0 means "nothing remembered".
    if (m_selection.subject == 0 || subjects.SelectByData(m_selection.subject) < 0) {
        subjects.SetCurSel(subjects.count() > 0 ? 0 : -1);
        // An empty list leaves subject 10, where selectOrFirst would have left 0.
        m_selection.subject = subjects.count() > 0 ? datumOf(subjects) : 10;
    }
}

void CUseDatabase::FillGradeCombo() {
    controls::CExComboBox& grades = combo(kGradeCombo);
    const std::vector<int> offered = Grades(m_selection.reference, m_selection.sentenceType, m_selection.subject);
    if (offered.empty()) {
        grades.ResetContent();
        // With no grades offered the remembered grade stays, and the combo is disabled only for
        // this one kind of the record reference.
        grades.setEnabled(m_selection.reference != kRecordReference ||
                          m_selection.sentenceType != store::basexml::kOtherActivitySentenceKind);
        return;
    }
    grades.setEnabled(true);
    std::vector<ComboItem> items;
    for (const int g : offered) {
        // The names are indexed from grade 1, so the offered grades must lie in 1 to 6.
        items.push_back({kGradeNames[g - 1], g});
    }
    fill(grades, items);
    const int classGrade = context().screen().classSetting.grade;
    // The remembered grade wins only on entering the page; otherwise the class's grade is taken,
    // and failing that the first one offered. With grade 4 remembered in a class of grade 2,
    // entering selects 4, but a later change of subject selects 2 if both are offered.
    if (!(m_activating && grades.SelectByData(m_selection.grade) >= 0) && grades.SelectByData(classGrade) < 0) {
        grades.SetCurSel(0);
    }
    m_selection.grade = datumOf(grades);
}

void CUseDatabase::FillPublisherCombo() {
    controls::CExComboBox& publishers = combo(kPublisherCombo);
    if (m_selection.reference == kRecordReference) {
        // Record sentences belong to no test, so the kind is 0; the remembered publisher is kept
        // for a return to the test reference.
        m_selection.testKind = 0;
        publishers.ResetContent();
        publishers.setEnabled(false);
        return;
    }
    // Must be settled before Publishers is called, which looks for tests of this kind.
    m_selection.testKind = m_selection.subject == kHomeEconomics
                               ? kHomeEconomics
                               : GetTestKind(m_selection.subject, m_selection.termDivision);
    publishers.setEnabled(true);
    fill(publishers, Publishers(m_selection.subject, m_selection.grade, m_selection.testKind));
    m_selection.publisher = selectOrFirst(publishers, m_selection.publisher);
}

bool CUseDatabase::OpenList(int screenId) {
    // The open sub-screen is asked first; if it may not close, it stays and no new list is made.
    if (app::QuerySubScreenClose() != app::kScreenMayClose) {
        return false;
    }
    auto list = std::make_unique<CUseDatabaseList>(*this);
    if (!app::OpenSubScreen(m_screen, kListTemplate, this, std::move(list))) {
        return false;
    }
    FitScreen(kBandHeight);
    // The list is recorded under the id of the combo that opened it, which onCommand and
    // OnComboChanged compare later.
    menu().SetCurrentSubScreen(screenId);
    menu().OnScreenChanged();
    return true;
}

void CUseDatabase::onCommand(int id, int code) {
    const bool isCombo = std::find(kComboIds.begin(), kComboIds.end(), id) != kComboIds.end();
    if (isCombo && code == platform::ui::CBN_EX_SELCHANGE) {
        // A change is told twice, at once and delayed. The first notice only records the
        // sub-screen then current; the second does the work.
        m_noticeScreen = menu().currentSubScreen();
        return;
    }
    if (isCombo && code == platform::ui::CBN_EX_SELCHANGE_DELAYED) {
        OnComboChanged(id);
        return;
    }
    CMenuPage::onCommand(id, code);
}

void CUseDatabase::OnComboChanged(int id) {
    const int datum = datumOf(combo(id));
    int* remembered = nullptr;
    int nextStep = kReferenceStep;
    switch (id) {
        case kReferenceCombo:
            remembered = &m_selection.reference;
            break;
        case kSentenceTypeCombo:
            remembered = &m_selection.sentenceType;
            nextStep = kSubjectStep;
            break;
        case kSubjectCombo:
            remembered = &m_selection.subject;
            nextStep = kGradeStep;
            break;
        case kGradeCombo:
            remembered = &m_selection.grade;
            nextStep = kPublisherStep;
            break;
        default:
            remembered = &m_selection.publisher;
            // Nothing depends on the publisher, so the step past the last one skips the cascade
            // and only the list is reopened.
            nextStep = kPublisherStep + 1;
            break;
    }
    // A delayed notice is dropped when another sub-screen has become current since the first
    // notice, or when the choice equals the remembered one.
    if (menu().currentSubScreen() != m_noticeScreen || datum == *remembered) {
        return;
    }
    *remembered = datum;
    m_refill = true;
    if (id == kReferenceCombo) {
        // The subject combo still holds the items of the old reference here, as the cascade has
        // not run yet. Its first subject is taken over if the new reference offers it too; an
        // empty combo gives 10.
        const int first = firstDatum(combo(kSubjectCombo));
        m_selection.subject = combo(kSubjectCombo).count() > 0 ? first : 10;
    }
    bool ok = true;
    if (nextStep <= kPublisherStep) {
        if (id == kSubjectCombo && m_selection.reference == kTestReference) {
            // A new subject starts at its first publisher, while a new grade keeps the publisher
            // if it is still offered.
            m_selection.publisher = 0;
        }
        ok = RunCascade(nextStep);
    }
    if (!ok || !OpenList(id)) {
        return;
    }
    // The cascade leaves the focus on the publisher combo, so it is given back to the combo the
    // user changed.
    combo(id).setFocus();
}

long CUseDatabase::onMessage(int message, const std::any& payload) {
    // Both messages are answered here and do not reach CMenuPage.
    if (message == app::WM_SCREEN_MAYCLOSE || message == app::WM_SCREEN_INIT) {
        return app::kScreenMayClose;
    }
    return CMenuPage::onMessage(message, payload);
}

}  // namespace masterbrowser::screens
