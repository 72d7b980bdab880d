#pragma once

#include "classcontext/CEvalItemList.h"
#include "classcontext/ClassRecords.h"

#include <QString>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace evalscreens {

// The rules of the evaluation item editor's rows, apart from its window.

inline constexpr int kEditorItemRows = 14;
inline constexpr int kEmptyRowRank = 99;
inline constexpr int kEmptyRowForm = -1;
inline constexpr int kUnsetThreshold = -1;
// New item codes start here above 教科コード × 100.
inline constexpr int kFirstOwnItemOffset = 50;

// A row of the editor that holds no item: no code, ランク 99, no input form.
classcontext::_stEvalItem EmptyItemRow();

// The subject's items in their stored order, then empty rows up to the editor's 14; more than 14 are all kept. An
// item without a name is a cleared item kept in its row, so that the rows below stay where they were: the editor
// shows it as an empty row.
std::vector<classcontext::_stEvalItem> EditorItemRows(const classcontext::CEvalItemList::Items& items);

// Why the thresholds of a named row (A to D, unset ones -1) cannot be saved with the class's evaluation levels;
// nullopt when they can. Only the first (levels - 1) values count.
std::optional<QString> ThresholdProblem(const QString& name, const std::array<int, 4>& values, int levels);

// The items a save writes: the rows shown (the first 14; a row without a name that was never saved is left out;
// ランク by row, 99 without a name) and, unchanged, the stored items beyond them, so that they and their
// evaluations survive the save. A saved item whose name was cleared stays as its row's place holder, without its
// evaluations (the writer deletes those). Items without a code get one: the master item's of the same name unless
// another item, anywhere in the list, has that code, else the next code from 教科コード × 100 + 50 above every
// code in the rows and before it. No two items ever share a code, and a new item never takes one of previousCodes
// (the subject's codes before this save): a cleared item's evaluations are no new item's.
std::vector<classcontext::_stEvalItem> ItemsToSave(
    const std::vector<classcontext::_stEvalItem>& rows, int subjectCode,
    const std::map<QString, const classcontext::_stEvalItem*>& masterItems, const std::set<int>& previousCodes = {});

inline constexpr char16_t kThresholdsMissingMessage[] = u"全ての評価基準を設定してください。";
inline constexpr char16_t kThresholdsOrderMessage[] = u"「%1」の評価基準を %2 になるように設定してください。";

}  // namespace evalscreens
