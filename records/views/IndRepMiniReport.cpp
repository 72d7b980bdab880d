/*
 * Shows one pupil's card for one term and readies the same cards for the pages of a printed range.
 * The controls change m_options and the class's stored settings; loadPupil then fills the pupil's
 * data objects, and RedrawPupil points the current card at them and shows it. Class values are
 * passed on from the first shown pupil loaded, through m_firstUnit for each term position and
 * m_firstPoint, so these pointers must be cleared whenever loaded data are dropped. InitScreen has
 * to build both cards before readMaterial can choose one, and nothing is drawn until it has.
 */
#include "records/views/IndRepMiniReport.h"

#include "app/CMainFrame.h"
#include "app/RestrictedControls.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "common/MessageCaptions.h"
#include "common/PathNames.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "records/views/CIndRepMiniRepSubject.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/MiniReportIds.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/ReportFileDialogs.h"
#include "store/CExceptionAppDb.h"
#include "subjectdata/choice/IndRepChoiceControls.h"

#include <QComboBox>
#include <QLineEdit>

namespace records::views {

using namespace minireport;

namespace {

constexpr bool kMiniInputUnitsOnly = true;
constexpr bool kMiniKeepSubjects = true;

// The material combo's items and the kinds they stand for.
constexpr std::array<const char16_t*, 4> kMaterialItems = {u"所見文２例", u"所見文１例", u"レーダーチャート(所見有)",
                                                           u"レーダーチャート(所見無)"};
// Matched to kMaterialItems by position: the combo's index picks the kind, so both arrays must
// change together, as must the count given to ComboIndex in readMaterial.
constexpr std::array<int, 4> kMaterialKinds = {kMiniTwoExamples, kMiniOneExample, kMiniRadarWithOpinion,
                                               kMiniRadarWithoutOpinion};
// The marker combo's items and the markers they stand for.
constexpr std::array<const char16_t*, 3> kMarkerItems = {u"学級平均を表示する", u"期待得点を表示する", u"表示しない"};
// Matched to kMarkerItems by position in the same way, with a count of 3 in readMaterial.
constexpr std::array<int, 3> kMarkerValues = {kMiniClassAverage, kMiniExpectedScore, kMiniNoMarker};

void ShowMiniProgress(int percent, const QString& text) {
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->ShowProgress(percent, text);
    }
}

// Keeps an index from 0 to count - 1 and turns any other into 0. With a count of 4, 3 stays 3,
// while 4 and the -1 Qt reports for a combo without a selection both become 0.
int ComboIndex(int stored, int count) {
    return stored >= 0 && stored < count ? stored : 0;
}

bool HasForbiddenCharacter(const QString& text) {
    for (const QChar c : text) {
        if (QStringView(common::kForbiddenFileNameCharacters).contains(c)) {
            return true;
        }
    }
    return false;
}

}  // namespace

IndRepMiniReport::IndRepMiniReport(classcontext::CClassContext& context, QWidget* parent)
    : CViewIndBase(minireport::kTemplate, context, classcontext::kMiniReportSelection, parent),
      m_opinions(context),
      m_utility(context) {
    m_tenSubjects = false;
    setViewpointFlags(classcontext::kRowMiniReportViewpoints, classcontext::kRowMiniReportAttitude);
    setPreviewFit(kWholePagePreview);
}

IndRepMiniReport::~IndRepMiniReport() {
    // The definition and m_current are plain pointers to one of the cards, so both are cleared
    // first. The cards are then freed while the books and pupil data they were given still exist.
    setDefinition(nullptr);
    m_current = nullptr;
    m_unitCard.reset();
    m_radarCard.reset();
}

bool IndRepMiniReport::onInitDialog() {
    if (!CViewIndBase::onInitDialog()) {
        return false;
    }
    m_sentenceButton.SubclassDlgItem(minireport::kSentenceButton, this);
    m_switchButton.SubclassDlgItem(minireport::kSwitchButton, this);
    return true;
}

