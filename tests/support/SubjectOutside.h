#pragma once

#include "classcontext/CClassContext.h"

#include <algorithm>

namespace tests {

// Marks the subject as out on another computer in the loaded class, as a take-out leaves it.
inline void MarkSubjectOutside(classcontext::CClassContext& context, int subjectCode) {
    auto& states = context.takeOutStates();
    const auto found = std::find_if(states.begin(), states.end(),
                                    [subjectCode](const auto& s) { return s.subjectCode == subjectCode; });
    if (found != states.end()) {
        found->outside = true;
        return;
    }
    classcontext::_stTakeOutState out;
    out.subjectCode = subjectCode;
    out.outside = true;
    states.push_back(out);
}

}  // namespace tests
