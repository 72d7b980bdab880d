#pragma once

#include "classcontext/CEvalItemList.h"
#include "classcontext/ClassRecords.h"

#include <QString>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace evalscreens {

// The rules of the evaluation item editor's rows, apart from its window.

inline constexpr int kEditorItemRows = 14;
inline constexpr int kEmptyRowRank = 99;
inline constexpr int kEmptyRowForm = -1;
inline constexpr int kUnsetThreshold = -1;
// New item codes start here above 教科コード × 100.
inline constexpr int kFirstOwnItemOffset = 50;

// The subject's items in their stored order, then empty rows up to the editor's 14; more than 14 are all kept.
std::vector<classcontext::_stEvalItem> EditorItemRows(const classcontext::CEvalItemList::Items& items);

// Why the thresholds of a named row (A to D, unset ones -1) cannot be saved with the class's evaluation levels;
// nullopt when they can. Only the first (levels - 1) values count.
std::optional<QString> ThresholdProblem(const QString& name, const std::array<int, 4>& values, int levels);

// The items a save writes: the rows shown (the first 14; a row without a name that was never saved is left out;
// ランク by row, 99 without a name) and, unchanged, the stored items beyond them, so that they and their
// evaluations survive the save. Items without a code get one: the master item's of the same name unless another
// item, anywhere in the list, has that code, else the next code from 教科コード × 100 + 50 above every code in the
// rows and before it. No two items ever share a code.
std::vector<classcontext::_stEvalItem> ItemsToSave(
    const std::vector<classcontext::_stEvalItem>& rows, int subjectCode,
    const std::map<QString, const classcontext::_stEvalItem*>& masterItems);

inline constexpr char16_t kThresholdsMissingMessage[] = u"全ての評価基準を設定してください。";
inline constexpr char16_t kThresholdsOrderMessage[] = u"「%1」の評価基準を %2 になるように設定してください。";

}  // namespace evalscreens