// The result lies between 0 and kPositions - 1, so callers may index m_firstUnit with it
// unchecked. With two terms selected and a stored position of 2, it writes 0 back and returns 0.
// An empty term list also gives 0, for which periodOf returns period 0.
int IndRepMiniReport::termPosition() {
    classcontext::ClassScreenSettings& screen = context().screen();
    const int t = screen.currentTermPosition();
    // A term the class no longer has falls back to its first.
    if (t < 0 || t >= static_cast<int>(screen.termSelection.size()) || t >= kPositions) {
        screen.setCurrentTermPosition(0);
        return 0;
    }
    return t;
}

int IndRepMiniReport::periodOf(int position) const {
    const std::vector<classcontext::_stTermInfo>& terms = context().screen().termSelection;
    return position >= 0 && position < static_cast<int>(terms.size()) ? terms[static_cast<size_t>(position)].termCode
                                                                      : 0;
}

// Creates the data object on first request and returns the same one afterwards. Entries are not
// erased while the screen lives, so the plain pointers to them in the cards and in m_firstUnit
// stay valid. The position is clamped: 5 would share the slot of position 2.
CDbPersonalUnitReport& IndRepMiniReport::unitDataOf(int pupilId, int position) {
    const int t = std::clamp(position, 0, kPositions - 1);
    std::unique_ptr<CDbPersonalUnitReport>& slot = m_unitData[{pupilId, t}];
    if (!slot) {
        slot = std::make_unique<CDbPersonalUnitReport>(&context());
        // The card shows 国語's opinions with 言語 or with 漢字 and 言葉, as the class chooses: both are loaded.
        slot->languageVariant = true;
    }
    return *slot;
}

// Keyed by pupil alone, so one object serves every term, unlike the unit data.
CDbPersonalPointReport& IndRepMiniReport::pointDataOf(int pupilId) {
    std::unique_ptr<CDbPersonalPointReport>& slot = m_pointData[pupilId];
    if (!slot) {
        slot = std::make_unique<CDbPersonalPointReport>(&context());
    }
    return *slot;
}

void IndRepMiniReport::setExportTitle(const QString& title) {
    const classcontext::ClassHeader& header = context().screen().header;
    setExportTitles(title + u"(%1年%2組)"_qs.arg(header.grade).arg(header.className));
}

// The results are loaded first because the opinions are loaded from them.
void IndRepMiniReport::loadClassData() {
    m_results.Load(&context());
    m_opinions.Load(&m_results);
    m_expected = LoadExpectedScoreRates(context());
}

