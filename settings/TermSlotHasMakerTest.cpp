/*
 * Answers from a class's test slots whether a term is covered by a maker's test, also when the
 * slots were made under the other term system. The list is first narrowed to the subject's
 * entries, which are searched for a direct match. Failing that, the term is translated into the
 * overlapping slot codes of the other system, 1 to 3 against 4 and 5, and these are tried in
 * order.
 */
#include "settings/TermSlotHasMakerTest.h"

#include "classcontext/CClassContext.h"
#include "store/ClassValues.h"

namespace settings {

namespace {

constexpr int kFirstHalfSlot = 4;
constexpr int kSecondHalfSlot = 5;
constexpr int kThreeTermLast = 3;
using store::classxml::kTwoTerms;

bool isTwoTermSlot(int termCode) {
    return termCode >= kFirstHalfSlot && termCode <= kSecondHalfSlot;
}

// The testSlots of the other term system that cover the term, in the order they are tried.
std::vector<int> coveringSlots(bool twoTerms, int term) {
    if (twoTerms) {
        if (term == kFirstHalfSlot) {
            return {1, 2};
        }
        return term == kSecondHalfSlot ? std::vector<int>{2, 3} : std::vector<int>{};
    }
    switch (term) {
        case 1:
            return {kFirstHalfSlot};
        case 2:
            return {kFirstHalfSlot, kSecondHalfSlot};
        case kThreeTermLast:
            return {kSecondHalfSlot};
        default:
            return {};
    }
}

}  // namespace

int TermSlotHasMakerTest(const std::vector<classcontext::_stClassTestSlot>& testSlots, bool twoTerms, int subjectCode,
                         int term, int wanted) {
    std::vector<const classcontext::_stClassTestSlot*> entries;
    for (const classcontext::_stClassTestSlot& slot : testSlots) {
        if (slot.subjectCode == subjectCode) {
            entries.push_back(&slot);
        }
    }
    // A direct match answers at once, even when its flag is not the wanted one; the wanted value
    // steers only the covering slots below.
    for (const classcontext::_stClassTestSlot* entry : entries) {
        if (entry->termCode == 0 || entry->termCode == term) {
            return entry->maker ? 1 : 0;
        }
    }
    const int notFound = wanted == 0 ? 1 : 0;
    if (entries.empty()) {
        return notFound;
    }
    // The first entry alone decides which system the subject's slots belong to.
    const int firstTerm = entries.front()->termCode;
    const bool otherSystem = twoTerms ? (firstTerm >= 1 && firstTerm <= kThreeTermLast) : isTwoTermSlot(firstTerm);
    if (!otherSystem) {
        return notFound;
    }
    int result = notFound;
    // With slot 1 self-made and slot 2 a maker's, term 4 of a two-term class gives 1 when 1 is
    // wanted, as slot 1 is passed over, and 0 when 0 is wanted.
    for (const int covering : coveringSlots(twoTerms, term)) {
        for (const classcontext::_stClassTestSlot* entry : entries) {
            if (entry->termCode == covering) {
                result = entry->maker ? 1 : 0;
                if (result == wanted) {
                    return result;
                }
                // Only the first entry with a given code counts; the search goes on with the next
                // covering slot.
                break;
            }
        }
    }
    return result;
}

int TermSlotHasMakerTest(const classcontext::CClassContext& context, int subjectCode, int term, int wanted) {
    return TermSlotHasMakerTest(context.tests().Slots(), context.screen().classSetting.termDivision == kTwoTerms,
                                subjectCode, term, wanted);
}

}  // namespace settings
