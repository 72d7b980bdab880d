#include "sentences/screens/CRepPointSentenceDlg.h"

#include "app/CMainFrame.h"
#include "app/ControlFonts.h"
#include "app/LockedLabel.h"
#include "app/ScreenColours.h"
#include "app/SentenceEditorOwner.h"
#include "classcontext/CClassContext.h"
#include "controls/CExStatic.h"
#include "controls/grid/GridMessages.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/Font.h"
#include "platform/paint/ImageCache.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "sentences/SentenceText.h"
#include "sentences/screens/PointSentenceEditorIds.h"
#include "sentences/screens/UnitSentenceEditorIds.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>

namespace sentences::screens {

using namespace pointeditor;

namespace {

constexpr int kPointEditorIcon = 102;
constexpr int kMoralSubject = 99;
constexpr int kRefreshFromOrigin = 1;
constexpr int kSubjectDelayMs = 60;

std::optional<QFont> frameFont(int slot) {
    const app::CMainFrame* frame = app::GetMainFrame();
    const platform::paint::Font* font = frame ? frame->GetFont(slot) : nullptr;
    return font ? std::optional<QFont>(font->qfont()) : std::nullopt;
}

}  // namespace

CRepPointSentenceDlg::CRepPointSentenceDlg(int pupilId, int termCode, int subjectCode, QWidget* parent,
                                           classcontext::CClassContext& context, app::SentenceEditorOwner* owner)
    : CChildSelectBaseDlg(kTemplate, parent, pupilId, &context),
      m_context(context),
      m_owner(owner),
      m_points(&context),
      m_eval(&context),
      m_subjectCode(subjectCode),
      m_termCode(termCode) {}

CRepPointSentenceDlg::~CRepPointSentenceDlg() {
    progress(0, nullptr);
}

QComboBox* CRepPointSentenceDlg::periodCombo() const {
    return itemAs<QComboBox>(kPeriodCombo);
}

void CRepPointSentenceDlg::progress(int percent, const char16_t* text) const {
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        // No text: the display is cleared.
        frame->ShowProgress(percent, text ? QString::fromUtf16(text) : QString());
    }
}

bool CRepPointSentenceDlg::onInitDialog() {
    if (!CChildSelectBaseDlg::onInitDialog()) {
        return false;
    }
    app::ApplyControlFonts(*this, {{kPupilGroup, kLabelFont},
                                   {kNameLabel, kLabelFont},
                                   {kNumberLabel, kLabelFont},
                                   {kSubjectLabel, kLabelFont},
                                   {kPeriodLabel, kLabelFont},
                                   {kSaveAndCloseButton, kLabelFont},
                                   {kCancelButton, kLabelFont},
                                   {kApplyButton, kLabelFont},
                                   {kHeadings[0], kLabelFont},
                                   {kHeadings[1], kLabelFont},
                                   {kHeadings[2], kLabelFont},
                                   {kHeadings[3], kLabelFont},
                                   {kSubjectCombo, kTextFont},
                                   {kPeriodCombo, kTextFont}});
    setWindowIcon(QIcon(platform::paint::pictureResourcePath(kPointEditorIcon)));
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    createGrid();
    placeControls();
    m_grade = m_context.screen().header.grade;
    fillPeriods();
    fillSubjects();
    loadViewpoints();
    return StartSelector(kSelectorIds);
}

void CRepPointSentenceDlg::createGrid() {
    using controls::GridCellType;
    if (!m_grid.Create(kGrid, this)) {
        return;
    }
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        m_grid.setStatusBar(frame->GetStatusBar());
    }
    m_grid.Setup(kRowHeight, kGridStyle, frameFont(kTextFont));
    // The columns fill the frame: only the rows scroll.
    m_grid.setScrollingDisabled(false, true);
    m_grid.DefineColumn(QString::fromUtf16(kNameColumnName), kNameColumn, kNameWidth, GridCellType::Text, kNameFlags);
    m_grid.DefineColumn(QString::fromUtf16(kSentenceColumnName), kSentenceColumn, kSentenceWidth, GridCellType::Text,
                        kEditableSentenceFlags);
    m_grid.DefineColumn(QString::fromUtf16(kLockColumnName), kLockColumn, kLockWidth, GridCellType::CheckBox,
                        kCheckFlags);
    m_grid.DefineColumn(QString::fromUtf16(kRegenerateColumnName), kRegenerateColumn, kRegenerateWidth,
                        GridCellType::Button, kCheckFlags);
}