void IndRepMiniReport::InitScreen() {
    ApplyBaseFonts();
    ApplyControlFont({minireport::kTitleGroup, minireport::kMaterialGroup, minireport::kTermGroup,
                      minireport::kMarkerGroup, minireport::kSentenceGroup, minireport::kLanguageGroup,
                      minireport::kAttitudeGroup, minireport::kSwitchButton, minireport::kSentenceButton,
                      kMergeLanguageCheck, kAttitudeCheck});
    ApplyControlFont(
        {minireport::kTitleEdit, minireport::kMaterialCombo, minireport::kTermCombo, minireport::kMarkerCombo}, 0);
    constexpr std::array kRestricted = {minireport::kSentenceButton};
    app::DisableRestrictedControls(kRestricted, common::GetConfig(), *this, !context().subjectButtons().empty());

    const int pupils = InitPupilView(true);
    // Only -1 stops here. The report control is still created, but no card is, so m_current stays
    // null and RedrawPupil returns before drawing.
    if (pupils == -1) {
        CreateReportControl(minireport::kCardReport, minireport::kCardVerticalBar, minireport::kCardHorizontalBar);
        return;
    }
    // The term-end sentence editor opens over the screen once it is built.
    if (!app::IsScreenAvailable(minireport::kSentenceEditor)) {
        enableItem(minireport::kSentenceButton, false);
    }

    classcontext::ScreenSettingValues& values = context().screen().values;
    // An empty stored title leaves the edit blank, while the card and the export name take the
    // default title further down.
    const QString stored =
        platform::text::cutCharacters(context().applicationState().miniReportTitle, kMiniTitleLength);
    if (auto* edit = itemAs<QLineEdit>(minireport::kTitleEdit)) {
        platform::ui::limitCharacters(*edit, kMiniTitleLength);
        edit->setText(stored);
    }
    setChecked(kMergeLanguageCheck, context().applicationState().languageAndKanji);
    if (auto* combo = itemAs<QComboBox>(minireport::kTermCombo)) {
        subjectdata::FillTermCombo(m_utility, *combo);
    }
    setChecked(kAttitudeCheck, values.Flag(classcontext::kRowMiniReportAttitude));
    if (auto* combo = itemAs<QComboBox>(minireport::kMaterialCombo)) {
        for (const char16_t* item : kMaterialItems) {
            combo->addItem(QString::fromUtf16(item));
        }
        // The items are added first because the upper bound comes from the combo's count: four
        // items allow 0 to 3.
        combo->setCurrentIndex(values.Choice(classcontext::kRowMiniReportMaterial, 0, combo->count() - 1));
    }
    if (auto* combo = itemAs<QComboBox>(minireport::kMarkerCombo)) {
        for (const char16_t* item : kMarkerItems) {
            combo->addItem(QString::fromUtf16(item));
        }
        combo->setCurrentIndex(values.Choice(classcontext::kRowMiniReportMarker, 0, combo->count() - 1));
    }

    loadClassData();

    // Both cards are handed report(), so the control is created before them.
    CreateReportControl(minireport::kCardReport, minireport::kCardVerticalBar, minireport::kCardHorizontalBar);
    const reports::ReportSource source = reports::ReportSourceOf(context());
    const int t = termPosition();
    // Both cards are built whichever material is stored, so a later change of material only moves
    // m_current from one to the other.
    m_radarCard = std::make_unique<CReportIndRepMiniReportRadar>(m_radarBook, source, report(), *this,
                                                                 &pointDataOf(shownPupil()));
    m_unitCard =
        std::make_unique<CReportIndRepMiniReport>(m_unitBook, source, report(), *this, &unitDataOf(shownPupil(), t));

    // Starts from default options; the material and marker are filled in by readMaterial below and
    // the attitude choice by AttitudeShownChanged.
    m_options = MiniReportOptions{};
    m_options.pupil = shownPupil();
    m_options.subjectMask = ReadSubjectChecks();
    m_options.termIndex = t;
    m_options.title = stored.isEmpty() ? QString::fromUtf16(kMiniReportTitle) : stored;
    m_options.languageCombined = context().applicationState().languageAndKanji;
    for (int i = 0; i < kMiniReportViewpoints; ++i) {
        m_options.viewpoints[static_cast<size_t>(i)] = values.Flag(classcontext::kRowMiniReportViewpoints + i);
    }
    setExportTitle(m_options.title);
    // Must come before ReloadShownPupil, whose redraw needs the current card set here.
    readMaterial();
    AttitudeShownChanged(isChecked(kAttitudeCheck));
    ReloadShownPupil(true);
}

// Turns the two combo positions into the options' kind and marker and makes the fitting card
// current. A missing combo counts as position 0.
void IndRepMiniReport::readMaterial() {
    const auto* material = itemAs<QComboBox>(minireport::kMaterialCombo);
    const auto* marker = itemAs<QComboBox>(minireport::kMarkerCombo);
    m_options.material = kMaterialKinds[static_cast<size_t>(ComboIndex(material ? material->currentIndex() : 0, 4))];
    m_options.marker = kMarkerValues[static_cast<size_t>(ComboIndex(marker ? marker->currentIndex() : 0, 3))];
    // The numeric order of the kinds matters: those up to kMiniTwoExamples use the unit card,
    // larger ones the radar card.
    CReportMiniReportBase* card = m_options.material <= kMiniTwoExamples
                                      ? static_cast<CReportMiniReportBase*>(m_unitCard.get())
                                      : static_cast<CReportMiniReportBase*>(m_radarCard.get());
    // The orientation is set only when the card changes. The first call from InitScreen counts as
    // a change, since m_current is still null.
    if (card != m_current) {
        m_current = card;
        // The report shows the new card's book, in the card's orientation.
        if (m_current == m_unitCard.get()) {
            m_unitCard->SetPortrait();
        } else {
            m_radarCard->SetLandscape();
        }
    }
    setDefinition(m_current);
}

// Null until readMaterial has chosen a card.
reports::CReportBook* IndRepMiniReport::GetReport() const {
    return m_current ? m_current->book() : nullptr;
}

void IndRepMiniReport::ReadSelectedPupil() {
    CViewIndBase::ReadSelectedPupil();
    m_options.pupil = shownPupil();
}

