/*
 * Expands one field into its cases and gathers the judged rows into a table. walkField goes
 * through ways in, ways out and answers in nested order and hands each case to the caller's run.
 * CaseTable takes the rows afterwards, because whether a lost case counts as a failure can depend
 * on the whole field.
 */
#include "tests/screens/WalkCases.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tests {

bool takes(const EditTarget& target, WayIn in) {
    switch (in) {
        case WayIn::Keys:
        case WayIn::KeysAhead:
            return true;
        case WayIn::PastedLine:
            return !target.direct;
        case WayIn::ComposedIme:
        case WayIn::OpenIme:
            return target.kind != EditKind::Spin && !target.direct;
    }
    return false;
}

bool answersWalked(WayIn in) {
    return in != WayIn::KeysAhead && in != WayIn::PastedLine;
}

std::vector<FieldCaseRow> walkField(const EditTarget& target, const std::vector<WayIn>& ins, std::size_t ways,
                                    const std::function<bool(WayIn, std::size_t)>& wanted, bool failedSave,
                                    const std::function<FieldCaseRow(const FieldCase&)>& run) {
    std::vector<FieldCaseRow> rows;
    for (WayIn in : ins) {
        if (!takes(target, in)) {
            continue;
        }
        for (std::size_t way = 0; way < ways; ++way) {
            if (!wanted(in, way)) {
                continue;
            }
            bool askedAtYes = false;
            // Yes must come first: its row tells whether No and Cancel are run for this pair. With
            // failedSave, a pair that asked at Yes gives four rows, one that did not gives two.
            for (WalkAnswer answer : {WalkAnswer::Yes, WalkAnswer::No, WalkAnswer::Cancel, WalkAnswer::FailedSave}) {
                if (answer != WalkAnswer::Yes && !answersWalked(in)) {
                    // Leaves the remaining answers, the failed save included, so such a way in
                    // gives one row per way out.
                    break;
                }
                if ((answer == WalkAnswer::No || answer == WalkAnswer::Cancel) && !askedAtYes) {
                    continue;
                }
                if (answer == WalkAnswer::FailedSave && !failedSave) {
                    continue;
                }
                rows.push_back(run({in, way, answer}));
                askedAtYes = askedAtYes || (answer == WalkAnswer::Yes && rows.back().asked);
            }
        }
    }
    return rows;
}

void CaseTable::add(const QString& row, bool pass) {
    ++cases;
    rows << row;
    if (!pass) {
        ++failed;
        ADD_FAILURE() << row.toStdString();
    }
}

void CaseTable::addField(std::vector<FieldCaseRow> field, const QString& store) {
    // Looked up over all rows before any is changed; a single kept row leaves every lost one
    // failing.
    const bool kept = std::any_of(field.begin(), field.end(), [](const FieldCaseRow& row) { return row.kept; });
    for (FieldCaseRow& row : field) {
        if (!store.isEmpty() && !kept && row.lost) {
            row.text.replace(u"| × "_qs, u"| ○ 離れて保存されない欄(どの離れ方でも%1に届かない) ← × "_qs.arg(store));
            row.pass = true;
        }
        add(row.text, row.pass);
    }
}

}  // namespace tests
