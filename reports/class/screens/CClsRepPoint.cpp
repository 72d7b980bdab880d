/*
 * Runs the class's table of scores by viewpoint: an option changes the bean or the class context,
 * the bean builds the rows straight into the report definition, and the page is drawn from them.
 * onInitDialog makes the definition and its page, and InitScreen then makes the bean and ties it
 * to the achievement cache and the definition's data. After that a change passes through onOption,
 * Build and ShowReport, which also sets the option controls again. The cache and the evaluation
 * manager are borrowed from the main frame.
 */
#include "reports/class/screens/CClsRepPoint.h"

#include "app/CMainFrame.h"
#include "app/MainMenuIds.h"
#include "app/ScreenGuard.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/Notifications.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/CClsRepPointBean.h"
#include "reports/class/definitions/CReportClsPoint.h"
#include "reports/class/screens/ClsRepPointIds.h"
#include "reports/engine/CExReport.h"

#include <QAbstractButton>
#include <QComboBox>

namespace reports::classscreens {

using namespace clspoint;

namespace {

// Filled in DefaultFileName with grade, class, subject and period, in that order; the extension is
// added by the export.
constexpr char16_t kFileNameFormat[] = u"観点別得点集計表(%1年%2組・%3・%4)";
constexpr char16_t kSheetNameFormat[] = u"%1(%2)";
constexpr char16_t kYearText[] = u"年間";
// The same check box carries this text for one term and the next one for the whole year, as
// ShowReport sets it.
constexpr char16_t kUnitScoresText[] = u"単元ごと得点";
constexpr char16_t kTermScoresText[] = u"期ごと得点";
constexpr char16_t kJapanese[] = u"国語";
constexpr char16_t kClsRepPointWorkbookSuffix[] = u".xls";
constexpr char16_t kClsRepPointCsvSuffix[] = u".csv";

// These numbers are also stored in the class context through onOption, so giving one another value
// changes what an already remembered choice means.
constexpr int kYear = 0;
constexpr int kOneTerm = 1;
constexpr int kPointsDisplay = 0;
constexpr int kMarksDisplay = 1;
constexpr int kAttendanceOrder = 0;
constexpr int kSubjectRateOrder = 1;
constexpr int kViewpointRateOrder = 2;

// The option controls besides the run 2097-2116.
constexpr std::array kOtherOptionIds = {kUnitScoresCheck,     kTotalsCheck,   kRatesCheck,          kMarksCheck,
                                        kViewpointOrderRadio, kViewpointList, kViewpointsOnTopCheck};

// The four column groups: their check box and the context's slot.
struct ColumnOption {
    int id;
    int row;
};
// onOption stores the four flags through this table but sets the bean's four switches by name, so
// a further column group needs an entry here and a line there.
constexpr std::array kColumnOptions = {ColumnOption{kUnitScoresCheck, classcontext::kRowPointUnitScores},
                                       ColumnOption{kTotalsCheck, classcontext::kRowPointTotals},
                                       ColumnOption{kRatesCheck, classcontext::kRowPointRates},
                                       ColumnOption{kMarksCheck, classcontext::kRowPointMarks}};

// An index outside the texts leaves nothing chosen: with three texts, 2 selects the last and 3 or
// -1 selects none. A missing control is passed over.
void fillCombo(QComboBox* combo, const QStringList& texts, int selected) {
    if (!combo) {
        return;
    }
    combo->clear();
    combo->addItems(texts);
    combo->setCurrentIndex(selected >= 0 && selected < texts.size() ? selected : -1);
}

}  // namespace

CClsRepPoint::CClsRepPoint(QWidget* parent)
    : ClassTallyScreen(clspoint::kTemplate,
                       {clspoint::kReportPlaceholder, clspoint::kVerticalBar, clspoint::kHorizontalBar}, parent) {}

CClsRepPoint::~CClsRepPoint() = default;

// Fails without a class context, since the definition's report source is taken from it.
bool CClsRepPoint::onInitDialog() {
    if (!ClassTallyScreen::onInitDialog() || !context()) {
        return false;
    }
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        m_manager = &frame->GuideRepEvaluationMgr();
    }
    // InitScreen takes the definition's data and rows without testing it, so it has to exist by
    // then.
    m_definition = std::make_unique<classdefinitions::CReportClsPoint>(FreshBook(), ReportSourceOf(*context()),
                                                                       report(), m_manager);
    // ShowReport builds page 0 and does not add it, so the page is inserted here once.
    m_definition->book()->InsertPage(0);
    const int buttons[] = {kPreviewButton, kWorkbookButton, clspoint::kCsvButton};
    // The loop runs over m_buttons, so the id array needs at least as many entries, in the order
    // of the buttons.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i].SubclassDlgItem(buttons[i], this);
    }
    SetOutputs({kPreviewButton, kWorkbookButton, clspoint::kCsvButton});
    return true;
}

