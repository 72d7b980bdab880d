// The evaluation item editor's save, subject change and leaving: every way out of an edit asks first.
#include "classcontext/CClassContext.h"
#include "classcontext/ClassContextLoaders.h"
#include "common/MessageCaptions.h"
#include "evalitems/EvaluationItems.h"
#include "evalscreens/CEvEdit.h"
#include "evalscreens/EvEditIds.h"
#include "evalscreens/EvEditItemRows.h"
#include "platform/notices/Progress.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace evalscreens {

using namespace evedit;

namespace {

using platform::notices::ProgressStep;

// Not constexpr: GCC cannot compare the text's address at compile time in the sanitizer build.
const ProgressStep kSaving{10, kSavingText};
// Reported once the writer has succeeded. The steps share one text, and their numbers rise in the
// order Save() reports them: 10, 40, 50, 60, 80.
const ProgressStep kSaved{40, kSavingText};
const ProgressStep kItemsReloaded{50, kSavingText};
const ProgressStep kSubjectsReloaded{60, kSavingText};
const ProgressStep kCriteriaReloaded{80, kSavingText};

QString saveText(const char16_t* t) {
    return QString::fromUtf16(t);
}

bool refuse(QWidget* owner, const QString& message) {
    platform::ui::messageBox(owner, message, saveText(common::kErrorCaption), platform::ui::MessageIcon::Information);
    return false;
}

}  // namespace

// Collects the grids into a copy, checks it, asks about cleared items, and only then writes. True
// means that the caller may go on, which includes the cases with nothing to write: no edits, a
// taken-out subject, or subject 0. Every false leaves m_rows, m_reset and the change marks as they
// were.
bool CEvEdit::Save() {
    if (!IsEdited() || m_takenOut || m_subject == 0) {
        return true;
    }
    // Starting from the shown rows keeps the fields the grid does not hold, and lets a refusal
    // further down drop the half-read copy without touching m_rows.
    std::vector<classcontext::_stEvalItem> edited = m_rows;
    for (int row = 0; row < kItemRows && row < m_items.GetRowCount(); ++row) {
        classcontext::_stEvalItem& item = edited[static_cast<std::size_t>(row)];
        item.itemName = m_items.GetCellTextAt(kNameColumn, row).value_or(QString());
        if (item.itemName.isEmpty() && item.itemCode == 0) {
            continue;
        }
        // A name typed into an empty row, or into a row whose name was cleared, is a new item: the cleared item's
        // evaluations are not its. The item's own name typed back keeps it.
        const classcontext::_stEvalItem& shown = m_rows[static_cast<std::size_t>(row)];
        // Say the row shows code 7 under the name A. Cleared and then filled with B, it becomes a
        // new item with code 0; renamed to B without being emptied first, it keeps code 7.
        if (!item.itemName.isEmpty() && (shown.itemName.isEmpty() || (m_emptied[static_cast<std::size_t>(row)] &&
                                                                      item.itemName != shown.itemName))) {
            item.itemCode = 0;
        }
        item.used = m_items.GetCellTextAt(kUsedColumn, row).value_or(QString()).startsWith(u'1');
        item.inputFormat = m_items.GetCellTextAt(kFormColumn, row).value_or(QString()) == saveText(kNumberForm) ? 1 : 0;
        // A cleared item stays in its row, unused and without a name; its evaluations go (the writer deletes them).
        if (item.itemName.isEmpty()) {
            continue;
        }
        const std::array<int, 4> values = readThresholds(m_items, row, kFirstItemMarkColumn);
        if (const std::optional<QString> problem = ThresholdProblem(item.itemName, values, m_levels)) {
            return refuse(this, *problem);
        }
        item.thresholdA = values[0];
        item.thresholdB = values[1];
        // Only five levels use the third and fourth threshold; otherwise both are stored as 0,
        // whatever readThresholds() returned.
        item.thresholdC = m_levels == 5 ? values[2] : 0;
        item.thresholdD = m_levels == 5 ? values[3] : 0;
    }
    // An item the teacher cleared goes with its evaluations: she is told which before anything is written.
    QStringList removed;
    // Compares each shown item with its edited row: one that lost its name, or whose code was
    // reset to 0 because another name replaced it, goes on the list under its old name.
    for (std::size_t row = 0; row < edited.size() && row < static_cast<std::size_t>(kItemRows); ++row) {
        const classcontext::_stEvalItem& shown = m_rows[row];
        if (shown.itemCode != 0 && !shown.itemName.isEmpty() &&
            (edited[row].itemName.isEmpty() || edited[row].itemCode == 0)) {
            removed << shown.itemName;
        }
    }
    if (!removed.isEmpty() &&
        platform::ui::messageBox(this,
                                 saveText(kClearedItemsQuestion).arg(removed.join(saveText(kClearedItemsSeparator))),
                                 saveText(common::kDeleteCaption), platform::ui::MessageIcon::Question,
                                 platform::ui::MessageButtons::YesNo) != platform::ui::IDYES) {
        // The edits stay as they are, to be saved again or given up.
        return false;
    }
    // -1 stands for an overall row that was neither reset nor edited. Its thresholds are then
    // passed on as last known, without a check, and the overall members are left alone after the
    // save.
    int overallForm = -1;
    std::array<int, 4> overall = m_overallThresholds;
    if (m_reset || !m_overall.changedCells().empty()) {
        overall = readThresholds(m_overall, 0, kFirstRowMarkColumn);
        if (const std::optional<QString> problem = ThresholdProblem(saveText(kOverallTitle), overall, m_levels)) {
            return refuse(this, *problem);
        }
        overallForm = m_overall.GetCellTextAt(kRowFormColumn, 0).value_or(QString()) == saveText(kNumberForm) ? 1 : 0;
    }

    // New items take the code of this subject's master item of the same name.
    std::map<QString, const classcontext::_stEvalItem*> masters;
    classcontext::CEvalItemList::Items defaults;
    m_context.evalItems().GetDefaultItemsOfSubject(defaults, m_subject);
    for (const classcontext::_stEvalItem* item : defaults) {
        // emplace keeps the first entry, so of two master items with one name the earlier in the
        // context's list counts.
        masters.emplace(item->itemName, item);
    }
    classcontext::CEvalItemList::Items previous;
    m_context.evalItems().GetItemsOfSubject(previous, m_subject);
    std::set<int> previousCodes;
    for (const classcontext::_stEvalItem* item : previous) {
        previousCodes.insert(item->itemCode);
    }
    const std::vector<classcontext::_stEvalItem> items = ItemsToSave(edited, m_subject, masters, previousCodes);
    // Negative values are raised to 0 for the writer only; m_overallThresholds later takes the
    // values as read.
    const classdata::EvaluationThresholds t{std::max(overall[0], 0), std::max(overall[1], 0), std::max(overall[2], 0),
                                            std::max(overall[3], 0)};
    platform::notices::reportProgress(kSaving);
    if (!evalitems::SaveEvaluationItems(t, m_subject, m_attitudeViewpoint, overallForm, items, previous, m_context,
                                        m_service)) {
        // The edits stay as they are, to be saved again or given up.
        platform::notices::reportProgress(platform::notices::kProgressCleared);
        return false;
    }
    platform::notices::reportProgress(kSaved);
    // The rows now stand for the saved items, codes given on this save included.
    std::size_t saved = 0;
    // Hands the saved items back to their rows. This needs ItemsToSave() to keep the row order and
    // to leave out just the rows without name and code: rows A, blank, B give two items, so row 0
    // takes the first, row 1 stays blank and row 2 takes the second.
    for (std::size_t row = 0; row < edited.size() && saved < items.size(); ++row) {
        if (row < static_cast<std::size_t>(kItemRows) && edited[row].itemName.isEmpty() && edited[row].itemCode == 0) {
            m_rows[row] = edited[row];
            continue;
        }
        m_rows[row] = items[saved++];
    }
    m_emptied.assign(m_rows.size(), false);
    if (overallForm != -1) {
        m_overallThresholds = overall;
        m_overallForm = overallForm;
    }
    // masters and previous hold pointers got from the context, so their last use has to come
    // before this reload. With no loaders installed the context is not reloaded and the progress
    // goes straight on to complete.
    if (classcontext::ClassContextLoaders* loaders = classcontext::InstalledClassContextLoaders()) {
        loaders->LoadEvaluationItems(m_context, false);
        platform::notices::reportProgress(kItemsReloaded);
        loaders->LoadSubjectsForGrade(m_context);
        platform::notices::reportProgress(kSubjectsReloaded);
        loaders->LoadUnitViewpointCriteria(m_context);
        platform::notices::reportProgress(kCriteriaReloaded);
    }
    clearChanges();
    m_reset = false;
    platform::notices::reportProgress(platform::notices::kProgressComplete);
    return true;
}

