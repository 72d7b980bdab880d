#include "evalscreens/CEvlRangeDlgBase.h"

#include "app/ControlFonts.h"
#include "classcontext/CClassContext.h"
#include "evalscreens/GradeThresholdOwner.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "platform/text/DecimalNumber.h"
#include "platform/text/FixedDecimal.h"
#include "platform/text/Halfwidth.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Notifications.h"

#include <QLineEdit>

#include <algorithm>
#include <tuple>

namespace evalscreens {

namespace {

constexpr int kLabel1 = 7010;
constexpr int kLabel2 = 7011;
constexpr int kLabel3 = 7012;
constexpr int kLabelFontSlot = 1;
// A minimum written with six decimals ("%f") is read back to this many characters: one decimal of a one-digit number.
constexpr int kWrittenDecimals = 6;
constexpr int kCountedCharacters = 3;
constexpr int kShownDecimals = 1;

// An external-work copy, or a class with a subject out on another computer, shows its minimums only.
bool thresholdsLocked(const classcontext::CClassContext* ctx) {
    if (!ctx) {
        return false;
    }
    return ctx->externalWork() || std::any_of(ctx->takeOutStates().begin(), ctx->takeOutStates().end(),
                                              [](const auto& s) { return s.outside; });
}

}  // namespace

std::optional<double> ThresholdValue(const QString& text) {
    // The reading stops at a line feed as it would at the end; the input method's full-width digits are digits.
    const QString number = platform::text::toHalfwidthNumber(text.section(u'\n', 0, 0));
    const std::optional<double> value = platform::text::DecimalNumber(number, platform::text::DecimalSign::Refused);
    if (!value) {
        return std::nullopt;
    }
    const QString counted = platform::text::fixedDecimal(*value, kWrittenDecimals).left(kCountedCharacters);
    return platform::text::DecimalNumber(counted, platform::text::DecimalSign::Refused);
}

CEvlRangeDlgBase::CEvlRangeDlgBase(int templateId, double maximum, int levels, GradeThresholdOwner& owner,
                                   evaluation::CGuideRepEvaluationMgr& manager, QWidget* parent)
    : Dialog(templateId, platform::ui::WindowKind::Panel, parent),
      m_maximum(maximum),
      m_levels(levels),
      m_owner(owner),
      m_manager(manager) {}

std::vector<int> CEvlRangeDlgBase::labelIds() const {
    return {kLabel1, kLabel2, kLabel3, kRecalculateButton};
}

std::vector<int> CEvlRangeDlgBase::inputIds() const {
    return {kMinimum2Edit, kMinimum3Edit};
}

std::vector<int> CEvlRangeDlgBase::mirrorIds() const {
    return {kBelow1Edit, kBelow2Edit};
}

bool CEvlRangeDlgBase::onInitDialog() {
    std::vector<app::ControlFont> fonts;
    for (int id : labelIds()) {
        fonts.push_back({id, kLabelFontSlot});
    }
    app::ApplyControlFonts(*this, fonts);

    m_inputs.clear();
    m_mirrors.clear();
    for (int id : inputIds()) {
        if (auto* edit = itemAs<QLineEdit>(id)) {
            platform::ui::limitCharacters(*edit, kInputLength);
            m_inputs.push_back(edit);
        }
    }
    for (int id : mirrorIds()) {
        if (auto* edit = itemAs<QLineEdit>(id)) {
            edit->setReadOnly(true);
            m_mirrors.push_back(edit);
        }
    }

    showStoredThresholds();

    const bool locked = thresholdsLocked(m_manager.classContext());
    for (QLineEdit* edit : m_inputs) {
        edit->setReadOnly(locked);
    }
    enableItem(kRecalculateButton, !locked);
    return true;
}

void CEvlRangeDlgBase::showStoredThresholds() {
    const evaluation::_stGuideLevel level = m_manager.GetLevel(m_levels);
    m_values = {level.minimum2, level.minimum3};
    if (m_inputs.size() > m_values.size()) {
        m_values.insert(m_values.end(), {level.minimum4, level.minimum5});
    }
    ShowThresholds();
}

bool CEvlRangeDlgBase::EnableControls(bool enable) {
    setEnabled(enable);
    bool all = true;
    for (int id : {kMinimum2Edit, kMinimum3Edit, kBelow1Edit, kBelow2Edit, kRecalculateButton}) {
        all = hasItem(id) && all;
        enableItem(id, enable);
    }
    return all;
}

void CEvlRangeDlgBase::ShowThresholds() {
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        const QString text = platform::text::fixedDecimal(m_values[i], kShownDecimals);
        if (i < m_inputs.size()) {
            m_inputs[i]->setText(text);
        }
        if (i < m_mirrors.size()) {
            m_mirrors[i]->setText(text);
        }
    }
}

bool CEvlRangeDlgBase::ReadThresholds() {
    m_values.clear();
    double previous = 0.0;
    std::vector<double> read;
    for (const QLineEdit* edit : m_inputs) {
        const std::optional<double> value = ThresholdValue(edit->text());
        // Written as what a minimum must be, so that a value no comparison holds for is refused too.
        const bool valid = value && *value > previous && *value <= m_maximum;
        if (!valid) {
            return false;
        }
        read.push_back(*value);
        previous = *value;
    }
    m_values = std::move(read);
    return true;
}

void CEvlRangeDlgBase::OnRecalculate() {
    if (!ReadThresholds()) {
        platform::ui::appMessageBox(QString::fromUtf16(kInvalidThresholdsMessage), platform::ui::MessageButtons::Ok);
        return;
    }
    const int answer = platform::ui::messageBox(
        this, QString::fromUtf16(kRecalculateQuestion), platform::ui::applicationTitle(),
        platform::ui::MessageIcon::Exclamation, platform::ui::MessageButtons::YesNo, platform::ui::IDNO);
    if (answer != platform::ui::IDYES) {
        m_values.clear();
        return;
    }
    m_manager.SetLevelThresholds(m_values, m_levels);
    ShowThresholds();
    const bool cleared = m_manager.ClearGrades();
    const bool recorded = m_owner.UpdateGrades(m_owner.CurrentLevels());
    // The thresholds, the selection and the removed grades reach the archive together, now, or none of them stays in
    // the class: a refused write is told and nothing is saved. The sheet grades on the class's own thresholds again,
    // and the panel shows those, not the refused ones.
    if (!m_manager.SaveClassDocument(cleared && recorded)) {
        showStoredThresholds();
        m_owner.ThresholdsRefused();
    }
}

void CEvlRangeDlgBase::onCommand(int id, int code) {
    if (id == kRecalculateButton && code == platform::ui::BN_CLICKED) {
        OnRecalculate();
    }
}

}  // namespace evalscreens