// Asked for at each use rather than kept, because the absentCountsAsZero setting decides which
// cache the frame hands out. Null without a main frame or a class context.
CDbClassAchievement* CClsRepPoint::cache() const {
    app::CMainFrame* frame = app::GetMainFrame();
    const classcontext::CClassContext* ctx = context();
    if (!frame || !ctx) {
        return nullptr;
    }
    return &frame->GetAchievementCache(ctx->applicationState().absentCountsAsZero);
}

void CClsRepPoint::InitScreen() {
    ApplyControlFont(
        {2097, 2098, 2099, 2100, 2101, 2102, 2103, 2104, 2105, 2108, 2109, 2110, 2111, 2112, 2113, 2114, 2115, 2116});
    ShowWorkbookButton(kWorkbookButton);
    classcontext::CClassContext* ctx = context();
    CDbClassAchievement* achievement = cache();
    // Leaves m_bean empty, and Build, ShowReport and onOption then return without doing anything.
    if (!ctx || !achievement) {
        return;
    }
    m_bean = std::make_unique<CClsRepPointBean>(*ctx);
    // The remembered period goes in before Init, so that the bean starts from it.
    m_bean->header().periodMode = ctx->screen().values.Choice(classcontext::kRowClassReportPeriod, 0, 1);
    m_bean->Init(m_manager);
    m_bean->SetAchievementCache(achievement);
    achievement->PrepareForClassReport();
    // The bean writes its result through these pointers into the definition, so they must be set
    // before the first Build, and the definition has to stay the same object while the bean is in
    // use.
    m_bean->SetOutput(&m_definition->data(), &m_definition->rows());
    m_bean->Build(m_manager);
    ShowReport();
    // Comes after ShowReport, which enables some of the options itself by the subject and would
    // undo an earlier disabling.
    if (!HasPupils()) {
        enableOptions(false);
    }
}

// Rebuilds the rows without drawing them. On false, which also means no bean, onOption skips
// ShowReport and the page stays as it was last drawn.
bool CClsRepPoint::Build() {
    if (!m_bean) {
        return false;
    }
    return app::RunGuarded([this] { m_bean->Build(m_manager); });
}

void CClsRepPoint::OnPageDialogClosed(int dialogId) {
    app::RunGuarded([this, dialogId] {
        if (dialogId == app::kTallyRangeDialog) {
            if (CDbClassAchievement* achievement = cache()) {
                // Recalculated before the bean builds, since the bean takes its figures from the
                // cache; the other way round the table would still show the old tally range. Other
                // dialogs skip this step and just have the table rebuilt.
                achievement->Recalculate();
            }
        }
        // A class without pupils keeps its disabled options, because ShowReport would enable some
        // of them again.
        if (HasPupils() && m_bean) {
            m_bean->Build(m_manager);
            ShowReport();
        }
    });
}

// Two passes are needed because some option ids lie outside the run from kFirstOptionId to
// kLastOptionId; an option added outside it belongs in kOtherOptionIds.
void CClsRepPoint::enableOptions(bool enable) {
    for (int id = kFirstOptionId; id <= kLastOptionId; ++id) {
        enableItem(id, enable);
    }
    for (const int id : kOtherOptionIds) {
        enableItem(id, enable);
    }
}

