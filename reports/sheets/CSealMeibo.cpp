/*
 * Runs the screen on which the user chooses how name seals look, sees them and prints them. The
 * settings rows of the class context are the shared state: the controls are filled from them, a
 * change is written back to them, and the report definition then rebuilds the book from them.
 * Initialisation creates the view and, when the class has active pupils, the definition; a null
 * definition therefore means a screen with nothing to build. Printing replaces the one-page screen
 * build with a build by sheets, and closing the preview brings the screen build back.
 */
#include "reports/sheets/CSealMeibo.h"

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/CScoreEvalSetBase.h"
#include "app/ControlFonts.h"
#include "app/ScreenColours.h"
#include "app/ScreenProtocol.h"
#include "app/WarnNoRoster.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassScreenSettings.h"
#include "classdata/CDbNameList.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/FontFaces.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "reports/sheets/CReportMeiboSeal.h"
#include "reports/sheets/SealMeiboIds.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>

#include <array>
#include <span>

namespace reports {

using namespace sealscreen;

namespace {

constexpr app::ControlFont kControlFonts[] = {
    {kKindGroup, kLabelFontSlot},    {kNameGroup, kLabelFontSlot},    {kGradeClassGroup, kLabelFontSlot},
    {kCopiesGroup, kLabelFontSlot},  {kOutputGroup, kLabelFontSlot},  {kPrintButton, kLabelFontSlot},
    {kNameRadio, kLabelFontSlot},    {kReadingRadio, kLabelFontSlot}, {kHonorificLabel, kLabelFontSlot},
    {kGradeLabel, kLabelFontSlot},   {kClassLabel, kLabelFontSlot},   {kCopiesLabel, kLabelFontSlot},
    {kKindList, kListFontSlot},      {kGradeList, kListFontSlot},     {kClassList, kListFontSlot},
    {kHonorificList, kListFontSlot}, {kCopiesList, kListFontSlot},
};

// What a screen without pupils cannot use.
constexpr std::array kPupilControls{kNameRadio,
                                    kReadingRadio,
                                    kGradeList,
                                    kClassList,
                                    kHonorificList,
                                    kCopiesList,
                                    kPrintButton,
                                    kKindList,
                                    kScrollBar,
                                    kFontList,
                                    kStartRowList,
                                    kStartColumnList,
                                    kGradeClassColourButton,
                                    kNameColourButton,
                                    kBreakCheck};

// The settings row each plain list writes its selection to.
struct ListRow {
    int list;
    int row;
    int offset;  // added to the selection
};
// The start lists show 1, 2, 3, so their index 0 is stored as 1; the other lists store the index
// itself. The sheet kind and the font are not in this table because a change of either must update
// more than one row or control.
constexpr std::array kListRows{ListRow{kGradeList, classcontext::kRowSealGradeForm, 0},
                               ListRow{kClassList, classcontext::kRowSealClassForm, 0},
                               ListRow{kHonorificList, classcontext::kRowSealHonorific, 0},
                               ListRow{kCopiesList, classcontext::kRowSealCopies, 0},
                               ListRow{kStartRowList, classcontext::kRowSealStartRow, 1},
                               ListRow{kStartColumnList, classcontext::kRowSealStartColumn, 1}};

QColor qColourOf(platform::paint::ColorRef c) {
    return platform::paint::toQColor(c);
}

platform::paint::ColorRef colourRefOf(const QColor& c) {
    // Red goes into the lowest byte: red 255, green 128 and blue 0 give 0x0080FF. Alpha is
    // dropped.
    return static_cast<platform::paint::ColorRef>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

CPrintPreviewDlg* mainPreview() {
    app::CMainFrame* frame = app::GetMainFrame();
    app::CMainView* view = frame ? frame->mainView() : nullptr;
    // Null when there is no frame or view, or when the panel is of another class, so callers test
    // the result.
    return view ? dynamic_cast<CPrintPreviewDlg*>(view->previewPanel()) : nullptr;
}

// Fills a list and selects the entry of the value, or the first one when the value lies outside.
void fillList(QComboBox* list, std::span<const char16_t* const> texts, int value) {
    if (!list) {
        return;
    }
    list->clear();
    for (const char16_t* text : texts) {
        list->addItem(QString::fromUtf16(text));
    }
    // Only the display falls back to the first entry; the stored value is left alone. OnInitScreen
    // settles the stored choices beforehand so that the two agree.
    list->setCurrentIndex(value >= 0 && value < list->count() ? value : 0);
}

}  // namespace

CSealMeibo::CSealMeibo(QWidget* parent) : Dialog(kTemplate, platform::ui::WindowKind::Screen, parent) {
    if (classcontext::CClassContext* ctx = context()) {
        // Holds for as long as this screen exists; the destructor switches it off again.
        ctx->SetFixedPitchReports(true);
    }
}

CSealMeibo::~CSealMeibo() {
    if (classcontext::CClassContext* ctx = context()) {
        ctx->SetFixedPitchReports(false);
    }
    if (m_report) {
        // The view is cut off from its owner and from the book before the definition and the
        // members go, so that it keeps no pointer to something already destroyed.
        m_report->SetOwner(nullptr);
        m_report->SetBook(nullptr, kSheetView, kPortrait);
    }
    m_definition.reset();
}

classcontext::CClassContext* CSealMeibo::context() const {
    app::CMainFrame* frame = app::GetMainFrame();
    return frame ? &frame->ClassContext() : nullptr;
}

int CSealMeibo::number(int row) const {
    const classcontext::CClassContext* ctx = context();
    // Without a class context each row reads as 0, which for the choice lists is the first entry.
    // In the same case setNumber drops the value.
    return ctx ? ctx->screen().values.Number(row) : 0;
}

void CSealMeibo::setNumber(int row, int value) {
    if (classcontext::CClassContext* ctx = context()) {
        ctx->screen().values.SetNumber(row, value);
    }
}

bool CSealMeibo::onInitDialog() {
    app::FillWithFrameBrush(*this, platform::paint::kMainBackgroundBrush);
    m_printButton.SubclassDlgItem(kPrintButton, this);
    m_gradeClassColourButton.SubclassDlgItem(kGradeClassColourButton, this);
    m_nameColourButton.SubclassDlgItem(kNameColourButton, this);
    for (const int swatch : {kGradeClassSwatch, kNameSwatch}) {
        if (auto* label = itemAs<QLabel>(swatch)) {
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
            // Needed for the swatch to show its colour: paintSwatches changes only the palette's
            // window colour, which a label does not paint by itself.
            label->setAutoFillBackground(true);
        }
    }
    return true;
}

// A stored choice outside its list (a damaged or foreign class) is set to the first entry, which the list shows:
// the seals and the frames the preview takes off the paper are then laid out by the same choice.
void CSealMeibo::settleStoredChoices() {
    // The start row and column are not listed, because their ranges depend on the sheet kind;
    // fillStartLists settles them. The counts are exclusive limits: a name source of 2 is out of
    // range and becomes 0, the plain name.
    const struct {
        int row;
        int count;
    } choices[] = {
        {classcontext::kRowSealSheetKind, kSealSheetKinds}, {classcontext::kRowSealGradeForm, kSealForms},
        {classcontext::kRowSealClassForm, kSealForms},      {classcontext::kRowSealHonorific, kSealHonorifics},
        {classcontext::kRowSealCopies, kSealMostCopies},    {classcontext::kRowSealNameSource, 2}};
    for (const auto& c : choices) {
        const int value = number(c.row);
        if (value < 0 || value >= c.count) {
            setNumber(c.row, 0);
        }
    }
}

void CSealMeibo::OnInitScreen() {
    app::ApplyControlFonts(*this, kControlFonts);
    // Must precede the filling of the lists, and the sheet kind read next already has to be a
    // valid one.
    settleStoredChoices();
    const int kind = number(classcontext::kRowSealSheetKind);
    fillList(itemAs<QComboBox>(kKindList), kKindTexts, kind);
    fillList(itemAs<QComboBox>(kGradeList), kGradeTexts, number(classcontext::kRowSealGradeForm));
    applyBreakCheck();
    fillList(itemAs<QComboBox>(kClassList), kClassTexts, number(classcontext::kRowSealClassForm));
    fillList(itemAs<QComboBox>(kHonorificList), kHonorificTexts, number(classcontext::kRowSealHonorific));
    fillFontList();
    // The colour applies to the grade-and-class line, so the button is of use only when at least
    // one of the two parts is chosen.
    enableItem(kGradeClassColourButton, number(classcontext::kRowSealGradeForm) != kSealNoForm ||
                                            number(classcontext::kRowSealClassForm) != kSealNoForm);
    paintSwatches();
    fillList(itemAs<QComboBox>(kCopiesList), kCopiesTexts, number(classcontext::kRowSealCopies));
    const bool reading = number(classcontext::kRowSealNameSource) == 1;
    if (auto* b = itemAs<QAbstractButton>(kReadingRadio)) {
        b->setChecked(reading);
    }
    if (auto* b = itemAs<QAbstractButton>(kNameRadio)) {
        b->setChecked(!reading);
    }
    fillStartLists();

    // Created before the test for pupils, so the view exists even on a screen that has nothing to
    // show.
    m_report = new CExReport(this);
    m_report->Create(kReportPlaceholder, this);
    m_report->SetScrollBars(kScrollBar, 0);
    m_report->SetOwner(this);

    const classcontext::CClassContext* ctx = context();
    // Returning here leaves the definition null, and rebuild, OnPrintPreview and BuildReportPage
    // test for that.
    if (!ctx || !ctx->roster().HasActivePupils()) {
        for (const int id : kPupilControls) {
            enableItem(id, false);
        }
        return;
    }
    m_definition = std::make_unique<CReportMeiboSeal>(m_book, ReportSourceOf(*ctx), m_report);
    m_report->SetBook(&m_book, kSheetView, kPortrait);
    // The name list takes a context that is not const. The cast is allowed because context()
    // returns such a pointer and only the local variable adds the const.
    classdata::CDbNameList names(const_cast<classcontext::CClassContext*>(ctx));
    std::map<int, classcontext::_stPupilInfo> pupils;
    int transferred = 0;
    // A negative result means the load failed; the map then stays empty and the build runs without
    // pupils.
    if (names.Load() >= 0) {
        int running = 0;
        for (const classcontext::_stPupilInfo& pupil : names.pupils()) {
            // Transferred pupils get a running number too, so the keys run from 1 without gaps and
            // follow the order of the name list.
            pupils.emplace(++running, pupil);
            transferred += pupil.transferred ? 1 : 0;
        }
    }
    // One more than the pupils who remain: 30 pupils of whom 2 have transferred give 30 + 1 - 2 =
    // 29, and an empty list gives 1.
    m_sealCount = static_cast<int>(pupils.size()) + 1 - transferred;
    if (CPrintPreviewDlg* preview = mainPreview()) {
        preview->SetSealCount(m_sealCount);
    }
    // The pupils must be handed over before the first build, which lays out the definition's own
    // copy of them.
    m_definition->SetPupils(pupils);
    m_definition->Rebuild();
}

void CSealMeibo::applyBreakCheck() {
    auto* check = itemAs<QAbstractButton>(kBreakCheck);
    const bool desk = number(classcontext::kRowSealSheetKind) == kSealSheetDesk;
    enableItem(kBreakCheck, desk);
    if (check) {
        // For other sheet kinds the box is shown unchecked, but the stored choice is not changed,
        // so it reappears when the desk cards are chosen again.
        check->setChecked(desk && number(classcontext::kRowSealBreakAtBlank) != 0);
    }
}

void CSealMeibo::fillStartLists() {
    // Reads the sheet kind from the settings, so a new kind must be stored before this is called.
    const int kind = number(classcontext::kRowSealSheetKind);
    const struct {
        int list;
        int row;
        int count;
    } lists[] = {{kStartRowList, classcontext::kRowSealStartRow, sealRowsOf(kind)},
                 {kStartColumnList, classcontext::kRowSealStartColumn, sealColumnsOf(kind)}};
    for (const auto& l : lists) {
        auto* list = itemAs<QComboBox>(l.list);
        if (!list) {
            continue;
        }
        list->clear();
        for (int i = 1; i <= l.count; ++i) {
            list->addItem(QString::number(i));
        }
        const int value = number(l.row);
        // Stored positions count from 1, list entries from 0. A position beyond the sheet goes
        // back to 1 in the list and in the settings: a stored row of 8 on a sheet with 6 rows
        // becomes 1, so the next build starts on a label that exists.
        if (value >= 1 && value <= l.count) {
            list->setCurrentIndex(value - 1);
        } else {
            list->setCurrentIndex(0);
            setNumber(l.row, 1);
        }
    }
}

// The installed Japanese families, vertical variants left out, sorted. Every face can be drawn small with the
// font engine here, so no face is dropped for its size. The remembered face is found by its name, or through the
// program's face table as every face is drawn ("ＭＳ ゴシック" is IPAGothic here), and then stays remembered by the
// name it has; only when neither is installed does the first face take its place.
void CSealMeibo::fillFontList() {
    auto* list = itemAs<QComboBox>(kFontList);
    classcontext::CClassContext* ctx = context();
    if (!list || !ctx) {
        return;
    }
    const QStringList faces = platform::paint::japaneseFamilies();
    list->clear();
    list->addItems(faces);
    classcontext::ScreenSettingValues& values = ctx->screen().values;
    const QString remembered = values.Text(classcontext::kRowSealFontFace);
    int index = static_cast<int>(faces.indexOf(remembered));
    if (index < 0) {
        // Tried only when the remembered name itself is not in the list; a failed search gives -1
        // here as well.
        index = static_cast<int>(faces.indexOf(platform::paint::substituteFamily(remembered)));
    }
    const bool found = index >= 0;
    index = found ? index : 0;
    // With no faces installed nothing is selected, while the index stored below is 0 and the
    // remembered name is kept.
    list->setCurrentIndex(faces.isEmpty() ? -1 : index);
    // Stored even when the face was found, because the index depends on the fonts installed now
    // and selectionChanged compares the list with this row to detect a change.
    values.SetNumber(classcontext::kRowSealFontIndex, index);
    if (!found && !faces.isEmpty()) {
        // Cuts the name to the limit without splitting a character.
        values.SetText(classcontext::kRowSealFontFace,
                       platform::text::leftWholeCharacters(faces[index], kFaceNameLimit));
    }
}

void CSealMeibo::paintSwatches() {
    const struct {
        int swatch;
        int row;
    } swatches[] = {{kGradeClassSwatch, classcontext::kRowSealGradeClassColour},
                    {kNameSwatch, classcontext::kRowSealNameColour}};
    for (const auto& s : swatches) {
        if (auto* label = itemAs<QLabel>(s.swatch)) {
            QPalette palette = label->palette();
            // The settings hold plain integers, so the colour has to be cast back before it is
            // converted.
            palette.setColor(QPalette::Window, qColourOf(static_cast<platform::paint::ColorRef>(number(s.row))));
            label->setPalette(palette);
            label->update();
        }
    }
}

void CSealMeibo::rebuild() {
    if (m_definition) {
        m_definition->Rebuild();
    }
}

void CSealMeibo::OnSheetKindChange() {
    auto* list = itemAs<QComboBox>(kKindList);
    // Choosing the current kind again changes nothing and saves a rebuild.
    if (!list || list->currentIndex() == number(classcontext::kRowSealSheetKind)) {
        return;
    }
    // The kind is stored first because the next two calls read it from the settings. The rebuild
    // comes last, when the start position already fits the new sheet.
    setNumber(classcontext::kRowSealSheetKind, list->currentIndex());
    fillStartLists();
    applyBreakCheck();
    rebuild();
}

void CSealMeibo::selectionChanged(int id) {
    auto* list = itemAs<QComboBox>(id);
    if (!list) {
        return;
    }
    // The font is handled apart from the table because it is kept twice, as an index and as a face
    // name, and both rows must change together before the rebuild.
    if (id == kFontList) {
        classcontext::CClassContext* ctx = context();
        if (ctx && list->currentIndex() != number(classcontext::kRowSealFontIndex)) {
            setNumber(classcontext::kRowSealFontIndex, list->currentIndex());
            ctx->screen().values.SetText(classcontext::kRowSealFontFace,
                                         platform::text::leftWholeCharacters(list->currentText(), kFaceNameLimit));
            rebuild();
        }
        return;
    }
    for (const ListRow& l : kListRows) {
        if (l.list != id) {
            continue;
        }
        // In a start list the third entry has index 2 and is stored as 3.
        const int value = list->currentIndex() + l.offset;
        if (value != number(l.row)) {
            setNumber(l.row, value);
        }
        // These two lists decide whether a grade-and-class line exists, so the colour button is
        // enabled or disabled again after either changes.
        if (id == kGradeList || id == kClassList) {
            enableItem(kGradeClassColourButton, number(classcontext::kRowSealGradeForm) != kSealNoForm ||
                                                    number(classcontext::kRowSealClassForm) != kSealNoForm);
        }
        // Unlike the font, these lists cause a rebuild even when the same entry is chosen again.
        rebuild();
        return;
    }
}

void CSealMeibo::ChooseTextColour(bool names) {
    classcontext::CClassContext* ctx = context();
    if (!ctx) {
        return;
    }
    classcontext::ScreenSettingValues& values = ctx->screen().values;
    const int row = names ? classcontext::kRowSealNameColour : classcontext::kRowSealGradeClassColour;
    platform::ui::ColourRequest request;
    request.owner = this;
    request.initial = qColourOf(static_cast<platform::paint::ColorRef>(values.Number(row)));
    // The user's custom colours are kept in consecutive rows starting at kRowSealCustomColours,
    // one row per colour.
    for (int i = 0; i < classcontext::kSealCustomColourCount; ++i) {
        request.customColours[static_cast<std::size_t>(i)] =
            qColourOf(static_cast<platform::paint::ColorRef>(values.Number(classcontext::kRowSealCustomColours + i)));
    }
    const std::optional<QColor> chosen = platform::ui::prompter().chooseColour(request);
    // The custom colours are read back from the request whether or not a colour was chosen, so
    // those mixed before a cancel are kept. The text colour itself changes only when the prompt
    // returns one.
    for (int i = 0; i < classcontext::kSealCustomColourCount; ++i) {
        values.SetNumber(classcontext::kRowSealCustomColours + i,
                         static_cast<int>(colourRefOf(request.customColours[static_cast<std::size_t>(i)])));
    }
    if (chosen) {
        values.SetNumber(row, static_cast<int>(colourRefOf(*chosen)));
    }
    paintSwatches();
    rebuild();
}

void CSealMeibo::PrepareForPrint() {
    // Needs both the definition and the view; OnPrintPreview makes sure of the definition before
    // it calls this.
    QScrollBar* bar = itemAs<QScrollBar>(kScrollBar);
    // Kept in a member because the position is used twice: after the print build below and again
    // when the preview closes.
    m_savedScroll = bar ? bar->value() : 0;
    // Drops the pages of an earlier print; otherwise the loop at the end would add to them.
    m_book.ClearOutputPages();
    m_definition->BuildForPrint();
    m_report->Refresh();
    restoreScroll();
    // The sheet kind is taken from the definition after its build, so the margins belong to the
    // same settings as the pages.
    const SealMargins margins = sealMarginsOf(m_definition->settings().sheetKind);
    m_report->SetMargins(margins.left, margins.top, margins.right, margins.bottom);
    // The print build ends with the last sheet as the current page: for three sheets that is page
    // 2, and pages 0, 1 and 2 are added.
    for (int page = 0; page <= m_definition->currentPage(); ++page) {
        m_book.AddOutputPage(page);
    }
}

void CSealMeibo::restoreScroll() {
    // At 0 the view is at the top and there is nothing to restore.
    if (m_savedScroll == 0) {
        return;
    }
    if (QScrollBar* bar = itemAs<QScrollBar>(kScrollBar)) {
        bar->setValue(m_savedScroll);
    }
    // The view is told of the position directly, in addition to moving the bar.
    m_report->OnVScroll(kScrollThumbTrack, m_savedScroll);
}

void CSealMeibo::OnPrintPreview() {
    if (!m_definition) {
        return;
    }
    PrepareForPrint();
    CPrintPreviewDlg* preview = mainPreview();
    if (preview) {
        // Switched on before the preview is shown, so that its first drawing already takes the
        // frames off the paper.
        preview->SetSealMode(true);
    }
    app::CMainFrame* frame = app::GetMainFrame();
    if (frame && frame->mainView()) {
        frame->mainView()->ShowPrintPreview(true, m_definition->book(), this, kPreviewZoomMode);
    }
    // A refused preview (no printer) never closes, so this screen would never end the seal mode: the next report
    // would print with frames taken off its cells.
    if (preview && preview->isHidden()) {
        preview->SetSealMode(false);
    }
}

int CSealMeibo::BuildReportPage(int page) {
    // Builds nothing: PrepareForPrint has already made the pages, so this only reports whether the
    // page exists, 0 for yes and 1 for no or for a screen without a definition.
    return m_definition && m_definition->book()->pageAt(page) ? 0 : 1;
}

void CSealMeibo::PrintPreviewClosed() {
    if (CPrintPreviewDlg* preview = mainPreview()) {
        preview->SetSealMode(false);
    }
    // Brings back the one long page in place of the print sheets. The scroll position was taken on
    // that page, so it is restored after the rebuild.
    rebuild();
    restoreScroll();
}

void CSealMeibo::onCommand(int id, int code) {
    if (code == platform::ui::CBN_SELCHANGE) {
        if (id == kKindList) {
            OnSheetKindChange();
        } else {
            selectionChanged(id);
        }
        return;
    }
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case kNameRadio:
        case kReadingRadio: {
            const int source = id == kReadingRadio ? 1 : 0;
            // Both buttons are set by hand, so exactly one of them is checked after a click on
            // either.
            if (auto* b = itemAs<QAbstractButton>(kNameRadio)) {
                b->setChecked(source == 0);
            }
            if (auto* b = itemAs<QAbstractButton>(kReadingRadio)) {
                b->setChecked(source == 1);
            }
            // A click on the source already in use causes no rebuild.
            if (source != number(classcontext::kRowSealNameSource)) {
                setNumber(classcontext::kRowSealNameSource, source);
                rebuild();
            }
            return;
        }
        case kBreakCheck:
            if (auto* b = itemAs<QAbstractButton>(kBreakCheck)) {
                setNumber(classcontext::kRowSealBreakAtBlank, b->isChecked() ? 1 : 0);
            }
            rebuild();
            return;
        case kGradeClassColourButton:
        case kNameColourButton:
            // The flag picks the row to change: true for the names, false for the grade-and-class
            // line.
            ChooseTextColour(id == kNameColourButton);
            return;
        case kPrintButton:
            OnPrintPreview();
            return;
        default:
            return;
    }
}

long CSealMeibo::onMessage(int message, const std::any& payload) {
    switch (message) {
        case app::WM_SCREEN_MAYCLOSE:
            // The screen agrees to close without asking, since changes are written to the settings
            // as they are made.
            return app::kScreenMayClose;
        case app::WM_SCREEN_INIT:
            OnInitScreen();
            return 0;
        case app::WM_SCREEN_SHOWN:
            if (const classcontext::CClassContext* ctx = context()) {
                // The warning waits until the screen is shown, after initialisation has already
                // disabled the controls of a class without active pupils.
                app::WarnNoRoster(*this, *ctx);
            }
            return 1;
        default:
            return Dialog::onMessage(message, payload);
    }
}

}  // namespace reports
