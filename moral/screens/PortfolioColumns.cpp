/*
 * Turns marks and term choices into what the portfolio shows: a text colour, the next mark after a
 * click, and a sheet name. The functions keep no state.
 */
#include "moral/screens/PortfolioColumns.h"

#include "controls/grid/GridConstants.h"

namespace moral::screens {

platform::paint::ColorRef MarkTextColour(const QString& text) {
    if (text.isEmpty()) {
        return controls::kDefaultColor;
    }
    // Text that is not a number converts to 0 and so ends in the default branch.
    switch (text.toInt()) {
        case 4:
            return 0x0000FF;  // RGB(255, 0, 0)
        case 3:
            return 0x008000;  // RGB(0, 128, 0)
        case 2:
        case 1:
            return 0x8B0000;  // RGB(0, 0, 139)
        default:
            return 0x000000;
    }
}

QString NextCycledMark(const QString& text) {
    if (text == u"4") {
        return u"3"_qs;
    }
    if (text == u"3") {
        return u"2"_qs;
    }
    if (text == u"2") {
        return u"1"_qs;
    }
    if (text == u"1") {
        return QString();
    }
    return u"4"_qs;
}

QString MoralPortfolioSheetName(int grade, const QString& className, bool twoTerms, int termIndex) {
    static const char16_t* const kThreeTerms[] = {u"１学期", u"２学期", u"３学期"};
    static const char16_t* const kTwoTerms[] = {u"前期", u"後期"};
    const int last = twoTerms ? 1 : 2;
    // With two terms an index of 2 becomes 1 and gives 後期, which keeps the lookup inside the
    // shorter array.
    const int index = std::clamp(termIndex, 0, last);
    const QString term = QString::fromUtf16(twoTerms ? kTwoTerms[index] : kThreeTerms[index]);
    // The two-argument arg fills %2 and %3 in one pass, so a %3 inside the class name is not
    // replaced.
    return u"%1年%2組・%3"_qs.arg(grade).arg(className, term);
}

}  // namespace moral::screens