// The grid and its headings stand in the frame the dialog draws; the buttons below it.
void CRepPointSentenceDlg::placeControls() {
    const int top = kBandBottom + 1;
    m_grid.setGeometry(QRect(QPoint(kBandLeft + 1, top), QPoint(kBandRight - 1, kFrameBottom - 1)));
    const std::array<int, 5> edges = {kBandLeft + 1, kColumnRules[0] + 1, kColumnRules[1] + 1, kColumnRules[2] + 1,
                                      kBandRight};
    for (size_t i = 0; i < std::size(kHeadings); ++i) {
        if (QWidget* heading = item(kHeadings[i])) {
            heading->setGeometry(QRect(QPoint(edges[i] + 1, kBandTop + 2), QPoint(edges[i + 1] - 2, kBandBottom - 1)));
            heading->setAttribute(Qt::WA_TranslucentBackground);
        }
    }
    const std::array<std::pair<int, int>, 3> buttons = {std::pair{kSaveAndCloseButton, 470},
                                                        std::pair{kApplyButton, 540}, std::pair{kCancelButton, 606}};
    for (const auto& [id, left] : buttons) {
        if (QWidget* button = item(id)) {
            button->setGeometry(QRect(left, kButtonTop, 64, kButtonHeight));
        }
    }
}

void CRepPointSentenceDlg::fillPeriods() {
    QComboBox* periods = periodCombo();
    m_termCodes.clear();
    m_termPosition = 0;
    if (!periods) {
        return;
    }
    periods->clear();
    int selected = -1;
    for (const classcontext::_stTermInfo& term : m_context.screen().termSelection) {
        if (term.termCode == m_termCode) {
            selected = static_cast<int>(m_termCodes.size());
        }
        periods->addItem(term.termName);
        m_termCodes.push_back(term.termCode);
    }
    // A term the list lacks (the whole year) stays in use with no item chosen.
    periods->setCurrentIndex(selected);
    m_termPosition = std::max(selected, 0);
}

void CRepPointSentenceDlg::fillSubjects() {
    m_subjectCombo.SubclassDlgItem(kSubjectCombo, this);
    m_subjectCombo.SetSelChangeDelay(kSubjectDelayMs);
    m_subjectCombo.ResetContent();
    m_subjectCodes.clear();
    for (const classcontext::SubjectInfo& subject : m_context.GetSubjectList()) {
        if (subject.hasUsedTest && subject.subjectCode != kMoralSubject &&
            m_context.assignedSubjects().contains(subject.subjectCode)) {
            m_subjectCombo.AddItem(subject.subjectName, subject.subjectCode);
            m_subjectCodes.push_back(subject.subjectCode);
        }
    }
    const auto given = std::find(m_subjectCodes.begin(), m_subjectCodes.end(), m_subjectCode);
    m_subjectPosition = given == m_subjectCodes.end() ? 0 : static_cast<int>(given - m_subjectCodes.begin());
    m_subjectCombo.SetCurSel(m_subjectCodes.empty() ? -1 : m_subjectPosition);
    m_subjectCode = m_subjectCodes.empty() ? -1 : m_subjectCodes[static_cast<size_t>(m_subjectPosition)];
}

void CRepPointSentenceDlg::loadViewpoints() {
    m_points.Load(m_subjectCode, m_grade, m_leaveOutAttitude);
}

void CRepPointSentenceDlg::setRowLock(int row, bool locked) {
    if (row < 0 || row >= static_cast<int>(m_rowLocks.size())) {
        return;
    }
    m_rowLocks[static_cast<size_t>(row)] = locked;
    m_grid.SetCellFlagsAt(kSentenceColumn, row,
                          locked || m_externalWork ? kLockedSentenceFlags : kEditableSentenceFlags,
                          controls::kFlagsReplace);
}