void CEvEdit::changeSubject() {
    auto* combo = itemAs<QComboBox>(kSubjectCombo);
    if (!combo) {
        return;
    }
    const int chosen = combo->currentData().toInt();
    if (chosen == m_subject) {
        return;
    }
    // Puts the combo back on the subject still being edited; the blocker keeps this from being
    // signalled as another choice by the user.
    const auto back = [&] {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(combo->findData(m_subject));
    };
    if (IsEdited()) {
        switch (platform::ui::messageBox(this, saveText(kEditedQuestion), saveText(common::kSaveCaption),
                                         platform::ui::MessageIcon::Question,
                                         platform::ui::MessageButtons::YesNoCancel)) {
            case platform::ui::IDYES:
                if (!Save()) {
                    back();
                    return;
                }
                break;
            case platform::ui::IDNO:
                break;
            default:
                back();
                return;
        }
    }
    // m_subject moves on only after Save() has run, because Save() writes under m_subject.
    m_subject = chosen;
    m_context.SelectSubject(m_subject);
    // Left set, the flag would make the next Save() treat the new subject's overall row as
    // changed.
    m_reset = false;
    applyLockState();
    loadSubject(false);
    fillGrids();
}

void CEvEdit::apply(bool close) {
    if (m_takenOut) {
        return;
    }
    if (platform::ui::messageBox(this, saveText(kApplyQuestion), saveText(common::kSaveCaption),
                                 platform::ui::MessageIcon::Question,
                                 platform::ui::MessageButtons::YesNo) != platform::ui::IDYES) {
        return;
    }
    if (Save() && close) {
        endDialog(kResult);
    }
}

// Yes closes only after a successful save, No closes and drops the edits, and any other answer
// stays. The result is kResult either way, so the opener cannot tell from it whether anything was
// saved.
void CEvEdit::leave() {
    if (!IsEdited()) {
        endDialog(kResult);
        return;
    }
    switch (platform::ui::messageBox(this, saveText(kLeaveQuestion), saveText(common::kSaveCaption),
                                     platform::ui::MessageIcon::Question, platform::ui::MessageButtons::YesNoCancel)) {
        case platform::ui::IDYES:
            if (Save()) {
                endDialog(kResult);
            }
            break;
        case platform::ui::IDNO:
            endDialog(kResult);
            break;
        default:
            break;
    }
}

}  // namespace evalscreens
