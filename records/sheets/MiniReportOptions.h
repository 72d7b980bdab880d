#pragma once

#include <QString>

#include <array>

namespace records {

// The viewpoints a mini report card can show, in the order of MiniReportOptions::viewpoints: 国語 101-104, 151,
// 152, 105; 社会 201-204; 算数 301-304; 理科 401-404; 英語 504-506.
inline constexpr int kMiniReportViewpoints = 22;
inline constexpr std::array<int, kMiniReportViewpoints> kMiniReportViewpointCodes = {
    101, 102, 103, 104, 151, 152, 105, 201, 202, 203, 204, 301, 302, 303, 304, 401, 402, 403, 404, 504, 505, 506};

// The subjects of a card by their bit of the subject mask: 国語, 社会, 算数, 理科, 英語.
inline constexpr std::array<int, 5> kMiniReportSubjects = {10, 20, 30, 40, 50};

// What the mini report card screen hands its cards and its subject switch: the pupil, the term, the card kind,
// the subjects and viewpoints shown, the marker and the title.
struct MiniReportOptions {
    int pupil = 0;      // 児童管理番号
    int termIndex = 0;  // into the class's term list
    int material = 2;   // 1 one example, 2 two examples, 3 radar with opinions, 4 radar without
    int subjectMask = 0;
    int marker = 0;  // 0 none, 1 class average, 2 expected score
    bool languageCombined = false;
    bool attitudeShown = false;
    std::array<bool, kMiniReportViewpoints> viewpoints{};
    QString title;  // up to 15 characters

    // The mask bit of a subject; 0 for a subject a card does not show.
    static int SubjectBit(int subjectCode) {
        for (size_t i = 0; i < kMiniReportSubjects.size(); ++i) {
            if (kMiniReportSubjects[i] == subjectCode) {
                return 1 << i;
            }
        }
        return 0;
    }
};

}  // namespace records
