/*
 * Shows the grade list and keeps it in step with its options. The bean turns the class context and
 * the achievement cache into data that the report definition owns, and the definition draws that
 * data as page 0. The definition therefore has to exist before the bean: onInitDialog makes the
 * one and InitScreen the other. A change of period, mark style or name display goes to the bean
 * and to the class context, then through Build and ShowReport. Preview, workbook and CSV are all
 * given the same definition.
 */
#include "reports/class/screens/CClsRepPointTable.h"

#include "app/CMainFrame.h"
#include "app/CScoreEvalSetBase.h"
#include "app/MainMenuIds.h"
#include "app/ScreenGuard.h"
#include "app/ScreenProtocol.h"
#include "classcontext/CClassContext.h"
#include "controls/CExButton.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/CClsRepPointTableBean.h"
#include "reports/class/definitions/CReportClsPointTable.h"
#include "reports/class/screens/GradeListIds.h"
#include "reports/engine/CExReport.h"

#include <QAbstractButton>
#include <QComboBox>

namespace reports::classscreens {

using namespace gradelist;

namespace {

constexpr int kPage = 0;
// The two values of the header's periodMode. ShowReport compares with the year only, so a value
// other than 0 is shown as a term.
constexpr int kClsRepPointTableYear = 0;
constexpr int kClsRepPointTableOneTerm = 1;
const QString kYearName = u"年間"_qs;
// Grade 3, class 2, the whole year and "xls" give 成績一覧表(3年2組・年間).xls.
const QString kOutputFormat = u"成績一覧表(%1年%2組・%3).%4"_qs;

// Every control of the option and output panel.
constexpr int kPanelControls[] = {gradelist::kPeriodGroup,
                                  gradelist::kYearRadio,
                                  gradelist::kTermRadio,
                                  gradelist::kTermList,
                                  kThreeStepsNote,
                                  kNamesGroup,
                                  kShortNamesRadio,
                                  kFullNamesRadio,
                                  kMarksGroup,
                                  kCircleDotRadio,
                                  kDoubleRadio,
                                  kLettersRadio,
                                  gradelist::kOutputGroup,
                                  gradelist::kPreviewButton,
                                  gradelist::kWorkbookButton,
                                  gradelist::kCsvButton};

}  // namespace

CClsRepPointTable::CClsRepPointTable(QWidget* parent)
    : ClassTallyScreen(gradelist::kTemplate, {kReport, gradelist::kVerticalBar, gradelist::kHorizontalBar}, parent) {}

// Defaulted here because the header only declares the bean and the definition, and unique_ptr
// needs the complete types to delete them. The bean is the later member, so it goes first, while
// the data it points to still exists.
CClsRepPointTable::~CClsRepPointTable() = default;

bool CClsRepPointTable::onInitDialog() {
    if (!ClassTallyScreen::onInitDialog() || !context()) {
        return false;
    }
    m_definition = std::make_unique<CReportClsPointTable>(FreshBook(), ReportSourceOf(*context()), report());
    // The fresh book gets its page here, before the first ShowReport builds that page.
    m_definition->book()->InsertPage(kPage);
    // Each control id is paired with the address of the member that is to hold its button.
    for (auto [id, button] :
         {std::pair{gradelist::kPreviewButton, &m_previewButton},
          std::pair{gradelist::kWorkbookButton, &m_workbookButton}, std::pair{gradelist::kCsvButton, &m_csvButton}}) {
        auto* made = new controls::CExButton(this);
        // The member is set only when the control was taken over. Otherwise the new button is
        // deleted and the member stays null.
        if (made->SubclassDlgItem(id, this)) {
            *button = made;
        } else {
            delete made;
        }
    }
    SetOutputs({gradelist::kPreviewButton, gradelist::kWorkbookButton, gradelist::kCsvButton});
    return true;
}

// False until InitScreen has made the bean; after that the definition answers from its grades.
bool CClsRepPointTable::DrawsABody() const {
    return m_bean && m_definition && m_definition->GradesAPupil();
}

// The absence setting is handed to the frame to choose the cache. The result points to an object
// behind the frame's reference, so the caller must not delete it, and it is null without a frame
// or a context.
CDbClassAchievement* CClsRepPointTable::cache() const {
    app::CMainFrame* frame = app::GetMainFrame();
    const classcontext::CClassContext* ctx = context();
    return frame && ctx ? &frame->GetAchievementCache(ctx->applicationState().absentCountsAsZero) : nullptr;
}

void CClsRepPointTable::InitScreen() {
    ApplyControlFont({gradelist::kPeriodGroup, gradelist::kYearRadio, gradelist::kTermRadio, kThreeStepsNote,
                      kMarksGroup, kCircleDotRadio, kDoubleRadio, kLettersRadio, kFullNamesRadio, kShortNamesRadio,
                      gradelist::kPreviewButton, gradelist::kWorkbookButton, gradelist::kCsvButton});
    ShowWorkbookButton(gradelist::kWorkbookButton);
    classcontext::CClassContext* ctx = context();
    CDbClassAchievement* achievement = cache();
    // Returning here leaves m_bean null and m_loaded false, which Build, ShowReport and the
    // command handler test before they work.
    if (!ctx || !achievement || !m_definition) {
        return;
    }
    m_bean = std::make_unique<CClsRepPointTableBean>(*ctx);
    const classcontext::ScreenSettingValues& values = ctx->screen().values;
    m_bean->markStyle = values.Choice(kRowMarkStyle, kMarkStyleCircleDot, kMarkStyleLetters);
    m_bean->nameDisplay = values.Choice(kRowNameDisplay, kViewpointNamesShort, kViewpointNamesFull);
    // The period the class reports share, as the class keeps it.
    m_bean->header().periodMode = values.Choice(classcontext::kRowClassReportPeriod, 0, 1);
    m_bean->LoadTerms();
    // The bean writes straight into the definition's data and grades, so this must come before
    // Build and the definition must outlive the bean.
    m_bean->SetOutput(&m_definition->data(), &m_definition->grades());
    m_bean->SetAchievementCache(achievement);
    // The roster and the viewpoints first: a class that cannot be read stops here, before the cache's loaders
    // would tell it once more.
    m_bean->LoadPupils();
    m_bean->LoadSubjectViewpoints();
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        evaluation::LoadEvaluationMarks(frame->GuideRepEvaluationMgr());
    }
    achievement->PrepareForClassReport();
    // Reached only when the loaders above have returned. An exception from one of them leaves the
    // flag false, and onMessage then does not speak of a missing roster.
    m_loaded = true;
    Build();
    ShowReport();
    // Done after ShowReport, which sets the same controls and offers the outputs, so that the
    // panel ends up disabled for an empty class.
    if (m_definition->data().pupils.empty()) {
        for (const int id : kPanelControls) {
            enableItem(id, false);
        }
    }
}