void IndRepMiniReport::dropLoadedPupils() {
    // The first-loaded pupils go with their flags: a pupil loaded afresh by a range would otherwise stay the class
    // values' source while his own reload empties them, and nothing would copy them back.
    m_firstUnit.fill(nullptr);
    m_firstPoint = nullptr;
    // The objects are kept and only their loaded state is cleared, because the cards may still
    // point at them.
    for (auto& [key, data] : m_unitData) {
        if (data) {
            data->ClearLoaded();
        }
    }
    for (auto& [number, data] : m_pointData) {
        if (data) {
            data->ClearFlags();
        }
    }
}

// Class data come first, since loadPupil works on top of them; false then makes every pupil load
// afresh.
void IndRepMiniReport::ReloadData() {
    loadClassData();
    ReloadShownPupil(false);
}

// Loads the term's units, then the pupil's unit data, then his subject points and viewpoint data,
// each able to draw on the first pupil's object. A loader that returns 0 ends in an exception,
// thrown before the first-pupil pointers or the cards' sources change. `range` selects the loaders
// for pages of a printed range.
void IndRepMiniReport::loadPupil(int pupilId, bool range) {
    const int t = termPosition();
    const int period = periodOf(t);
    CDbPersonalUnitReport& unit = unitDataOf(pupilId, t);
    // The first-pupil pointer is null on the first load for a term position. If pupil 7 is the
    // first one shown at position 1, he loads with null and becomes m_firstUnit[1]; a pupil 8
    // shown next is given 7's object.
    unit.LoadUnits(period, m_firstUnit[static_cast<size_t>(t)], kMiniInputUnitsOnly);
    const int unitLoaded = range ? unit.LoadRangePupil(m_firstUnit[static_cast<size_t>(t)], period, pupilId)
                                 : unit.LoadShownPupil(m_firstUnit[static_cast<size_t>(t)], period, pupilId);
    CDbPersonalPointReport& points = pointDataOf(pupilId);
    // The subject points are not tried when the unit load has already failed.
    if (unitLoaded == 0 || points.LoadSubjectPoints(kMiniKeepSubjects) == 0) {
        throw store::CExceptionAppDb{};
    }
    const int pointsLoaded =
        range ? points.LoadPupilReportShared(m_firstPoint, pupilId) : points.LoadPupilReport(pupilId, m_firstPoint);
    if (pointsLoaded == 0) {
        throw store::CExceptionAppDb{};
    }
    // Range pupils share the shown pupil's class values; only the shown pupil's load carries them for the others.
    if (!range) {
        // Set only while empty, so the first shown pupil remains the source until dropLoadedPupils
        // clears the pointer.
        if (!m_firstUnit[static_cast<size_t>(t)]) {
            m_firstUnit[static_cast<size_t>(t)] = &unit;
        }
        if (!m_firstPoint) {
            m_firstPoint = &points;
        }
    }
    for (CReportMiniReportBase* card : {static_cast<CReportMiniReportBase*>(m_unitCard.get()),
                                        static_cast<CReportMiniReportBase*>(m_radarCard.get())}) {
        if (card) {
            card->SetUnitSource(&unit);
            card->SetViewpointSource(&points);
        }
    }
}

// `keep` decides only whether earlier loads are dropped; loadPupil runs either way and must come
// before the redraw. The percentages are fixed steps, not a measure of the work done.
void IndRepMiniReport::ReloadShownPupil(bool keep) {
    const platform::ui::WaitCursor wait;
    if (!keep) {
        dropLoadedPupils();
    }
    const QString text = QString::fromUtf16(kBuildingReportText);
    ShowMiniProgress(30, text);
    loadPupil(shownPupil(), false);
    ShowMiniProgress(50, text);
    RedrawPupil();
    ShowMiniProgress(100, QString());
}

void IndRepMiniReport::RedrawPupil() {
    // Both values are read again on each redraw, from the subject boxes and the application state,
    // so a change made only in m_options would be overwritten here.
    m_options.subjectMask = ReadSubjectChecks();
    m_options.languageCombined = context().applicationState().languageAndKanji;
    if (!m_current) {
        return;
    }
    // The shown pupil's data, whichever pupil a range output loaded last.
    m_current->SetUnitSource(&unitDataOf(shownPupil(), termPosition()));
    m_current->SetViewpointSource(&pointDataOf(shownPupil()));
    m_current->SetSources(&m_expected, &m_options, &m_opinions);
    m_current->ShowPupil(shownPupil());
}

