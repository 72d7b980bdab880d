/*
 * Turns a subject's stored evaluation items into editor rows, checks a row's thresholds, and turns
 * the rows back into the list to store. EditorItemRows pads with EmptyItemRow, and ItemsToSave
 * drops that padding again by skipping shown rows with neither name nor code. ItemsToSave does not
 * look at thresholds, so ThresholdProblem has to be asked before it. The functions share no state
 * and work on copies, so the caller's items and rows stay unchanged.
 */
#include "evalscreens/EvEditItemRows.h"

#include "store/ClassValues.h"

#include <algorithm>

namespace evalscreens {

namespace {
using store::classxml::kFiveLevels;
constexpr char16_t kThreeLevelOrder[] = u"A > B";
constexpr char16_t kFiveLevelOrder[] = u"A > B > C > D";
}  // namespace

classcontext::_stEvalItem EmptyItemRow() {
    classcontext::_stEvalItem empty;
    empty.rank = kEmptyRowRank;
    empty.inputFormat = kEmptyRowForm;
    return empty;
}

std::vector<classcontext::_stEvalItem> EditorItemRows(const classcontext::CEvalItemList::Items& items) {
    std::vector<classcontext::_stEvalItem> rows;
    for (const classcontext::_stEvalItem* item : items) {
        rows.push_back(*item);
    }
    while (rows.size() < kEditorItemRows) {
        rows.push_back(EmptyItemRow());
    }
    return rows;
}

std::optional<QString> ThresholdProblem(const QString& name, const std::array<int, 4>& values, int levels) {
    // Five levels give 4 thresholds to check, three levels give 2. The clamp keeps the index
    // inside the array for other counts; with one level or fewer nothing is checked.
    const int counted = std::clamp(levels - 1, 0, static_cast<int>(values.size()));
    for (int i = 0; i < counted; ++i) {
        // Unset values are looked for first because 80, -1 would pass the descending test below.
        if (values[i] == kUnsetThreshold) {
            return QString::fromUtf16(kThresholdsMissingMessage);
        }
    }
    for (int i = 1; i < counted; ++i) {
        if (values[i] >= values[i - 1]) {
            return QString::fromUtf16(kThresholdsOrderMessage)
                .arg(name, QString::fromUtf16(levels == kFiveLevels ? kFiveLevelOrder : kThreeLevelOrder));
        }
    }
    return std::nullopt;
}

std::vector<classcontext::_stEvalItem> ItemsToSave(
    const std::vector<classcontext::_stEvalItem>& rows, int subjectCode,
    const std::map<QString, const classcontext::_stEvalItem*>& masterItems, const std::set<int>& previousCodes) {
    std::vector<classcontext::_stEvalItem> saved;
    const std::size_t shown = std::min<std::size_t>(rows.size(), kEditorItemRows);
    // Subject 3 starts at 349, so its first new code is 350 unless the rows or previousCodes hold
    // a higher one.
    int highest = subjectCode * 100 + kFirstOwnItemOffset - 1;
    for (const classcontext::_stEvalItem& row : rows) {
        highest = std::max(highest, row.itemCode);
    }
    if (!previousCodes.empty()) {
        highest = std::max(highest, *previousCodes.rbegin());
    }
    // A code is taken by any row that keeps one, above or below this row, by a code given in this save and by a
    // code the subject's items held before it.
    const auto holds = [](int code) { return [code](const auto& item) { return item.itemCode == code; }; };
    const auto codeTaken = [&](int code) {
        return std::any_of(rows.begin(), rows.end(), holds(code)) ||
               std::any_of(saved.begin(), saved.end(), holds(code)) || previousCodes.contains(code);
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        classcontext::_stEvalItem item = rows[i];
        if (i < shown) {
            const bool named = !item.itemName.isEmpty();
            if (!named && item.itemCode == 0) {
                continue;
            }
            // The rank follows the position, gaps included: a named row at index 2 gets 3 even
            // when the row above it is blank.
            item.rank = named ? static_cast<int>(i) + 1 : kEmptyRowRank;
            item.inputFormat = item.inputFormat == 1 ? 1 : 0;
            item.subjectCode = subjectCode;
        }
        if (item.itemCode == 0) {
            const auto master = masterItems.find(item.itemName);
            // Of two new rows with the same master name, the first takes the master's code; the
            // second finds it in saved and gets the next number.
            if (master != masterItems.end() && !codeTaken(master->second->itemCode)) {
                item.itemCode = master->second->itemCode;
            } else {
                item.itemCode = ++highest;
            }
        }
        // A master code can lie above highest, and ++highest does not ask codeTaken, so the mark
        // has to be raised here to keep later codes unique.
        highest = std::max(highest, item.itemCode);
        saved.push_back(std::move(item));
    }
    return saved;
}

}  // namespace evalscreens
