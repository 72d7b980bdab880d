/*
 * Translates between stored codes and the texts shown for them, and supplies colours, picture
 * paths and the class label for display. Small constant tables are searched from the top by shared
 * templates, and an unknown entry yields a fallback: an empty name, -1 as the code, or black.
 * Picture names pass through pictureIn, which places bare ones below the program folder by way of
 * ImageFolderPath.
 */
#include "classdata/DisplayTables.h"

#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/text/WholeCharacters.h"

#include <QFileInfo>

namespace classdata {

namespace {

using platform::paint::ColorRef;
using platform::paint::rgb;

struct NameRow {
    int code;
    const char16_t* name;
};

constexpr NameRow kTermSystems[] = {{3, u"３学期制"}, {2, u"２学期制"}};
constexpr NameRow kEvaluationSteps[] = {{3, u"３段階"}, {5, u"５段階"}};

struct ColourRow {
    const char16_t* key;
    ColorRef colour;
};

constexpr ColourRow kMarkColours[] = {{u"A", rgb(255, 0, 0)},
                                      {u"B", rgb(0, 128, 0)},
                                      {u"C", rgb(0, 0, 139)},
                                      {u"D", rgb(171, 46, 128)},
                                      {u"E", rgb(189, 74, 42)}};
// The digits run against the letters: 4 has the red of A, 3 the green of B, 2 the dark blue of C
// and 1 the colour of D.
constexpr ColourRow kGradeDigitColours[] = {
    {u"1", rgb(171, 46, 128)}, {u"2", rgb(0, 0, 139)}, {u"3", rgb(0, 128, 0)}, {u"4", rgb(255, 0, 0)}};

template <size_t N>
QString nameOf(const NameRow (&table)[N], int code) {
    for (const NameRow& row : table) {
        if (row.code == code) {
            return QString::fromUtf16(row.name);
        }
    }
    return {};
}

// The name must match exactly, full-width digit included: "３段階" gives 3, but "3段階" gives -1.
template <size_t N>
int codeOf(const NameRow (&table)[N], const QString& name) {
    for (const NameRow& row : table) {
        if (name == row.name) {
            return row.code;
        }
    }
    return -1;
}

template <size_t N>
ColorRef colourOf(const ColourRow (&table)[N], const QString& key) {
    for (const ColourRow& row : table) {
        if (key == row.key) {
            return row.colour;
        }
    }
    return rgb(0, 0, 0);
}

constexpr int kLabelColumns = 3;

QString pictureIn(const QString& folder, const QString& fileName) {
    // A name with a slash counts as a complete path and is returned as it is. A bare "a.png" with
    // the folder "/Stuff/" becomes "Image/Stuff/a.png" after the program folder, and an empty name
    // gives the folder itself.
    if (!fileName.isEmpty() && fileName.contains(u'/')) {
        return fileName;
    }
    return ImageFolderPath(folder + fileName);
}

}  // namespace

QString TermSystemName(int code) {
    return nameOf(kTermSystems, code);
}

QString EvaluationStepsName(int code) {
    return nameOf(kEvaluationSteps, code);
}

int TermSystemCode(const QString& name) {
    return codeOf(kTermSystems, name);
}

int EvaluationStepsCode(const QString& name) {
    return codeOf(kEvaluationSteps, name);
}

ColorRef EvaluationMarkColour(const QString& mark) {
    return colourOf(kMarkColours, mark);
}

ColorRef GradeDigitColour(const QString& digit) {
    return colourOf(kGradeDigitColours, digit);
}

QString ImageFolderPath(const QString& subPath) {
    // No separator is added here, so the sub-path has to bring its leading slash.
    return platform::fs::programFolder() + u"Image"_qs + subPath;
}

QString StuffImagePath(const QString& fileName) {
    return pictureIn(u"/Stuff/"_qs, fileName);
}

QString MoralImagePath(const QString& fileName) {
    return pictureIn(u"/Moral/"_qs, fileName);
}

QString ClassLabel() {
    const classcontext::CClassContext* context = OpenClassContext();
    if (!context) {
        return {};
    }
    const classcontext::ClassHeader& header = context->screen().header;
    // The class name is substituted last, so a percent sign in it cannot be taken for a place
    // marker. Grade 3 and class name 1 give "(3年1組)".
    return u"(%1年%2組)"_qs.arg(header.grade).arg(header.className);
}

int DisplayColumns(const QString& text) {
    return static_cast<int>(platform::text::countCharacters(text, platform::text::Measure::Columns));
}

QString ClipToThreeColumns(const QString& text) {
    return platform::text::cutCharacters(text, kLabelColumns, platform::text::Measure::Columns);
}

bool IsSameFile(const QString& a, const QString& b) {
    const QFileInfo first(a);
    const QFileInfo second(b);
    // This check must come before the comparison: canonicalFilePath is empty for a missing file,
    // so two missing files would otherwise count as the same. Folders are refused too.
    if (!first.isFile() || !second.isFile()) {
        return false;
    }
    // Canonical paths resolve links and relative parts, so two spellings of one file match.
    return first.canonicalFilePath() == second.canonicalFilePath();
}

}  // namespace classdata