void CClsRepPoint::check(int id, bool on) {
    if (auto* button = itemAs<QAbstractButton>(id)) {
        button->setChecked(on);
    }
}

// A control that is not there counts as not ticked.
bool CClsRepPoint::isChecked(int id) const {
    const auto* button = itemAs<QAbstractButton>(id);
    return button && button->isChecked();
}

int CClsRepPoint::selection(int id) const {
    const auto* combo = itemAs<QComboBox>(id);
    return combo ? combo->currentIndex() : -1;
}

bool CClsRepPoint::DrawsABody() const {
    return m_bean && m_definition && APupilLineHoldsAnEntry(m_definition->rows());
}

// Draws the rows the bean last built and does not rebuild them, so a changed option shows up in
// the table only after Build.
void CClsRepPoint::ShowReport() {
    classcontext::CClassContext* ctx = context();
    if (!m_bean || !ctx) {
        return;
    }
    const int subjectIndex = m_bean->currentSubjectIndex();
    // Tested before the subject is read from the list. Without a current subject the options are
    // disabled and the page is not drawn again.
    if (subjectIndex < 0 || subjectIndex >= static_cast<int>(m_bean->subjects().size())) {
        enableOptions(false);
        OfferOutputs();
        return;
    }
    const _stRepSubject& subject = m_bean->subjects()[static_cast<size_t>(subjectIndex)];
    m_definition->BuildPage(0);
    report()->Refresh();

    const bool year = m_bean->header().periodMode == kYear;
    check(clspoint::kYearRadio, year);
    check(clspoint::kTermRadio, !year);
    setItemText(kUnitScoresCheck, QString::fromUtf16(year ? kTermScoresText : kUnitScoresText));

    QStringList names;
    for (const _stRepTerm& term : m_bean->terms()) {
        names << term.name;
    }
    // Refilled on each call, with names in the bean's order, so that a list position can go to
    // SelectTerm or SelectSubject unchanged.
    fillCombo(itemAs<QComboBox>(kTermList), names, m_bean->currentTermIndex());
    names.clear();
    for (const _stRepSubject& s : m_bean->subjects()) {
        names << s.name;
    }
    fillCombo(itemAs<QComboBox>(kSubjectList), names, subjectIndex);

    check(kAttitudeCheck, m_bean->attitudeOption);
    // The subject's flag decides whether these can be used; the tick itself follows the bean even
    // while the box is disabled.
    enableItem(kAttitudeCheck, subject.flag);
    enableItem(kColumnsGroup, subject.flag);
    check(kUnitScoresCheck, m_bean->unitScoresShown);
    check(kTotalsCheck, m_bean->totalsShown);
    check(kRatesCheck, m_bean->ratesShown);
    check(kMarksCheck, m_bean->marksShown);
    check(kPointsRadio, m_bean->scoreDisplay == kPointsDisplay);
    check(kMarksRadio, m_bean->scoreDisplay != kPointsDisplay);
    check(kAttendanceOrderRadio, m_bean->order == kAttendanceOrder);
    check(kSubjectOrderRadio, m_bean->order == kSubjectRateOrder);
    // An order other than the first two is shown as the viewpoint order, so that one of the three
    // radio buttons is always set.
    check(kViewpointOrderRadio, m_bean->order != kAttendanceOrder && m_bean->order != kSubjectRateOrder);

    names.clear();
    if (const CDbClassAchievement* achievement = cache()) {
        // The list holds the chosen subject's viewpoints alone, so viewpointChoice is a position
        // in it and not in the cache's viewpointList. With indices 4, 5 and 7, choice 2 means the
        // viewpoint at 7.
        for (const int index : achievement->GetViewpointIndices(subject.code)) {
            names << achievement->viewpointList()[static_cast<size_t>(index)].name;
        }
    }
    fillCombo(itemAs<QComboBox>(kViewpointList), names, m_bean->viewpointChoice);

    // The language option is tied to the subject's name, which must match exactly; for other
    // subjects the box is disabled but keeps its tick.
    const bool japanese = subject.name == QStringView(kJapanese);
    check(kLanguageCheck, m_bean->mergeLanguage());
    enableItem(kLanguageCheck, japanese);
    enableItem(kLanguageGroup, japanese);
    // Read from the class context, because the bean is not told of this option.
    check(kViewpointsOnTopCheck, ctx->screen().values.Flag(classcontext::kRowPointViewpointsOnTop));
    OfferOutputs();
}

