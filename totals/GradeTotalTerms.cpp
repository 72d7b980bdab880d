/*
 * Lists the term columns; any division other than 2 gets three terms, year last.
 */
#include "totals/GradeTotalTerms.h"

namespace totals {

std::vector<GradeTotalTerm> GradeTotalTerms(int termDivision) {
    if (termDivision == 2) {
        return {{4, u"前"_qs}, {5, u"後"_qs}, {0, u"年間"_qs}};
    }
    return {{1, u"1"_qs}, {2, u"2"_qs}, {3, u"3"_qs}, {0, u"年間"_qs}};
}

}  // namespace totals
