#pragma once

#include "tests/screens/EditWalk.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <vector>

namespace tests {

// The cases both walks (the screens' and the one outside them) run on a field: each way in the field takes, each way
// out kept for it, each with its answers; and the table they go into.

// Whether the way in reaches the target: the keys reach any; a paste needs a field or an editor (a mark takes a key
// at once); a composition a field or an editor that is not a spin box's.
bool takes(const EditTarget& target, WayIn in);

// Whether the way in is walked with every answer: the keys typed ahead and the paste are about what lands, which
// the first answer shows.
bool answersWalked(WayIn in);

// A case: a way in, a way out (its place in the window's ways) and an answer to the questions.
struct FieldCase {
    WayIn in = WayIn::Keys;
    std::size_t way = 0;
    WalkAnswer answer = WalkAnswer::Yes;
};

// A case as it was judged: its row of the table, whether it passed, whether it met a question, whether what was
// typed reached where the window keeps it, and whether it was lost (neither kept nor given up).
struct FieldCaseRow {
    QString text;
    bool pass = false;
    bool asked = false;
    bool kept = false;
    bool lost = false;
};

// Runs the cases of one field: each way in of `ins` the target takes and each way out `wanted` keeps for it (asked
// once a pair, in order), answered はい, then いいえ and キャンセル where はい met a question, and with `failedSave`
// once with a save that fails; only はい where the way in is not walked with every answer.
std::vector<FieldCaseRow> walkField(const EditTarget& target, const std::vector<WayIn>& ins, std::size_t ways,
                                    const std::function<bool(WayIn, std::size_t)>& wanted, bool failedSave,
                                    const std::function<FieldCaseRow(const FieldCase&)>& run);

// The table of a walk: its rows, how many cases, how many failed; a failed case fails the test with its row.
struct CaseTable {
    QStringList rows;
    int cases = 0;
    int failed = 0;
    void add(const QString& row, bool pass);
    // The cases of a field. With `store`, a field no case of which kept what was typed is not one the window keeps
    // (it is what a command works with: a range, a password checked): its lost cases pass, so marked, naming where
    // nothing reached (the archive, a store).
    void addField(std::vector<FieldCaseRow> field, const QString& store = {});
};

}  // namespace tests