void CRepPointSentenceDlg::LoadPupil() {
    progress(20, kLoadingText);
    m_grid.DeleteAllRows();
    const std::vector<records::_stPointKindRow>& points = m_points.result();
    // One lock per viewpoint shown, however many the subject has.
    m_rowLocks.assign(points.size(), false);

    auto* label = dynamic_cast<controls::CExStatic*>(item(kExternalWorkLabel));
    m_externalWork = label && app::PaintLockedControl(*label, m_subjectCode);
    enableItem(kSaveAndCloseButton, !m_externalWork);
    enableItem(kApplyButton, !m_externalWork);

    progress(40, kLoadingText);
    m_eval.LoadPupil(currentPupilId(), m_termCode, m_grade, m_subjectCode);
    progress(80, kLoadingText);
    for (size_t i = 0; i < points.size(); ++i) {
        const int row = static_cast<int>(i);
        const records::_stTermEndPointRecord* record = m_eval.FindPoint(points[i].viewpointCode);
        const bool locked = record && record->locked;
        m_grid.AddCell(kNameColumn, controls::kAppendPosition, kRowHeight, points[i].viewpointName);
        m_grid.AddCell(kSentenceColumn, controls::kAppendPosition, kRowHeight,
                       record ? NormaliseLineBreaks(record->opinion) : QString());
        m_grid.AddCell(kLockColumn, controls::kAppendPosition, kRowHeight,
                       QString::fromUtf16(m_externalWork ? (locked ? kLockedOff : kUnlockedOff)
                                                         : (locked ? kLockedOn : kUnlockedOn)));
        m_grid.AddCell(kRegenerateColumn, controls::kAppendPosition, kRowHeight,
                       QString::fromUtf16(kRegenerateColumnName));
        setRowLock(row, locked);
    }
    m_grid.SetColumnLimitAt(kSentenceColumn, controls::kLimitMaxChars, kSentenceLength);
    if (controls::GridCell* first = m_grid.GetCell(kSentenceColumn, 0)) {
        m_grid.SelectCell(first);
        m_grid.SetCurrentCell(first, false);
    }
    m_grid.RecalcExtent();
    m_grid.UpdateScrollBars(true);
    m_grid.Refresh(kRefreshFromOrigin);
    m_grid.clearChangedCells();
    progress(100, kLoadingText);
}

void CRepPointSentenceDlg::OnGridCellClick(int column, int row) {
    const std::vector<records::_stPointKindRow>& points = m_points.result();
    if (m_externalWork || row < 0 || row >= static_cast<int>(points.size())) {
        return;
    }
    if (column == kLockColumn) {
        setRowLock(row, m_grid.GetCellTextAt(kLockColumn, row).value_or(QString()) == QString::fromUtf16(kLockedOn));
        m_grid.Refresh(kRefreshFromOrigin);
        return;
    }
    if (column != kRegenerateColumn || m_rowLocks[static_cast<size_t>(row)]) {
        return;
    }
    const int viewpoint = points[static_cast<size_t>(row)].viewpointCode;
    m_eval.Recalculate(currentPupilId(), m_termCode, m_subjectCode, viewpoint);
    QString standard;
    if (!m_eval.records().empty()) {
        const records::_stTermEndPointRecord* record = m_eval.FindPoint(viewpoint);
        standard = record ? record->opinion : QString();
    }
    standard = NormaliseLineBreaks(standard).left(kSentenceLength);
    if (m_grid.GetCellTextAt(kSentenceColumn, row).value_or(QString()) != standard) {
        m_grid.SetCellTextAt(kSentenceColumn, row, standard, std::nullopt, false, true);
    }
}

bool CRepPointSentenceDlg::Save() {
    if (m_externalWork) {
        return false;
    }
    progress(20, kSavingText);
    std::vector<records::_stTermEndPointRecord> records;
    const std::vector<records::_stPointKindRow>& points = m_points.result();
    for (size_t i = 0; i < points.size(); ++i) {
        const int row = static_cast<int>(i);
        records::_stTermEndPointRecord r;
        r.pupilId = currentPupilId();
        r.viewpointCode = points[i].viewpointCode;
        r.termCode = m_termCode;
        r.opinion = m_grid.GetCellTextAt(kSentenceColumn, row).value_or(QString()).left(kSentenceLength);
        r.locked = m_grid.GetCellTextAt(kLockColumn, row).value_or(QString()) == QString::fromUtf16(kLockedOn);
        records.push_back(std::move(r));
    }
    progress(40, kSavingText);
    const records::OpinionSaveResult result = m_eval.SaveOpinions(records);
    if (!result.saved) {
        // The store has said why; the texts stay on screen to be saved again.
        progress(0, nullptr);
        return false;
    }
    progress(80, kSavingText);
    m_grid.clearChangedCells();
    m_saved = true;
    if (m_owner) {
        m_owner->SentencesSaved();
    }
    progress(100, kSavingText);
    return true;
}

