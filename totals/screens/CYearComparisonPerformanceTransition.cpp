/*
 * Shows how one pupil's results run over the school years as a report page, and puts the same
 * table for that pupil or a range of classmates into a print preview, a workbook or a CSV file.
 * Control runs downwards: a grade fills the class list, a class loads its results and resets the
 * pupil and the range, and a pupil redraws the page. The current pupil and both range ends are
 * held as positions from 0 in the class's pupil list, while the edits show attendance numbers.
 * Results and histories are fetched when first needed and then kept with the pupil. One report
 * draws on screen and a second fills the output book, whose pages must be built before a preview
 * or a save.
 */
#include "totals/screens/CYearComparisonPerformanceTransition.h"

#include "app/CMainView.h"
#include "app/CNewClsWait.h"
#include "app/CShellState.h"
#include "app/ScreenColours.h"
#include "common/MessageCaptions.h"
#include "platform/paint/BrushSlots.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WheelRouting.h"
#include "reports/book/ReportSource.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewPopupDlg.h"
#include "reports/engine/PrintPreviewIds.h"
#include "reports/engine/ReportFileDialogs.h"
#include "totals/screens/YearComparisonIds.h"
#include "totals/screens/YearComparisonLeftOut.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <set>

namespace totals::screens {

using namespace yearids;
using platform::ui::MessageIcon;

namespace {

constexpr char16_t kLoadingPupils[] = u"児童情報を取得しています...";
constexpr char16_t kWorking[] = u"処理しています...";
constexpr char16_t kNoPupilsFormat[] = u"%1組には児童が登録されていません。";
constexpr char16_t kNoClasses[] = u"にクラスが存在しません。";
// %1 is the grade, %2 the class, %3 either an underscore with the pupil's name or nothing, and %4
// the extension without its dot.
constexpr char16_t kFileFormat[] = u"成績推移表(%1年%2組)%3.%4";
constexpr int kFirstGrade = 2;
// The whole table of a pupil onto one sheet: six school years are a little wider than A4 portrait at full size.
constexpr int kPreviewZoomOption = reports::preview::kWholePage;
// The number edits take three digits: the roster numbers its pupils up to 100.
constexpr int kNumberLength = 3;
// What stays usable when there is no pupil to show.
constexpr int kAlwaysEnabled[] = {10928, kTransitionGrade, kTransitionClose};

}  // namespace

// m_data is given the member m_classes because the parameter has been moved from by then. Members
// are initialised in the order of their declaration, so m_classes has to stay declared ahead of
// m_data.
CYearComparisonPerformanceTransition::CYearComparisonPerformanceTransition(classcontext::CClassContext& context,
                                                                           std::vector<YearComparisonClass> classes,
                                                                           QString archive, QWidget* parent)
    : Dialog(kTransitionTemplate, platform::ui::WindowKind::Dialog, parent),
      m_context(context),
      m_classes(std::move(classes)),
      m_archive(std::move(archive)),
      m_data(context, m_classes) {
    app::CNewClsWait wait;
    wait.message = QString::fromUtf16(kLoadingPupils);
    wait.Create(parent);
    // A read that yields nothing counts as no matches, so the screen still opens.
    m_matches = ReadSavedMatches(m_archive).value_or(std::vector<SavedMatch>{});
    // The ids of the last-year pupils named by a saved match go to the read below; the set folds
    // repeated ids into one.
    std::set<int> wanted;
    for (const SavedMatch& m : m_matches) {
        wanted.insert(m.lastYearId);
    }
    m_lastYear = ReadLastYearPupils(m_archive, &wanted, true).value_or(LastYearGrades{});
}

// The view has held a pointer to this screen as its owner since onInitDialog. It is taken back
// before the members are destroyed, so that the view cannot call into a half-destroyed owner.
CYearComparisonPerformanceTransition::~CYearComparisonPerformanceTransition() {
    if (m_view) {
        m_view->SetOwner(nullptr);
    }
}

// The order matters: the view exists before the report that draws into it, both reports have their
// data before a page is built, and the index is filled before fillGrades, which already selects a
// class and shows its first pupil.
bool CYearComparisonPerformanceTransition::onInitDialog() {
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    app::CNewClsWait wait;
    wait.message = QString::fromUtf16(kLoadingPupils);
    wait.Create(this);
    for (const int id : {kTransitionNumber, kRangeFrom, kRangeTo}) {
        if (auto* edit = itemAs<QLineEdit>(id)) {
            platform::ui::limitCharacters(*edit, kNumberLength);
            connect(edit, &QLineEdit::editingFinished, this, [this, id] {
                // Enter already had its say: a number the class lacks is not looked for below it then.
                if (!std::exchange(m_entered, false)) {
                    numberTyped(id);
                }
            });
            if (id == kTransitionNumber) {
                // QLineEdit emits returnPressed before editingFinished, so the flag is up when the
                // handler above runs, and that handler takes it down again. Leaving the field
                // without Enter goes to numberTyped instead. The two range edits have no such
                // handler, so Enter there also ends in numberTyped.
                connect(edit, &QLineEdit::returnPressed, this, [this] {
                    m_entered = true;
                    numberEntered();
                });
            }
        }
    }
    m_view = new reports::CExReport(this);
    if (!m_view->Create(kTransitionView, this)) {
        return false;
    }
    reports::UseFrameTextRules(m_printer);
    m_view->SetOwner(this);
    m_printer.SetOwner(this);
    // The table is wider than the view: it scrolls sideways too.
    m_view->SetScrollBars(kTransitionScrollBar, kTransitionSideScrollBar);
    // Two reports on two books share m_data: the screen can be redrawn without touching the output
    // pages, and building those leaves the page on screen alone.
    m_viewReport = std::make_unique<CReportYearComparisonPerformanceTransition>(
        m_viewBook, reports::ReportSourceOf(m_context), m_view);
    m_outputReport = std::make_unique<CReportYearComparisonPerformanceTransition>(
        m_outputBook, reports::ReportSourceOf(m_context), &m_printer);
    m_viewReport->SetData(&m_data);
    m_outputReport->SetData(&m_data);
    // The view's book is given a single page, which rebuildView fills anew for the pupil shown.
    m_viewBook.InsertPage(0);
    if (auto* shown = itemAs<QAbstractButton>(kShownPupilRadio)) {
        shown->setChecked(true);
    }
    for (int s = 0; s < yearcomparison::kSubjectCount; ++s) {
        if (auto* box = itemAs<QAbstractButton>(kFirstSubjectBox + s)) {
            box->setChecked(true);
        }
    }
    // The up-down counts positions, not attendance numbers: in a class numbered 1, 2, 5 its value
    // 2 stands for the pupil with number 5.
    if (auto* spin = itemAs<QSpinBox>(kTransitionNumberSpin)) {
        connect(spin, &QSpinBox::valueChanged, this, [this](int index) {
            m_current = index;
            showPupil();
        });
    }
    // The start stops at the end of the range: with m_to at 4, a step to 5 gives min(5, 4) = 4,
    // and setRange writes the 4 back into the up-down.
    if (auto* spin = itemAs<QSpinBox>(kRangeFromSpin)) {
        connect(spin, &QSpinBox::valueChanged, this, [this](int index) { setRange(std::min(index, m_to), m_to); });
    }
    if (auto* spin = itemAs<QSpinBox>(kRangeToSpin)) {
        // The end never pushes the start down: it stops there.
        connect(spin, &QSpinBox::valueChanged, this, [this](int index) { setRange(m_from, std::max(index, m_from)); });
    }
    platform::ui::RouteWheelToPointedWindow(*this);
    m_index = BuildTransitionIndex(m_classes);
    // A class marked unreadable keeps its entry in the index, and so its place in the class list;
    // here such classes are merely gathered for the message.
    std::vector<YearComparisonClass> leftOut;
    for (const auto& [grade, classes] : m_index) {
        for (const auto& [name, c] : classes) {
            if (c.unreadable) {
                leftOut.push_back({grade, c.className, c.archive});
            }
        }
    }
    fillGrades();
    TellClassesLeftOut(this, leftOut);
    return true;
}

void CYearComparisonPerformanceTransition::fillGrades() {
    auto* grade = itemAs<QComboBox>(kTransitionGrade);
    auto* cls = itemAs<QComboBox>(kTransitionClass);
    auto* name = itemAs<QComboBox>(kTransitionName);
    if (!grade || !cls || !name) {
        return;
    }
    // The label uses a full-width digit, so 2 becomes ２年. The plain number travels as item data,
    // which gradeChanged reads, so the label is never parsed.
    for (int g = kFirstGrade; g <= yearcomparison::kGrades; ++g) {
        grade->addItem(QString(QChar(u'０' + g)) + u"年"_qs, g);
    }
    // Connected after the items are added, because the first addItem on an empty combo box already
    // changes its current index and would set off a load.
    connect(grade, &QComboBox::currentIndexChanged, this, [this] { gradeChanged(); });
    connect(cls, &QComboBox::currentIndexChanged, this, [this] { classChanged(); });
    // activated fires on the user's choice, not on setCurrentIndex, so showPupil can set the name
    // without being called again from here.
    connect(name, &QComboBox::activated, this, [this](int index) {
        m_current = index;
        showPupil();
    });
    // Index 0 is normally current already, in which case no signal comes and gradeChanged has to
    // be called directly. Were the signal to come as well, the second call would return at once
    // because m_grade already matches.
    grade->setCurrentIndex(0);
    gradeChanged();
}

void CYearComparisonPerformanceTransition::gradeChanged() {
    auto* grade = itemAs<QComboBox>(kTransitionGrade);
    auto* cls = itemAs<QComboBox>(kTransitionClass);
    const int chosen = grade->currentData().toInt();
    if (chosen == m_grade) {
        return;
    }
    m_grade = chosen;
    {
        // Clearing and refilling would emit currentIndexChanged and run classChanged on a
        // half-filled list. The signals are held back, and classChanged is called once below.
        const QSignalBlocker quiet(cls);
        cls->clear();
        for (const auto& [className, entry] : m_index[m_grade]) {
            cls->addItem(className);
        }
        cls->setCurrentIndex(cls->count() > 0 ? 0 : -1);
    }
    // Qt uses -1 for no selection and 0 upwards for items, so -2 equals no index. Without it,
    // going from the first class of one grade to the first class of another would look like no
    // change to classChanged.
    m_classIndex = -2;
    classChanged();
}

// Finds the class by the text shown in the list, which is its key in the index. Returns null when
// nothing is selected, as in a grade without classes, and callers have to check for that.
TransitionClass* CYearComparisonPerformanceTransition::currentClass() {
    auto* cls = itemAs<QComboBox>(kTransitionClass);
    if (!cls || cls->currentIndex() < 0) {
        return nullptr;
    }
    const auto found = m_index[m_grade].find(cls->currentText());
    return found != m_index[m_grade].end() ? &found->second : nullptr;
}

// Lists the attendance numbers in the same order as pupilAt counts, so a position found here can
// be used as m_current, m_from or m_to. A shared number appears once for each pupil who has it.
std::vector<int> CYearComparisonPerformanceTransition::numbers() {
    std::vector<int> list;
    if (TransitionClass* c = currentClass()) {
        for (const auto& [number, pupil] : c->pupils) {
            list.push_back(number);
        }
    }
    return list;
}

// Steps through the class's pupils from the first, as the container is keyed by number and not by
// position. Any index outside the class, or no class at all, gives null.
TransitionPupil* CYearComparisonPerformanceTransition::pupilAt(int index) {
    TransitionClass* c = currentClass();
    if (!c || index < 0 || index >= static_cast<int>(c->pupils.size())) {
        return nullptr;
    }
    return &std::next(c->pupils.begin(), index)->second;
}

const TransitionPupil* CYearComparisonPerformanceTransition::currentPupil() const {
    return const_cast<CYearComparisonPerformanceTransition*>(this)->pupilAt(m_current);
}

void CYearComparisonPerformanceTransition::classChanged() {
    auto* cls = itemAs<QComboBox>(kTransitionClass);
    if (cls->currentIndex() == m_classIndex) {
        return;
    }
    m_classIndex = cls->currentIndex();
    TransitionClass* c = currentClass();
    auto* name = itemAs<QComboBox>(kTransitionName);
    name->clear();
    if (c) {
        for (const auto& [number, pupil] : c->pupils) {
            name->addItem(pupil.name);
        }
    }
    // Results are loaded for a whole class at a time, so the first pupil's flag speaks for the
    // rest. Coming back to a class loads nothing.
    if (c && !c->pupils.empty() && !c->pupils.begin()->second.resultsLoaded) {
        app::CNewClsWait wait;
        wait.message = QString::fromUtf16(kWorking);
        wait.Create(this);
        // The pupils keep pointers into this batch, so m_results must hold on to it for as long as
        // they are used.
        m_results.push_back(m_data.LoadClass({m_grade, c->className, c->archive}));
        // By the pupil, not his number: two pupils of a class file edited by hand may share one.
        for (auto& [number, pupil] : c->pupils) {
            pupil.resultsLoaded = true;
            for (const YearResults& r : m_results.back()) {
                if (r.pupilId == pupil.pupilId) {
                    pupil.results = &r;
                }
            }
        }
    }
    // The last position, so 30 pupils give 0 to 29. An empty class gives -1, which is raised to 0
    // below to keep the up-downs' ranges valid; pupilAt then returns null for position 0.
    const int last = c ? static_cast<int>(c->pupils.size()) - 1 : 0;
    for (const int id : {kTransitionNumberSpin, kRangeFromSpin, kRangeToSpin}) {
        if (auto* spin = itemAs<QSpinBox>(id)) {
            // A smaller range can force the up-down to a new value, and its signal would then act
            // on the previous class's position and range.
            const QSignalBlocker quiet(spin);
            spin->setRange(0, std::max(last, 0));
        }
    }
    m_current = 0;
    m_from = 0;
    m_to = std::max(last, 0);
    setRange(m_from, m_to);
    showPupil();
}

// Sets both ends, shows them as attendance numbers and rechecks the output buttons. The end is
// settled first because the start is held between 0 and it: from 6 and to 3 become 3 and 3. The
// upper bound is not checked here, so callers must pass a position within the class. Rewriting the
// edits also replaces a typed number with the one actually taken.
void CYearComparisonPerformanceTransition::setRange(int from, int to) {
    m_to = std::max(to, 0);
    m_from = std::clamp(from, 0, m_to);
    const TransitionPupil* first = pupilAt(m_from);
    const TransitionPupil* last = pupilAt(m_to);
    setItemText(kRangeFrom, first ? QString::number(first->number) : QString());
    setItemText(kRangeTo, last ? QString::number(last->number) : QString());
    // The up-downs stand on the range shown, however it was set (a class chosen, a number typed, a bound kept),
    // so that their next step moves it by one pupil.
    for (const auto& [id, index] : {std::pair{kRangeFromSpin, m_from}, std::pair{kRangeToSpin, m_to}}) {
        if (auto* spin = itemAs<QSpinBox>(id)) {
            // Without the blocker, setValue would call back into setRange through valueChanged.
            const QSignalBlocker quiet(spin);
            spin->setValue(index);
        }
    }
    offerOutputs();
}

// Handles a number left in any of the three edits; a number the class lacks is exchanged for the
// one NearestAttendanceNumber picks. A negative answer leaves the position and the range as they
// were.
void CYearComparisonPerformanceTransition::numberTyped(int edit) {
    const std::vector<int> list = numbers();
    const int found = NearestAttendanceNumber(list, itemNumber(edit));
    if (found < 0) {
        return;
    }
    // A range that ends on a number ends on its last pupil: two pupils of a class file edited by hand may share it.
    const auto at = edit == kRangeTo ? std::find(list.rbegin(), list.rend(), found).base() - 1
                                     : std::find(list.begin(), list.end(), found);
    // With the numbers 1, 2, 2, 3 and a typed 2, the search from the back gives position 2 for the
    // end of the range, while the search from the front gives position 1 for the other edits.
    const int index = static_cast<int>(at - list.begin());
    if (edit == kTransitionNumber) {
        m_current = index;
        showPupil();
    } else if (edit == kRangeFrom) {
        setRange(std::min(index, m_to), m_to);
    } else {
        setRange(m_from, std::max(index, m_from));
    }
}

// Enter in the number edit takes an exact number only. If the class has no such number, the pupil
// stays and the edit goes back to the number of the one shown.
void CYearComparisonPerformanceTransition::numberEntered() {
    const std::vector<int> list = numbers();
    const auto found = std::find(list.begin(), list.end(), itemNumber(kTransitionNumber));
    if (found == list.end()) {
        const TransitionPupil* shown = pupilAt(m_current);
        setItemText(kTransitionNumber, shown ? QString::number(shown->number) : QString());
        return;
    }
    m_current = static_cast<int>(found - list.begin());
    showPupil();
}

// Keeps the finished history with the pupil, so redrawing and repeated output checks do not build
// it again. The results that classChanged attaches must be in place beforehand, as a kept history
// does not pick up later ones.
void CYearComparisonPerformanceTransition::buildHistory(TransitionPupil& pupil) {
    if (!pupil.history.built) {
        pupil.history = BuildPupilHistory(pupil, m_matches, m_lastYear);
    }
}

// Brings the controls into line with m_current and then redraws. The sweep first switches the
// controls with an id on or off together, and the steps after it narrow that down, so they must
// not be moved ahead of it.
void CYearComparisonPerformanceTransition::showPupil() {
    TransitionPupil* pupil = pupilAt(m_current);
    const bool range = itemAs<QAbstractButton>(kRangeRadio) && itemAs<QAbstractButton>(kRangeRadio)->isChecked();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const int id = platform::ui::controlIdOf(child);
        if (id > 0 && std::find(std::begin(kAlwaysEnabled), std::end(kAlwaysEnabled), id) == std::end(kAlwaysEnabled)) {
            child->setEnabled(pupil != nullptr);
        }
    }
    if (!pupil) {
        // The class list is switched back on if the grade has a class, so that another one can be
        // chosen; otherwise the grade list and the close button remain. The message names
        // whichever is missing, pupils or classes.
        const bool hasClass = currentClass() != nullptr;
        enableItem(10929, hasClass);
        enableItem(kTransitionClass, hasClass);
        platform::ui::messageBox(
            this,
            hasClass ? QString::fromUtf16(kNoPupilsFormat).arg(currentClass()->className)
                     : itemAs<QComboBox>(kTransitionGrade)->currentText() + QString::fromUtf16(kNoClasses),
            QString::fromUtf16(common::kErrorCaption), MessageIcon::Exclamation);
        return;
    }
    // The range controls are usable only while the range is chosen; the sweep above has just
    // enabled them regardless.
    for (const int id : {kRangeFrom, kRangeFromSpin, kRangeTo, kRangeToSpin}) {
        enableItem(id, range);
    }
    const int last = static_cast<int>(currentClass()->pupils.size()) - 1;
    enableItem(kPreviousButton, m_current > 0);
    enableItem(kNextButton, m_current < last);
    setItemText(kTransitionNumber, QString::number(pupil->number));
    if (auto* name = itemAs<QComboBox>(kTransitionName)) {
        name->setCurrentIndex(m_current);
    }
    if (auto* spin = itemAs<QSpinBox>(kTransitionNumberSpin)) {
        // The up-down's signal would otherwise call showPupil again from within itself.
        const QSignalBlocker quiet(spin);
        spin->setValue(m_current);
    }
    rebuildView();
}