// Answers the shown message with 1 and leaves other messages to the base. m_loaded also means that
// m_definition exists, because InitScreen tests the definition before it sets the flag.
long CClsRepPointTable::onMessage(int message, const std::any& payload) {
    if (message == app::WM_SCREEN_SHOWN) {
        // The grade list tells of a missing roster in every mode; a screen that could not read the class is
        // leaving with the session.
        if (m_loaded && m_definition->data().pupils.empty()) {
            platform::ui::messageBox(this, QString::fromUtf16(app::kNoRosterMessage),
                                     QString::fromUtf16(app::kNoRosterCaption));
        }
        return 1;
    }
    return ClassTallyScreen::onMessage(message, payload);
}

// Fills the definition's data only; the page changes when ShowReport follows.
void CClsRepPointTable::Build() {
    if (m_bean) {
        m_bean->Build();
    }
}

void CClsRepPointTable::setChecked(int id, bool checked) {
    if (auto* button = itemAs<QAbstractButton>(id)) {
        button->setChecked(checked);
    }
}

// Draws from the data of the last Build, then copies the bean's options to the controls. Nothing
// is read back from the controls here.
void CClsRepPointTable::ShowReport() {
    if (!m_definition || !m_bean) {
        return;
    }
    m_definition->BuildPage(kPage);
    report()->Refresh();

    const int period = m_bean->header().periodMode;
    setChecked(gradelist::kYearRadio, period == kClsRepPointTableYear);
    setChecked(gradelist::kTermRadio, period != kClsRepPointTableYear);
    if (auto* terms = itemAs<QComboBox>(gradelist::kTermList)) {
        // Clearing and refilling moves the current index. With signals blocked this is not taken
        // for the user's choice of a term, which would start another rebuild.
        const QSignalBlocker quiet(terms);
        terms->clear();
        for (const _stRepTerm& term : m_bean->terms()) {
            terms->addItem(term.name);
        }
        terms->setCurrentIndex(m_bean->currentTermIndex());
    }
    const int style = m_bean->markStyle;
    setChecked(kCircleDotRadio, style == kMarkStyleCircleDot);
    setChecked(kDoubleRadio, style == kMarkStyleDouble);
    // Letters are the fallback for other values, so exactly one of the three styles is ticked.
    setChecked(kLettersRadio, style != kMarkStyleCircleDot && style != kMarkStyleDouble);
    setChecked(kFullNamesRadio, m_bean->nameDisplay == kViewpointNamesFull);
    setChecked(kShortNamesRadio, m_bean->nameDisplay != kViewpointNamesFull);
    OfferOutputs();
}