void IndRepMiniReport::OnPupilChanged() {
    context().screen().values.SetNumber(classcontext::kRowCurrentPupil, shownPupil());
    m_options.pupil = shownPupil();
    ReloadShownPupil(true);
}

// Afterwards both cards point at this page's pupil, while m_options.pupil still names the shown
// one; RedrawPupil points the current card back.
void IndRepMiniReport::PreparePupilPage(int page) {
    loadPupil(pupilOfPage(page), true);
    if (m_current) {
        m_current->SetSources(&m_expected, &m_options, &m_opinions);
    }
}

// Keeps the options, the stored class setting and both cards in step. The cards are checked
// because they do not exist until InitScreen has built them.
void IndRepMiniReport::AttitudeShownChanged(bool shown) {
    m_options.attitudeShown = shown;
    context().screen().values.SetFlag(classcontext::kRowMiniReportAttitude, shown);
    for (CReportMiniReportBase* card : {static_cast<CReportMiniReportBase*>(m_unitCard.get()),
                                        static_cast<CReportMiniReportBase*>(m_radarCard.get())}) {
        if (card) {
            card->SetAttitudeShown(shown);
        }
    }
}

void IndRepMiniReport::onMaterialChanged() {
    const auto* combo = itemAs<QComboBox>(minireport::kMaterialCombo);
    if (!combo) {
        return;
    }
    // What is stored is the combo's position, not the kind, so reordering kMaterialItems would
    // change the meaning of saved settings.
    context().screen().values.SetNumber(classcontext::kRowMiniReportMaterial, combo->currentIndex());
    CReportMiniReportBase* before = m_current;
    readMaterial();
    AttitudeShownChanged(isChecked(kAttitudeCheck));
    // With the same card still current a redraw is enough; a newly current card goes through a
    // load that keeps what is already there.
    if (m_current == before) {
        RedrawPupil();
    } else {
        ReloadShownPupil(true);
    }
}

void IndRepMiniReport::onTermChanged() {
    const auto* combo = itemAs<QComboBox>(minireport::kTermCombo);
    // A combo that is missing or has no selection counts as the first term.
    const int index = combo ? std::max(0, combo->currentIndex()) : 0;
    context().screen().setCurrentTermPosition(index);
    context().screen().values.SetNumber(classcontext::kRowCurrentUnitIndex, 0);
    // Read back through termPosition rather than taken from index, as an index beyond the selected
    // terms falls back to 0.
    m_options.termIndex = termPosition();
    ReloadShownPupil(true);
}

void IndRepMiniReport::onMarkerChanged() {
    const auto* combo = itemAs<QComboBox>(minireport::kMarkerCombo);
    if (!combo) {
        return;
    }
    context().screen().values.SetNumber(classcontext::kRowMiniReportMarker, combo->currentIndex());
    // The material combo is read again too, but it has not changed, so the current card stays and
    // a redraw is enough.
    readMaterial();
    RedrawPupil();
}

// Takes the edited title into the stored state, the options and the export name. A refused title
// changes none of them: the edit gets the stored text back.
void IndRepMiniReport::onTitleEdited() {
    auto* edit = itemAs<QLineEdit>(minireport::kTitleEdit);
    if (!edit) {
        return;
    }
    const QString text = platform::text::cutCharacters(edit->text(), kMiniTitleLength);
    QString& stored = context().applicationState().miniReportTitle;
    // The title names the exported files: a character no file name can hold is refused.
    if (HasForbiddenCharacter(text)) {
        platform::ui::messageBox(this, QString::fromUtf16(reports::kForbiddenNameMessage),
                                 QString::fromUtf16(common::kErrorCaption));
        edit->setText(platform::text::cutCharacters(stored, kMiniTitleLength));
        return;
    }
    // Compared with the cut form of the stored title, so leaving the edit untouched does not
    // replace a longer stored title with its shortened form.
    if (text != platform::text::cutCharacters(stored, kMiniTitleLength)) {
        stored = text;
    }
    // An emptied title is stored as empty, while the card and the export name use the default.
    m_options.title = text.isEmpty() ? QString::fromUtf16(kMiniReportTitle) : text;
    setExportTitle(m_options.title);
    RedrawPupil();
}