void CRepPointSentenceDlg::OnSubjectChanged() {
    const int position = m_subjectCombo.GetCurSel();
    if (position < 0 || position == m_subjectPosition || position >= static_cast<int>(m_subjectCodes.size())) {
        return;
    }
    if (ConfirmSave() == platform::ui::IDCANCEL) {
        m_subjectCombo.SetCurSel(m_subjectPosition);
        return;
    }
    m_subjectPosition = position;
    m_subjectCode = m_subjectCodes[static_cast<size_t>(position)];
    loadViewpoints();
    LoadPupil();
    m_context.SelectSubject(m_subjectCode);
}

void CRepPointSentenceDlg::OnPeriodChanged() {
    QComboBox* periods = periodCombo();
    const int position = periods ? periods->currentIndex() : -1;
    if (position < 0 || position == m_termPosition || position >= static_cast<int>(m_termCodes.size())) {
        return;
    }
    if (ConfirmSave() == platform::ui::IDCANCEL) {
        periods->setCurrentIndex(m_termPosition);
        return;
    }
    m_termPosition = position;
    m_termCode = m_termCodes[static_cast<size_t>(position)];
    LoadPupil();
}

void CRepPointSentenceDlg::Close() {
    // The calling view follows the editor's subject.
    if (m_subjectCode >= 0) {
        m_context.SelectSubject(m_subjectCode);
    }
    CChildSelectBaseDlg::Close();
}

void CRepPointSentenceDlg::closeEvent(QCloseEvent* event) {
    Close();
    if (isVisible()) {
        event->ignore();
    }
}

void CRepPointSentenceDlg::onCommand(int id, int code) {
    if (isLoaded() && id == kSubjectCombo && code == platform::ui::CBN_EX_SELCHANGE_DELAYED) {
        OnSubjectChanged();
        return;
    }
    if (isLoaded() && id == kPeriodCombo && code == platform::ui::CBN_SELCHANGE) {
        OnPeriodChanged();
        return;
    }
    CChildSelectBaseDlg::onCommand(id, code);
}

long CRepPointSentenceDlg::onMessage(int message, const std::any& payload) {
    if (message == controls::WM_EXGRID_CELLCLICK) {
        if (const auto* notice = std::any_cast<controls::GridCellNotice>(&payload); notice && notice->column) {
            OnGridCellClick(notice->column->index, notice->row);
        }
        return 0;
    }
    return CChildSelectBaseDlg::onMessage(message, payload);
}

void CRepPointSentenceDlg::paintEvent(QPaintEvent* event) {
    CChildSelectBaseDlg::paintEvent(event);
    platform::paint::PaintContext pc(*this, event);
    const auto line = [&pc](int x1, int y1, int x2, int y2) {
        pc.MoveTo(x1, y1);
        pc.LineTo(x2, y2);
    };
    pc.FillSolidRect(QRect(QPoint(kBandLeft, kBandTop), QPoint(kBandRight - 1, kBandBottom - 1)), kBandColour);
    pc.OpenPen(platform::paint::kCosmeticPen, kGreyRule, 1, platform::paint::PS_SOLID);
    line(kBandLeft, kBandTop + 1, kBandRight, kBandTop + 1);
    line(kBandLeft, kBandBottom, kBandRight, kBandBottom);
    line(kBandLeft + 1, kBandTop, kBandLeft + 1, kBandBottom);
    line(kBandRight - 1, kBandTop, kBandRight - 1, kBandBottom);
    for (const int x : kColumnRules) {
        line(x, kBandTop, x, kFrameBottom - 1);
    }
    pc.ClosePen();
    pc.OpenPen(platform::paint::kCosmeticPen, kBlackRule, 1, platform::paint::PS_SOLID);
    line(kBandLeft, kBandTop, kBandRight, kBandTop);
    line(kBandLeft, kFrameBottom, kBandRight, kFrameBottom);
    line(kBandLeft, kBandTop, kBandLeft, kFrameBottom - 1);
    line(kBandRight, kBandTop, kBandRight, kFrameBottom - 1);
    pc.ClosePen();
}

}  // namespace sentences::screens
