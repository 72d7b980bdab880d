#pragma once

#include "platform/paint/ColorRef.h"

namespace moral {

// The meanings of the class analysis's marks: the legend of the list page, on paper and under the report on the
// screen alike.
struct MarkMeaning {
    const char16_t* mark;
    const char16_t* meaning;
};

inline constexpr char16_t kLegendTitle[] = u"マークの意味";
inline constexpr char16_t kUnderstandingLegendHeading[] = u"理解";
inline constexpr char16_t kActionLegendHeading[] = u"行動";

inline constexpr MarkMeaning kUnderstandingLegend[] = {
    {u"◎", u"とてもよく理解している"},
    {u"○", u"理解している"},
    {u"▲", u"これから理解していきたい"},
};
// The first three stand in the left block, the rest in the right.
inline constexpr MarkMeaning kActionLegend[] = {
    {u"◎+", u"最も適切な行動をする意欲が非常に高い"},
    {u"◎0", u"最も適切な行動をする意欲がある"},
    {u"◎-", u"最も適切な行動はわかっているが,実行に迷いがある"},
    {u"○+", u"妥当な行動をする意欲が非常に高い"},
    {u"○0", u"妥当な行動をする意欲がある"},
    {u"○-", u"妥当な行動はわかっているが,実行に迷いがある"},
    {u"▲", u"これから道徳的な行動について学んでいきたい"},
};
inline constexpr int kActionLegendLeftBlock = 3;

// The best mark of each stands on its own colour.
inline constexpr platform::paint::ColorRef kUnderstandingBest = 0x4FD5FF;
inline constexpr platform::paint::ColorRef kActionBest = 0xCCFF99;

}  // namespace moral