// Check boxes and radio buttons act on a click and lists on a new selection. Other notices from
// these controls end here and do not reach the base class.
void CClsRepPoint::OnTallyCommand(int id, int code) {
    switch (id) {
        case kPreviewButton:
            preview();
            return;
        case kWorkbookButton:
            exportWorkbook();
            return;
        case clspoint::kCsvButton:
            exportCsv();
            return;
        case clspoint::kYearRadio:
        case clspoint::kTermRadio:
        case kAttitudeCheck:
        case kPointsRadio:
        case kMarksRadio:
        case kAttendanceOrderRadio:
        case kSubjectOrderRadio:
        case kViewpointOrderRadio:
        case kLanguageCheck:
        case kUnitScoresCheck:
        case kTotalsCheck:
        case kRatesCheck:
        case kMarksCheck:
        case kViewpointsOnTopCheck:
            if (code == platform::ui::BN_CLICKED) {
                onOption(id);
            }
            return;
        case kTermList:
        case kSubjectList:
        case kViewpointList:
            if (code == platform::ui::CBN_SELCHANGE) {
                onOption(id);
            }
            return;
        default:
            ClassTallyScreen::OnTallyCommand(id, code);
    }
}

// Changes bean and remembered value together, then rebuilds once at the end. The three helpers for
// period, order and viewpoint, and the one for the score display, keep the two copies equal.
void CClsRepPoint::onOption(int id) {
    classcontext::CClassContext* ctx = context();
    if (!m_bean || !ctx) {
        return;
    }
    classcontext::ScreenSettingValues& values = ctx->screen().values;
    const auto setPeriod = [&](int mode) {
        m_bean->header().periodMode = mode;
        values.SetNumber(classcontext::kRowClassReportPeriod, mode);
    };
    const auto setOrder = [&](int order) {
        m_bean->order = order;
        values.SetNumber(classcontext::kRowPointOrder, order);
    };
    const auto setViewpoint = [&](int choice) {
        m_bean->viewpointChoice = choice;
        values.SetNumber(classcontext::kRowPointViewpoint, choice);
    };
    const auto setScoreDisplay = [&](int display) {
        m_bean->scoreDisplay = display;
        values.SetNumber(classcontext::kRowPointScoreDisplay, display);
    };
    // The radio buttons are told apart by which one was clicked: clicking the chosen one keeps the choice.
    switch (id) {
        case clspoint::kYearRadio:
            setPeriod(kYear);
            break;
        case clspoint::kTermRadio:
            setPeriod(kOneTerm);
            break;
        case kTermList:
            m_bean->SelectTerm(selection(kTermList));
            // A chosen term makes sense for one term only, so the whole-year view is left along
            // with it.
            setPeriod(kOneTerm);
            break;
        case kSubjectList:
            m_bean->SelectSubject(selection(kSubjectList));
            // The old choice was a position in the previous subject's viewpoint list, so it goes
            // back to the first one.
            setViewpoint(0);
            break;
        case kAttitudeCheck:
            m_bean->attitudeOption = isChecked(kAttitudeCheck);
            values.SetFlag(classcontext::kRowPointAttitude, m_bean->attitudeOption);
            break;
        case kPointsRadio:
            setScoreDisplay(kPointsDisplay);
            break;
        case kMarksRadio:
            setScoreDisplay(kMarksDisplay);
            break;
        case kAttendanceOrderRadio:
            setOrder(kAttendanceOrder);
            break;
        case kSubjectOrderRadio:
            setOrder(kSubjectRateOrder);
            break;
        case kViewpointOrderRadio:
            setOrder(kViewpointRateOrder);
            break;
        case kViewpointList:
            // Picking a viewpoint also sorts by it: from attendance order, a pick of the third
            // entry sets order 2 and choice 2.
            setOrder(kViewpointRateOrder);
            setViewpoint(selection(kViewpointList));
            break;
        case kLanguageCheck:
            // Kept in the application state, not among this screen's remembered values as the
            // other options are.
            ctx->applicationState().languageAndKanji = isChecked(kLanguageCheck);
            break;
        case kViewpointsOnTopCheck:
            values.SetFlag(classcontext::kRowPointViewpointsOnTop, isChecked(kViewpointsOnTopCheck));
            break;
        default:
            // Reached by the four column check boxes. An id newly let through by OnTallyCommand
            // but given no case above would land here too and leave its own option unsaved.
            m_bean->unitScoresShown = isChecked(kUnitScoresCheck);
            m_bean->totalsShown = isChecked(kTotalsCheck);
            m_bean->ratesShown = isChecked(kRatesCheck);
            m_bean->marksShown = isChecked(kMarksCheck);
            for (const ColumnOption& option : kColumnOptions) {
                values.SetFlag(option.row, isChecked(option.id));
            }
            break;
    }
    // The page rebuilds at once after every change (its switch for that is always on).
    if (Build()) {
        ShowReport();
    }
}

