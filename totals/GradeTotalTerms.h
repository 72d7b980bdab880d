#pragma once

#include <QString>

#include <vector>

namespace totals {

// A column of a term group: the term code (0 the whole year) and its heading.
struct GradeTotalTerm {
    int code = 0;
    QString label;
};

// "1", "2", "3", "年間" for three terms; "前", "後", "年間" for two.
std::vector<GradeTotalTerm> GradeTotalTerms(int termDivision);

}  // namespace totals
