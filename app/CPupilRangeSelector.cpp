#include "app/CPupilRangeSelector.h"

#include "classcontext/CClassContext.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Dialog.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QString>

#include <algorithm>

namespace app {

namespace {

constexpr int kRangeEditLength = 2;

// Two digits, or as many as the highest attendance number has: an edit cut to two would turn 100 into 10 and
// leave every pupil above 10 out of the range.
int rangeEditLength(int highest) {
    return std::max(kRangeEditLength, static_cast<int>(QString::number(highest).size()));
}

}  // namespace

CPupilRangeSelector::CPupilRangeSelector(platform::ui::Dialog& dialog, classcontext::CClassContext& context,
                                         const PupilRangeControls& controls)
    : m_controls(controls), m_dialog(dialog), m_context(context) {}

int CPupilRangeSelector::readEdit(int id) const {
    return m_dialog.itemNumber(id);
}

void CPupilRangeSelector::Init() {
    const auto& byNumber = m_context.roster().ByAttendanceNo();
    m_lowest = byNumber.empty() ? 0 : byNumber.begin()->first;
    m_highest = byNumber.empty() ? 0 : byNumber.rbegin()->first;
    const classcontext::PupilRange saved = m_context.pupilRange();
    // A saved bound outside the roster (pupils left since it was saved) or a range turned round falls back to the
    // class's lowest or highest number: the range shown is always one the spins can step from.
    m_from = saved.from != 0 && saved.from >= m_lowest && saved.from <= m_highest ? saved.from : m_lowest;
    m_to = saved.to != 0 && saved.to >= m_from && saved.to <= m_highest ? saved.to : m_highest;

    for (const int id : {m_controls.fromEdit, m_controls.toEdit}) {
        if (auto* edit = m_dialog.itemAs<QLineEdit>(id)) {
            platform::ui::limitCharacters(*edit, rangeEditLength(m_highest));
        }
        m_dialog.enableItem(id, false);
    }
    // A spin button writes its number into its edit, as a buddy does, and the number is taken at once: the edit
    // never had the focus, so no leaving it would take it, and the range printed would not be the one shown.
    for (const auto& [spinId, editId] :
         {std::pair{m_controls.fromSpin, m_controls.fromEdit}, std::pair{m_controls.toSpin, m_controls.toEdit}}) {
        if (auto* spin = m_dialog.itemAs<QSpinBox>(spinId)) {
            const bool from = editId == m_controls.fromEdit;
            QObject::connect(spin, &QSpinBox::valueChanged, &m_dialog, [this, editId, from](int value) {
                m_dialog.setItemText(editId, QString::number(value));
                if (from) {
                    OnFromChanged();
                } else {
                    OnToChanged();
                }
            });
        }
    }
    SetSpinRanges(m_lowest, m_highest, m_from, m_to);
    ShowRange(m_from, m_to);

    m_mode = m_controls.startRadio == m_controls.rangeRadio ? 1 : 0;
    const int other = m_mode == 1 ? m_controls.allRadio : m_controls.rangeRadio;
    if (auto* start = m_dialog.itemAs<QRadioButton>(m_controls.startRadio)) {
        start->setChecked(true);
        start->setFocus();
    }
    if (auto* unchecked = m_dialog.itemAs<QRadioButton>(other)) {
        unchecked->setChecked(false);
    }
    EnableRangeControls(m_mode == 1);
}

void CPupilRangeSelector::SetSpinRanges(int lowest, int highest, int from, int to) {
    if (auto* spin = m_dialog.itemAs<QSpinBox>(m_controls.fromSpin)) {
        const QSignalBlocker quiet(spin);
        spin->setRange(lowest, to);
        spin->setValue(from);
    }
    if (auto* spin = m_dialog.itemAs<QSpinBox>(m_controls.toSpin)) {
        const QSignalBlocker quiet(spin);
        spin->setRange(from, highest);
        spin->setValue(to);
    }
}

void CPupilRangeSelector::ShowRange(int from, int to) {
    if (from > to) {
        return;
    }
    m_dialog.setItemText(m_controls.fromEdit, QString::number(from));
    m_dialog.setItemText(m_controls.toEdit, QString::number(to));
}

void CPupilRangeSelector::EnableRangeControls(bool enable) {
    for (const int id : {m_controls.fromEdit, m_controls.toEdit, m_controls.fromSpin, m_controls.toSpin}) {
        m_dialog.enableItem(id, enable);
    }
    m_dialog.update();
}

void CPupilRangeSelector::OnFromChanged() {
    int from = readEdit(m_controls.fromEdit);
    const int bounded = std::clamp(from, m_lowest, std::max(m_lowest, m_to));
    if (bounded != from) {
        from = bounded;
        m_dialog.setItemText(m_controls.fromEdit, QString::number(from));
    }
    m_from = from;
    SetSpinRanges(m_lowest, m_highest, m_from, m_to);
    m_context.pupilRange() = {m_from, m_to};
}

void CPupilRangeSelector::OnToChanged() {
    int to = readEdit(m_controls.toEdit);
    const int bounded = std::clamp(to, std::min(m_from, m_highest), m_highest);
    if (bounded != to) {
        to = bounded;
        m_dialog.setItemText(m_controls.toEdit, QString::number(to));
    }
    m_to = to;
    SetSpinRanges(m_lowest, m_highest, m_from, m_to);
    m_context.pupilRange() = {m_from, m_to};
}

}  // namespace app