// Redraws the page on screen. Subjects, language merging and pupil have to be set before
// BuildPage, and the scroll bars are updated once the new page is current. The output buttons are
// rechecked last, since the subjects may have changed.
void CYearComparisonPerformanceTransition::rebuildView() {
    TransitionPupil* pupil = pupilAt(m_current);
    if (!pupil || !m_viewReport) {
        return;
    }
    buildHistory(*pupil);
    m_viewReport->SetSubjects(m_subjects);
    m_viewReport->SetMergeLanguage(m_merge);
    m_viewReport->SetPupil(pupil);
    m_viewReport->BuildPage(0);
    m_viewBook.SetSheetName(0, u"%1(%2番)"_qs.arg(pupil->name).arg(pupil->number));
    m_view->SetCurrentPage(0, true);
    m_view->UpdateScrollBars();
    m_view->Refresh();
    offerOutputs();
}

// The mask keeps one bit per subject box: a count of 4 would give 16 - 1 = 15. Bits above it do
// not count as a subject.
bool CYearComparisonPerformanceTransition::ShowsASubject() const {
    return (m_subjects & ((1 << yearcomparison::kSubjectCount) - 1)) != 0;
}

// Tells whether an output would hold at least one mark. The output report gets the current
// settings before it is asked, so the answer fits what would be built now. The search ends at the
// first pupil with a mark, building histories on the way for those it passes.
bool CYearComparisonPerformanceTransition::DrawsAMark() {
    if (!ShowsASubject() || !m_outputReport) {
        return false;
    }
    m_outputReport->SetSubjects(m_subjects);
    m_outputReport->SetMergeLanguage(m_merge);
    for (TransitionPupil* pupil : chosenPupils()) {
        buildHistory(*pupil);
        if (m_outputReport->HoldsAMark(*pupil)) {
            return true;
        }
    }
    return false;
}

