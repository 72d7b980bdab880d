#pragma once

#include "classdata/EvaluationMarks.h"
#include "store/ClassValues.h"
#include "store/StoredText.h"

#include <QString>

#include <cstdint>

namespace records {

using store::UnsignedField;

// An opinion (所見) as the class stores it: 255 characters at most.
inline constexpr int kOpinionLength = 255;

inline constexpr int kJapaneseSubject = 10;
// 国語's merged viewpoint 言語 and its two parts 漢字 and 言葉.
using store::classxml::kKanjiViewpoint;
using store::classxml::kLanguageViewpoint;
using store::classxml::kWordsViewpoint;
inline const QString& kLanguageName = store::classxml::kLanguageViewpointName;
inline const QString& kKanjiName = store::classxml::kKanjiViewpointName;
inline const QString& kWordsName = store::classxml::kWordsViewpointName;

// A viewpoint named 関意態 or 態度: the attitude viewpoint of its subject.
inline bool IsAttitudeName(const QString& name) {
    return name == QStringView(classdata::kAttitudeViewpoint) ||
           name == QStringView(classdata::kEnglishAttitudeViewpoint);
}

}  // namespace records
