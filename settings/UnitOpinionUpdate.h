#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace classcontext {
class CClassContext;
struct _stClassTestInfo;
}  // namespace classcontext

namespace store {
class XmlTableCursor;
}

namespace settings {

// After a subject's units were reset or updated from the masters and saved: every unit of the subject that the
// edits replaced or that has no standard unit sentences (標準単元所見文) takes the master's for its base unit (a
// replaced unit's own sentences go only when the master gives new ones), and the standard term-end sentences
// (標準期末所見文) of the subject's tests are completed (an empty sentence takes the master's, a missing one is
// added). "class.xml" is saved once at the end; true when saved. Not
// saved, nothing of it stays in the loaded document. Throws store::CExceptionAppDb when the class or a master cannot
// be read or the class not written.
[[nodiscard]] bool UpdateStandardSentences(const classcontext::CClassContext& context, int subjectCode,
                                           const QStringList& replacedUnitCodes);

// The test slot (期コード) whose test gives the term-end sentences of a term, in the order tried: the volume first,
// then the term's own slot.
struct TermSentenceSlots {
    int first = 0;
    int second = 0;
};
TermSentenceSlots SentenceSlotsOfTerm(int termCode, int termDivision);

// A term-end sentence of the master.
struct TermEndSentence {
    QString code;
    int viewpoint = 0;
    QString letter;
    QString text;
};
// The master's term-end sentences of the test's textbook, kind (or none), grade and subject for the term; the cursor
// stands on "BaseXML_kimatsu.xml". Throws store::CExceptionAppDb when the table cannot be selected.
std::vector<TermEndSentence> ReadTermEndMaster(store::XmlTableCursor& master, int evaluationLevels,
                                               const classcontext::_stClassTestInfo& test, int grade, int subjectCode,
                                               int term);

}  // namespace settings
