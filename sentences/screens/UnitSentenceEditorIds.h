#pragma once

#include "pupils/CChildSelectBaseDlg.h"

#include <vector>

// The per-unit sentence editor (dialog 208) and the mini-report-card sentence editor (dialog 210): the same roles
// under their own control ids.
namespace sentences::screens {

// One sentence's edit, lock box and regenerate button.
struct SentenceControlIds {
    int edit = 0;
    int lock = 0;
    int regenerate = 0;
};

struct UnitSentenceEditorIds {
    int templateId = 0;
    pupils::ChildSelectControlIds base;
    int subjectCombo = 0;
    int unitCombo = 0;
    int prevUnit = 0;
    int nextUnit = 0;
    SentenceControlIds twoExamples;
    SentenceControlIds oneExample;
    int advice = 0;
    // The controls that take the main frame's label font.
    std::vector<int> labels;
};

// Dialog 208.
inline const UnitSentenceEditorIds kUnitEditorIds = {
    208,
    {{5224, 5223, 5209, 5211, 5210}, 1182, 5414, 5219},
    3137,
    5215,
    7094,
    7095,
    {5169, 5221, 5216},
    {5170, 5220, 5217},
    5222,
    {5411, 5207, 5208, 5412, 5225, 5413, 5213, 5214, 5221, 5220, 5216, 5217, 1182, 5414, 5219}};

// Dialog 210 and its additions: the period combo and the overall sentence (総評).
inline const UnitSentenceEditorIds kMiniReportEditorIds = {
    210,
    {{8533, 8525, 8527, 8521, 8522}, 8547, 8548, 8549},
    8528,
    8534,
    7094,
    7095,
    {8500, 8537, 8536},
    {8501, 8539, 8540},
    8546,
    {8523, 8524, 8526, 8531, 8530, 8532, 8550, 8535, 8538, 8537,
     8539, 8536, 8540, 8541, 8542, 8543, 8544, 8547, 8548, 8549}};
inline constexpr int kMiniReportPeriodCombo = 8529;
inline constexpr SentenceControlIds kOverallSentenceIds = {5507, 8543, 8544};
inline constexpr int kOverallAdvice = 8545;

inline constexpr int kExternalWorkLabel = pupils::kChildSelectTitleStatic;

// The main frame's fonts the editors use.
inline constexpr int kTextFont = 0;
inline constexpr int kLabelFont = 1;

inline constexpr char16_t kLoadingText[] = u"読み込み中...";
inline constexpr char16_t kSavingText[] = u"保存中...";

}  // namespace sentences::screens