// Gives an empty name without a bean or a current subject, so the file and sheet names can still
// be put together.
QString CClsRepPoint::subjectName() const {
    const int index = m_bean ? m_bean->currentSubjectIndex() : -1;
    return index >= 0 && index < static_cast<int>(m_bean->subjects().size())
               ? m_bean->subjects()[static_cast<size_t>(index)].name
               : QString();
}

// Falls back to the whole year's text when there is no bean or the term index lies outside the
// list, not just when the year is chosen.
QString CClsRepPoint::periodName() const {
    const int index = m_bean ? m_bean->currentTermIndex() : -1;
    // The year is named as such: the term list holds the terms only.
    if (!m_bean || m_bean->header().periodMode == kYear || index < 0 ||
        index >= static_cast<int>(m_bean->terms().size())) {
        return QString::fromUtf16(kYearText);
    }
    return m_bean->terms()[static_cast<size_t>(index)].name;
}

QString CClsRepPoint::DefaultFileName() const {
    const classcontext::CClassContext* ctx = context();
    if (!ctx) {
        return {};
    }
    const classcontext::_stClassSetting& setting = ctx->screen().classSetting;
    // Example: grade 2, class 1, 国語 and the year give "観点別得点集計表(2年1組・国語・年間)". The three texts go
    // in with one call, so a percent sign with a digit inside a name is not taken for a
    // placeholder.
    return QString::fromUtf16(kFileNameFormat).arg(setting.grade).arg(setting.className, subjectName(), periodName());
}

QString CClsRepPoint::SheetName() const {
    return QString::fromUtf16(kSheetNameFormat).arg(subjectName(), periodName());
}

void CClsRepPoint::preview() {
    if (!m_definition) {
        return;
    }
    // Draws the page and sets the controls once more, so that the preview starts from the bean's
    // current rows.
    ShowReport();
    report()->SetOrientation(kLandscape);
    const classcontext::CClassContext* ctx = context();
    const bool onTop = ctx && ctx->screen().values.Flag(classcontext::kRowPointViewpointsOnTop);
    // Viewpoints on top need the wide page, otherwise the sheet stands upright; without a context
    // it is upright as well.
    report()->SetOrientation(onTop ? kLandscape : kPortrait);
    ShowPreview(*m_definition);
}

void CClsRepPoint::exportWorkbook() {
    if (!m_definition) {
        return;
    }
    // Without a class context the default name is empty and the suffix alone is passed on.
    ExportWorkbook(*m_definition, DefaultFileName() + QString::fromUtf16(kClsRepPointWorkbookSuffix), SheetName());
}

void CClsRepPoint::exportCsv() {
    if (!m_definition) {
        return;
    }
    // A CSV file has no sheets, so SheetName is not needed here.
    ExportCsv(*m_definition, DefaultFileName() + QString::fromUtf16(kClsRepPointCsvSuffix));
}

}  // namespace reports::classscreens