// Runs after each redraw and each change of range, and so corrects the output buttons that
// showPupil's sweep has switched on.
void CYearComparisonPerformanceTransition::offerOutputs() {
    const bool on = pupilAt(m_current) != nullptr && DrawsAMark();
    for (const int id : {yearids::kPreviewButton, yearids::kWorkbookButton, yearids::kCsvButton}) {
        enableItem(id, on);
    }
}

void CYearComparisonPerformanceTransition::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    if (id >= kFirstSubjectBox && id < kFirstSubjectBox + yearcomparison::kSubjectCount) {
        // Each box owns the bit of its distance from the first box: the third has distance 2 and
        // bit 4, so clearing it turns a set of 7 into 3.
        const int bit = 1 << (id - kFirstSubjectBox);
        const bool on = itemAs<QAbstractButton>(id)->isChecked();
        m_subjects = on ? m_subjects | bit : m_subjects & ~bit;
        rebuildView();
        return;
    }
    switch (id) {
        case kMergeLanguageBox:
            m_merge = itemAs<QAbstractButton>(id)->isChecked();
            rebuildView();
            break;
        case kPreviousButton:
            if (m_current > 0) {
                --m_current;
                showPupil();
            }
            break;
        case kNextButton:
            if (TransitionClass* c = currentClass(); c && m_current + 1 < static_cast<int>(c->pupils.size())) {
                ++m_current;
                showPupil();
            }
            break;
        // Both radio buttons go through showPupil, as it enables or disables the range controls
        // and leads to the recheck of the output buttons.
        case kShownPupilRadio:
        case kRangeRadio:
            showPupil();
            break;
        case yearids::kPreviewButton:
            OnPreview();
            break;
        case yearids::kWorkbookButton:
            OnWorkbook();
            break;
        case yearids::kCsvButton:
            OnCsv();
            break;
        case kTransitionClose:
            endDialog(2);
            break;
        default:
            break;
    }
}

