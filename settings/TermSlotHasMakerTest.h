#pragma once

#include "classcontext/ClassRecords.h"

#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace settings {

// Whether the subject's test slot that covers the term uses the maker's tests (1) or a self-made one (0). A slot of
// every term or of the term itself answers first. Slots of the other term system (a class that changed from three
// terms to two, or back) cover the term as the terms overlap, and the first covering slot whose flag is the wanted
// one answers, else the last one found. With no slot found the answer is the opposite of the wanted value.
int TermSlotHasMakerTest(const std::vector<classcontext::_stClassTestSlot>& testSlots, bool twoTerms, int subjectCode,
                         int term, int wanted);
// The same over the open class's testSlots and term system.
int TermSlotHasMakerTest(const classcontext::CClassContext& context, int subjectCode, int term, int wanted);

}  // namespace settings
