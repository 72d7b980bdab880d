#pragma once

#include "platform/paint/ColorRef.h"

#include <QString>

namespace classdata {

// Small fixed tables and texts the screens share.

// "３学期制" and "２学期制" for 3 and 2; empty for any other code.
QString TermSystemName(int code);
// "３段階" and "５段階" for 3 and 5; empty for any other code.
QString EvaluationStepsName(int code);
// The codes of those names; -1 for any other text.
int TermSystemCode(const QString& name);
int EvaluationStepsCode(const QString& name);

// The colour of an evaluation mark ("A" to "E") and of a grade digit ("1" to "4"); black for anything else.
platform::paint::ColorRef EvaluationMarkColour(const QString& mark);
platform::paint::ColorRef GradeDigitColour(const QString& digit);

// The picture folder "Image" of the program folder followed by the sub-path.
QString ImageFolderPath(const QString& subPath);
// A picture name without a folder becomes a picture of "Image/Stuff/" ("Image/Moral/"); a path stays as it is.
QString StuffImagePath(const QString& fileName);
QString MoralImagePath(const QString& fileName);

// "(%d年%s組)" with the open class's grade and class name.
QString ClassLabel();
// The columns the text takes, a half-width character one and any other two.
int DisplayColumns(const QString& text);
// The leading characters of the text that fit three columns, a half-width character taking one and any other two.
QString ClipToThreeColumns(const QString& text);
// Both paths name the same file (both must exist).
bool IsSameFile(const QString& a, const QString& b);

}  // namespace classdata
