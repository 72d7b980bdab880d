#pragma once

#include "common/ExactRates.h"

#include <QString>

#include <array>
#include <vector>

namespace totals {

// The five subjects the result lists offer, in the order of their groups and of the context's selection flags.
inline constexpr std::array<int, 5> kListSubjects = {10, 20, 30, 40, 50};
// Their fixed names as the lists head their groups.
inline constexpr std::array<const char16_t*, 5> kListSubjectNames = {u"国語", u"社会", u"算数", u"理科", u"英語"};
inline constexpr int kJapanese = 10;
// "総合": the criterion of all chosen subjects together, first in the criterion list.
inline constexpr char16_t kOverallCriterionName[] = u"総合";

// One line of the pupil result list: who it is and the pupil's rank in the grade.
struct GradeRankEntry {
    int attendanceNumber = 0;  // 出席番号
    int classPosition = 0;     // the class's place among the taking-part classes, from 0
    int rank = 0;              // from 1
};

// The choices a result-list screen hands its report definition.
struct GradeTotalListOptions {
    // Per subject of kListSubjects: chosen.
    std::array<bool, kListSubjects.size()> chosen{};
    // 漢字 and 言葉 shown together as 言語 (the class list).
    bool language = false;
    int chosenCount = 0;
    // 0 attendance-number order, 1 achievement order (the pupil list).
    int order = 1;
    // The criterion list's selection: 0 "総合", otherwise the criterion subject at index - 1.
    int criterion = 0;
    std::vector<int> criterionCodes;
    std::vector<QString> criterionNames;
    std::vector<GradeRankEntry> rankEntries;
    // The chosen subjects in kListSubjects order.
    std::vector<int> chosenCodes;

    bool isChosen(int subjectCode) const;
    // chosenCount and chosenCodes from the flags.
    void RebuildChosenCodes();
};

// A rate as the lists print it, from the exact ratio (points over full marks, or a mean of such): the percentage to
// one decimal rounded half up ("87.3" for 87.25 %, "0.0"), "100" for 100, nothing when there is no rate.
QString FormatRateText(const common::ExactFraction& ratio);

}  // namespace totals
