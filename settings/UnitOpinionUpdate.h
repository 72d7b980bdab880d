#pragma once

#include <QString>
#include <QStringList>

namespace app {
class CClassContext;
}

namespace settings {

// After a subject's units were reset or updated from the masters and saved: the standard unit sentences
// (標準単元所見文) of the replaced units go, every unit of the subject without sentences takes the master's for its
// base unit, and the standard term-end sentences (標準期末所見文) of the subject's tests are completed (an empty
// sentence takes the master's, a missing one is added). "class.xml" is saved once at the end; true when saved.
// Throws store::CExceptionAppDb when the class or a master cannot be read.
bool UpdateStandardSentences(const app::CClassContext& context, int subjectCode, const QStringList& replacedUnitCodes);

// The test slot (期コード) whose test gives the term-end sentences of a term, in the order tried: the volume first,
// then the term's own slot.
struct TermSentenceSlots {
    int first = 0;
    int second = 0;
};
TermSentenceSlots SentenceSlotsOfTerm(int termCode, int termDivision);

}  // namespace settings