// Both ends of the range belong to it: 2 to 4 gives three pupils. Without the range it is the
// current pupil, and the list is empty if there is none.
std::vector<TransitionPupil*> CYearComparisonPerformanceTransition::chosenPupils() {
    std::vector<TransitionPupil*> pupils;
    const bool range = itemAs<QAbstractButton>(kRangeRadio) && itemAs<QAbstractButton>(kRangeRadio)->isChecked();
    if (range) {
        for (int i = m_from; i <= m_to; ++i) {
            if (TransitionPupil* p = pupilAt(i)) {
                pupils.push_back(p);
            }
        }
    } else if (TransitionPupil* p = pupilAt(m_current)) {
        pupils.push_back(p);
    }
    return pupils;
}

// Fixes the list of pupils first, because BuildReportPage reads it, then makes the book exactly
// that long and builds page by page. Going from 5 pages to 3 deletes pages 4 and 3, from the back
// so that the remaining positions hold. Returns the number of pages, 0 when no pupil is chosen.
int CYearComparisonPerformanceTransition::BuildOutputPages() {
    m_outputPupils = chosenPupils();
    m_outputBook.ClearOutputPages();
    reports::CReportBook& book = *m_outputReport->book();
    while (book.pageCount() > static_cast<int>(m_outputPupils.size())) {
        book.DeletePage(book.pageCount() - 1);
    }
    while (book.pageCount() < static_cast<int>(m_outputPupils.size())) {
        book.InsertPage(book.pageCount());
    }
    for (int page = 0; page < static_cast<int>(m_outputPupils.size()); ++page) {
        BuildReportPage(page);
        m_outputBook.AddOutputPage(page);
    }
    return static_cast<int>(m_outputPupils.size());
}

