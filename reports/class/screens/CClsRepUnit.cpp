/*
 * Connects the option controls of a class report page to the data behind it. The bean holds the
 * chosen term, subject and options and builds the data, and the definition lays that data out as
 * the page. Changing an option updates the bean or a shared setting, then builds the data and
 * shows the page again. The definition must exist before InitScreen runs, because the bean is
 * given the definition's own data and rows to fill. The evaluation manager and the achievement
 * cache belong to the main frame and are looked up when needed.
 */
#include "reports/class/screens/CClsRepUnit.h"

#include "app/CMainFrame.h"
#include "app/FrameResources.h"
#include "app/MainMenuIds.h"
#include "app/ScreenGuard.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/Notifications.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/CClsRepUnitBean.h"
#include "reports/class/definitions/CReportClsUnit.h"
#include "reports/class/screens/UnitTotalsIds.h"
#include "reports/engine/CExReport.h"

#include <QAbstractButton>
#include <QComboBox>

namespace reports::classscreens {

using namespace unittotals;

namespace {

constexpr int kClsRepUnitPage = 0;
// Only 国語 has 「漢字」 and 「言葉」 to merge.
const QString kClsRepUnitJapanese = u"国語"_qs;

// An index outside the names, such as -1 or any index into an empty list, leaves nothing selected.
// A missing control is passed over.
void fillList(QComboBox* list, const QStringList& names, int current) {
    if (!list) {
        return;
    }
    list->clear();
    list->addItems(names);
    list->setCurrentIndex(current >= 0 && current < names.size() ? current : -1);
}

}  // namespace

CClsRepUnit::CClsRepUnit(QWidget* parent)
    : ClassTallyScreen(unittotals::kTemplate,
                       {unittotals::kReport, unittotals::kVerticalBar, unittotals::kHorizontalBar}, parent) {}

// Defined here because the header only forward-declares the bean and the definition, and
// unique_ptr needs their full types to delete them.
CClsRepUnit::~CClsRepUnit() = default;

evaluation::CGuideRepEvaluationMgr* CClsRepUnit::manager() {
    app::CMainFrame* frame = app::GetMainFrame();
    return frame ? &frame->GuideRepEvaluationMgr() : nullptr;
}

// The absence setting selects which cache the frame returns. The cache is therefore looked up on
// each call and not kept, so a changed setting takes effect at once. It is null without a frame or
// an open class.
CDbClassAchievement* CClsRepUnit::cache() const {
    app::CMainFrame* frame = app::GetMainFrame();
    classcontext::CClassContext* ctx = context();
    return frame && ctx ? &frame->GetAchievementCache(ctx->applicationState().absentCountsAsZero) : nullptr;
}

bool CClsRepUnit::onInitDialog() {
    if (!ClassTallyScreen::onInitDialog() || !context()) {
        return false;
    }
    m_definition = std::make_unique<CReportClsUnit>(FreshBook(), ReportSourceOf(*context()), report());
    // BuildPage later fills the page of this number, so the page is put into the new book first.
    m_definition->book()->InsertPage(kClsRepUnitPage);
    m_definition->SetEvaluationManager(manager());
    SetOutputs({unittotals::kPreviewButton, unittotals::kWorkbookButton, unittotals::kCsvButton});
    return true;
}

void CClsRepUnit::InitScreen() {
    ApplyControlFont({kTermGroup, unittotals::kSubjectGroup, kAttitudeGroup, kScoreDisplayGroup,
                      unittotals::kOrderGroup, unittotals::kLanguageGroup, unittotals::kOutputGroup,
                      unittotals::kAttitudeCheck, kScoreRadio, kMarkRadio, kNumberOrderRadio, kRateOrderRadio,
                      unittotals::kLanguageCheck, unittotals::kPreviewButton, unittotals::kWorkbookButton,
                      unittotals::kCsvButton});
    ShowWorkbookButton(unittotals::kWorkbookButton);
    classcontext::CClassContext* ctx = context();
    if (!ctx) {
        DisableControls();
        // No bean is made on this path. The other methods test for that before they use the
        // context.
        return;
    }
    m_bean = std::make_unique<CClsRepUnitBean>(*ctx);
    m_bean->Init(manager());
    CDbClassAchievement* achievement = cache();
    m_bean->SetAchievementCache(achievement);
    if (achievement) {
        // The cache is prepared before the first Build, which draws on it through the bean.
        achievement->PrepareForClassReport();
    }
    // The bean writes straight into the definition's data and rows. That is why ShowReport can lay
    // out the page without being handed any results.
    m_bean->SetOutput(m_definition->data(), m_definition->rows());
    // The page's running totals are always on: every change rebuilds the data.
    m_bean->Build(manager());
    ShowReport();
    // Disabling comes after ShowReport, which switches some option controls on or off by subject
    // and would otherwise enable them again. The lists and checks still show their values.
    if (!HasPupils()) {
        DisableControls();
    }
}

// Walks the ids from the first option control to the last, so an option control added to the
// template needs an id within that range. The output buttons are then settled separately by
// OfferOutputs.
void CClsRepUnit::DisableControls() {
    for (int id = kFirstOptionControl; id <= kLastOptionControl; ++id) {
        enableItem(id, false);
    }
    OfferOutputs();
}

bool CClsRepUnit::DrawsABody() const {
    return m_bean && m_definition && APupilLineHoldsAnEntry(*m_definition->rows());
}

void CClsRepUnit::setChecked(int id, bool checked) {
    if (auto* b = itemAs<QAbstractButton>(id)) {
        b->setChecked(checked);
    }
}

bool CClsRepUnit::isChecked(int id) const {
    const auto* b = itemAs<QAbstractButton>(id);
    return b && b->isChecked();
}

// Lays out what the last Build produced and copies the bean's choices into the controls. It does
// not build data itself, so callers run Build first. Without a valid subject the controls are
// disabled and the page is left as it was.
bool CClsRepUnit::ShowReport() {
    if (!m_bean || !m_definition) {
        DisableControls();
        return true;
    }
    const int subjectIndex = m_bean->currentSubjectIndex();
    if (subjectIndex < 0 || subjectIndex >= static_cast<int>(m_bean->subjects().size())) {
        DisableControls();
        return true;
    }
    m_definition->BuildPage(kClsRepUnitPage);

    QStringList terms;
    for (const _stRepTerm& term : m_bean->terms()) {
        terms << term.name;
    }
    fillList(itemAs<QComboBox>(unittotals::kTermList), terms, m_bean->currentTermIndex());
    QStringList subjects;
    for (const _stRepSubject& subject : m_bean->subjects()) {
        subjects << subject.name;
    }
    fillList(itemAs<QComboBox>(unittotals::kSubjectList), subjects, subjectIndex);

    setChecked(unittotals::kAttitudeCheck, m_bean->attitudeOption);
    // Zero selects the first radio button of a pair and any other value the second, so a stored
    // value other than 0 or 1 still checks exactly one.
    setChecked(kScoreRadio, m_bean->scoreDisplay == 0);
    setChecked(kMarkRadio, m_bean->scoreDisplay != 0);
    setChecked(kNumberOrderRadio, m_bean->order == 0);
    setChecked(kRateOrderRadio, m_bean->order != 0);
    setChecked(unittotals::kLanguageCheck, m_bean->mergeLanguage());

    const _stRepSubject& subject = m_bean->subjects()[static_cast<size_t>(subjectIndex)];
    // The subject is recognised by its name, and the merge option is disabled for the others. The
    // attitude option depends on the subject's own flag.
    const bool japanese = subject.name == kClsRepUnitJapanese;
    enableItem(unittotals::kLanguageCheck, japanese);
    enableItem(unittotals::kLanguageGroup, japanese);
    enableItem(unittotals::kAttitudeCheck, subject.flag);
    enableItem(kAttitudeGroup, subject.flag);
    OfferOutputs();
    return true;
}

// Both steps run in one guarded call, so an exception in Build skips ShowReport and a half-built
// result is not laid out.
void CClsRepUnit::Rebuild() {
    app::RunGuarded([this] {
        m_bean->Build(manager());
        ShowReport();
    });
}

void CClsRepUnit::RefreshAfter(int changedBy) {
    if (!m_bean) {
        return;
    }
    app::RunGuarded([this, changedBy] {
        // The cached totals must be worked out again before Build reads them. Other dialogs leave
        // the cache as it is and need just the rebuild.
        if (changedBy == app::kTallyRangeDialog) {
            if (CDbClassAchievement* achievement = cache()) {
                achievement->Recalculate();
            }
        }
        // Without pupils the controls stay disabled, since ShowReport would enable some of them.
        if (HasPupils()) {
            m_bean->Build(manager());
            ShowReport();
        }
    });
}

// List changes and button clicks arrive here with different codes. A case that ends in break has
// changed an option and falls to the Rebuild at the end, while a case that returns needs none.
void CClsRepUnit::OnTallyCommand(int id, int code) {
    if (!m_bean) {
        return;
    }
    classcontext::ScreenSettingValues& values = context()->screen().values;
    if (code == platform::ui::CBN_SELCHANGE) {
        const auto* list = itemAs<QComboBox>(id);
        if (!list || (id != unittotals::kTermList && id != unittotals::kSubjectList)) {
            return;
        }
        if (id == unittotals::kTermList) {
            m_bean->SelectTerm(list->currentIndex());
        } else {
            m_bean->SelectSubject(list->currentIndex());
        }
        Rebuild();
        return;
    }
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case unittotals::kAttitudeCheck:
            m_bean->attitudeOption = isChecked(unittotals::kAttitudeCheck);
            // The choice goes into the bean for the coming Build and into the screen's setting
            // values as well, so the two stay equal.
            values.SetFlag(classcontext::kRowUnitAttitude, m_bean->attitudeOption);
            break;
        case kScoreRadio:
        case kMarkRadio:
            m_bean->scoreDisplay = id == kScoreRadio ? 0 : 1;
            values.SetNumber(classcontext::kRowUnitScoreDisplay, m_bean->scoreDisplay);
            break;
        case kNumberOrderRadio:
        case kRateOrderRadio:
            m_bean->order = id == kNumberOrderRadio ? 0 : 1;
            values.SetNumber(classcontext::kRowUnitOrder, m_bean->order);
            break;
        case unittotals::kLanguageCheck:
            // The merge choice is not stored in the bean or the screen's values but in the
            // application state, from which the cache and other screens can share it.
            context()->applicationState().languageAndKanji = isChecked(unittotals::kLanguageCheck);
            break;
        case unittotals::kPreviewButton:
            // The output commands return because each of them builds the data itself.
            OnPrintPreview();
            return;
        case unittotals::kWorkbookButton:
            OnExportWorkbook();
            return;
        case unittotals::kCsvButton:
            OnExportCsv();
            return;
        default:
            return;
    }
    Rebuild();
}