void IndRepMiniReport::editSentences() {
    std::unique_ptr<platform::ui::Dialog> editor = app::MakeScreen(minireport::kSentenceEditor, *this);
    if (!editor) {
        return;
    }
    editor->doModal();
    ReadSelectedPupil();
    // The editor's period list chooses the class's term: the cards show the term the teacher wrote for last.
    if (auto* combo = itemAs<QComboBox>(minireport::kTermCombo)) {
        combo->setCurrentIndex(termPosition());
    }
    // Only the opinions are read again here; m_results is used as already loaded.
    m_opinions.Load(&m_results);
    dropLoadedPupils();
    // Stores the combo's index as the class's term, which is why the combo is moved first:
    // otherwise the old term would be written over the one chosen in the editor. Its reload keeps
    // loaded data, so the drop has to be made before it.
    onTermChanged();
}

void IndRepMiniReport::switchSubjects() {
    classcontext::ScreenSettingValues& values = context().screen().values;
    // The options are brought up to date from the controls and stored flags first, because the
    // dialog is given m_options itself. What it holds afterwards is applied whatever doModal
    // returns.
    m_options.languageCombined = isChecked(kMergeLanguageCheck);
    m_options.attitudeShown = isChecked(kAttitudeCheck);
    m_options.subjectMask = ReadSubjectChecks();
    for (int i = 0; i < kMiniReportViewpoints; ++i) {
        m_options.viewpoints[static_cast<size_t>(i)] = values.Flag(classcontext::kRowMiniReportViewpoints + i);
    }
    CIndRepMiniRepSubject dialog(m_options, context(), this);
    dialog.doModal();
    // What the switch chose goes back to the boxes and the class.
    setChecked(kMergeLanguageCheck, m_options.languageCombined);
    context().applicationState().languageAndKanji = m_options.languageCombined;
    setChecked(kAttitudeCheck, m_options.attitudeShown);
    AttitudeShownChanged(m_options.attitudeShown);
    for (int i = 0; i < kFirstFiveSubjects; ++i) {
        // Bit i of the mask stands for the box kSubjectCheckIds[i]: a mask of 5 has bits 0 and 2
        // set and ticks 国語 and 算数 alone of the five.
        values.SetSubjectSelected(classcontext::kMiniReportSelection, i, (m_options.subjectMask & (1 << i)) != 0);
        setChecked(kSubjectCheckIds[static_cast<size_t>(i)], (m_options.subjectMask & (1 << i)) != 0);
    }
    for (int i = 0; i < kMiniReportViewpoints; ++i) {
        values.SetFlag(classcontext::kRowMiniReportViewpoints + i, m_options.viewpoints[static_cast<size_t>(i)]);
    }
    // Used for its reload and redraw; the term itself stays as the combo has it.
    onTermChanged();
}

void IndRepMiniReport::OnScreenCommand(int id, int code) {
    if (code == platform::ui::CBN_SELCHANGE) {
        switch (id) {
            case minireport::kMaterialCombo:
                onMaterialChanged();
                return;
            case minireport::kTermCombo:
                onTermChanged();
                return;
            case minireport::kMarkerCombo:
                onMarkerChanged();
                return;
            default:
                return;
        }
    }
    // The title is taken when the edit loses focus, not at each keystroke, so the check for
    // forbidden characters sees the finished text.
    if (id == minireport::kTitleEdit && code == platform::ui::EN_KILLFOCUS) {
        onTitleEdited();
        return;
    }
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    if (id == minireport::kSentenceButton) {
        editSentences();
    } else if (id == minireport::kSwitchButton) {
        switchSubjects();
    }
}

void IndRepMiniReport::DrawReportGraph(const reports::ReportGraphDrawRequest& request) {
    if (m_current) {
        m_current->DrawGraph(request);
    }
}

bool IndRepMiniReport::SheetShowsASubject() const {
    // False as long as no card is current.
    return m_current && m_current->ShowsASubject();
}

}  // namespace records::views