// Builds the page of one pupil from the list fixed by the last BuildOutputPages, so a later change
// of pupil or range does not shift the pages; subjects and language merging are taken as they
// stand now. Returns 0 when the page was built and 1 when the number is outside the list.
int CYearComparisonPerformanceTransition::BuildReportPage(int page) {
    if (page < 0 || page >= static_cast<int>(m_outputPupils.size())) {
        return 1;
    }
    TransitionPupil& pupil = *m_outputPupils[static_cast<size_t>(page)];
    buildHistory(pupil);
    m_outputReport->SetSubjects(m_subjects);
    m_outputReport->SetMergeLanguage(m_merge);
    m_outputReport->SetPupil(&pupil);
    m_outputReport->BuildPage(page);
    m_outputBook.SetSheetName(page, u"%1(%2番)"_qs.arg(pupil.name).arg(pupil.number));
    return 0;
}

// Ends the disabling begun in OnPreview, which leaves this screen disabled when the preview has
// opened.
void CYearComparisonPerformanceTransition::PrintPreviewClosed() {
    setEnabled(true);
}

// The screen is disabled while the preview is up, so pupils and settings cannot be changed beneath
// it. Each early return after that point has to enable it again, or the user could no longer
// operate it.
void CYearComparisonPerformanceTransition::OnPreview() {
    if (!DrawsAMark()) {
        return;
    }
    setEnabled(false);
    BuildOutputPages();
    app::CShellState* shell = app::GetShellState();
    if (!shell || !shell->QueryDefaultPrinter(false)) {
        platform::ui::messageBox(this, QString::fromUtf16(app::kNoPrinterMessage),
                                 QString::fromUtf16(app::kNoPrinterCaption), MessageIcon::Stop);
        setEnabled(true);
        return;
    }
    // The preview window is created on first use and kept for later previews; the zoom option and
    // the report are set anew each time.
    if (!m_preview) {
        m_preview = std::make_unique<reports::CPrintPreviewPopupDlg>(this);
        m_preview->create();
    }
    m_preview->SetOption(kPreviewZoomOption);
    if (m_preview->SetReport(m_outputReport->book(), this) != 1) {
        setEnabled(true);
        return;
    }
    m_preview->show();
}