// An index out of range leaves its part empty, so with no subject or term the name reads
// "単元別得点集計表(3年2組・・).xls". The last four values are filled in by one arg call, so a percent sign in
// a class or subject name is not taken for a placeholder.
QString CClsRepUnit::DefaultFileName(const QString& extension) const {
    const classcontext::_stClassSetting& setting = context()->screen().classSetting;
    const int s = m_bean->currentSubjectIndex();
    const int t = m_bean->currentTermIndex();
    const QString subject = s >= 0 && s < static_cast<int>(m_bean->subjects().size())
                                ? m_bean->subjects()[static_cast<size_t>(s)].name
                                : QString();
    const QString term = t >= 0 && t < static_cast<int>(m_bean->terms().size())
                             ? m_bean->terms()[static_cast<size_t>(t)].name
                             : QString();
    return u"単元別得点集計表(%1年%2組・%3・%4).%5"_qs.arg(setting.grade)
        .arg(setting.className, subject, term, extension);
}

void CClsRepUnit::OnPrintPreview() {
    Rebuild();
    // The orientation is set on the report before each preview is opened, so an earlier setting
    // does not carry over.
    report()->SetOrientation(kLandscape);
    ShowPreview(*m_definition);
}

void CClsRepUnit::OnExportWorkbook() {
    // The data are built again but the page is not laid out again. If Build fails, nothing is
    // exported.
    if (!app::RunGuarded([this] { m_bean->Build(manager()); })) {
        return;
    }
    const int s = m_bean->currentSubjectIndex();
    const int t = m_bean->currentTermIndex();
    // The sheet is named after subject and term, for example "算数(１学期)". The name stays empty
    // unless both are valid.
    QString sheet;
    if (s >= 0 && s < static_cast<int>(m_bean->subjects().size()) && t >= 0 &&
        t < static_cast<int>(m_bean->terms().size())) {
        sheet = u"%1(%2)"_qs.arg(m_bean->subjects()[static_cast<size_t>(s)].name,
                                 m_bean->terms()[static_cast<size_t>(t)].name);
    }
    ExportWorkbook(*m_definition, DefaultFileName(u"xls"_qs), sheet);
}

void CClsRepUnit::OnExportCsv() {
    // As with the workbook, a failed Build stops the export before a file name is formed.
    if (!app::RunGuarded([this] { m_bean->Build(manager()); })) {
        return;
    }
    ExportCsv(*m_definition, DefaultFileName(u"csv"_qs));
}

}  // namespace reports::classscreens