// A missing cache or a failed recalculation ends the refresh early and the list stays as it was.
// Other dialogs skip the recalculation and go straight to the rebuild.
void CClsRepPointTable::Refresh(int changedBy) {
    if (changedBy == app::kTallyRangeDialog) {
        CDbClassAchievement* achievement = cache();
        if (!achievement || !app::RunGuarded([achievement] { achievement->Recalculate(); })) {
            return;
        }
    }
    if (HasPupils()) {
        Build();
        ShowReport();
    }
}

// An index outside the terms falls back to the year's name: with three terms, 1 gives the second
// term's name, while -1 or 3 gives 年間.
QString CClsRepPointTable::periodName() const {
    if (!m_bean || m_bean->header().periodMode == kClsRepPointTableYear) {
        return kYearName;
    }
    const int index = m_bean->currentTermIndex();
    const std::vector<_stRepTerm>& terms = m_bean->terms();
    return index >= 0 && index < static_cast<int>(terms.size()) ? terms[static_cast<size_t>(index)].name : kYearName;
}

QString CClsRepPointTable::OutputName(const QString& extension) const {
    const classcontext::CClassContext* ctx = context();
    const classcontext::_stClassSetting setting = ctx ? ctx->screen().classSetting : classcontext::_stClassSetting{};
    // The grade fills %1 first; the other three are replaced in one pass, so a percent sign within
    // a class name is not taken for a placeholder.
    return kOutputFormat.arg(setting.grade).arg(setting.className, periodName(), extension);
}

// The caller must have checked the bean and the context, and must call optionChanged afterwards,
// as nothing is rebuilt here.
void CClsRepPointTable::setPeriodMode(int mode) {
    m_bean->header().periodMode = mode;
    context()->screen().values.SetNumber(classcontext::kRowClassReportPeriod, mode);
}

void CClsRepPointTable::optionChanged() {
    // The page rebuilds after every change: its running update is always on.
    Build();
    ShowReport();
}

void CClsRepPointTable::OnTallyCommand(int id, int code) {
    // A command can be handled here only once InitScreen has made the bean; until then it goes to
    // the base.
    if (!m_bean || !m_definition || !context()) {
        ClassTallyScreen::OnTallyCommand(id, code);
        return;
    }
    classcontext::ScreenSettingValues& values = context()->screen().values;
    const auto markStyle = [&](int style) {
        m_bean->markStyle = style;
        values.SetNumber(kRowMarkStyle, style);
        optionChanged();
    };
    const auto nameDisplay = [&](int display) {
        m_bean->nameDisplay = display;
        values.SetNumber(kRowNameDisplay, display);
        optionChanged();
    };
    switch (id) {
        case gradelist::kYearRadio:
            setPeriodMode(kClsRepPointTableYear);
            optionChanged();
            return;
        case gradelist::kTermRadio:
            setPeriodMode(kClsRepPointTableOneTerm);
            optionChanged();
            return;
        case gradelist::kTermList:
            if (code == platform::ui::CBN_SELCHANGE) {
                if (const auto* terms = itemAs<QComboBox>(gradelist::kTermList)) {
                    // The index is handed over before optionChanged, because ShowReport empties
                    // the list and selects again from the bean.
                    m_bean->SelectTerm(terms->currentIndex());
                }
                // Picking a term also leaves the year: with the year shown, choosing the second
                // entry selects index 1, sets the mode to 1 and moves the radio button to the
                // term.
                setPeriodMode(kClsRepPointTableOneTerm);
                optionChanged();
            }
            return;
        case kCircleDotRadio:
            markStyle(kMarkStyleCircleDot);
            return;
        case kDoubleRadio:
            markStyle(kMarkStyleDouble);
            return;
        case kLettersRadio:
            markStyle(kMarkStyleLetters);
            return;
        case kFullNamesRadio:
            nameDisplay(kViewpointNamesFull);
            return;
        case kShortNamesRadio:
            nameDisplay(kViewpointNamesShort);
            return;
        case gradelist::kPreviewButton:
            // The page is drawn again from the present data without a new Build, and the
            // orientation is set before the preview opens.
            ShowReport();
            report()->SetOrientation(kLandscape);
            ShowPreview(*m_definition);
            return;
        case gradelist::kWorkbookButton:
            ExportWorkbook(*m_definition, OutputName(u"xls"_qs), periodName());
            return;
        case gradelist::kCsvButton:
            ExportCsv(*m_definition, OutputName(u"csv"_qs));
            return;
        default:
            ClassTallyScreen::OnTallyCommand(id, code);
    }
}

}  // namespace reports::classscreens