// Grade and class come from the current pupil, even for a range. Grade 3, class 2 gives
// 成績推移表(3年2組) followed by an underscore and the name for a single pupil, and by no name for a
// range.
QString CYearComparisonPerformanceTransition::defaultFileName(const char16_t* extension) {
    const TransitionPupil* pupil = currentPupil();
    const bool range = itemAs<QAbstractButton>(kRangeRadio) && itemAs<QAbstractButton>(kRangeRadio)->isChecked();
    return QString::fromUtf16(kFileFormat)
        .arg(pupil ? pupil->grade : 0)
        .arg(pupil ? pupil->className : QString())
        .arg(pupil && !range ? u"_"_qs + pupil->name : QString())
        .arg(QString::fromUtf16(extension));
}

void CYearComparisonPerformanceTransition::OnWorkbook() {
    // The order of the two conditions matters: pages are built only if there is a mark to output,
    // and they must be built before the save, which takes them through m_printer.
    if (DrawsAMark() && BuildOutputPages() > 0) {
        reports::SaveAsExcel(this, defaultFileName(reports::kWorkbookExtension), m_printer, 0, true);
    }
}

void CYearComparisonPerformanceTransition::OnCsv() {
    if (DrawsAMark() && BuildOutputPages() > 0) {
        reports::SaveAsCsv(this, defaultFileName(reports::kCsvExtension), m_printer);
    }
}

}  // namespace totals::screens
