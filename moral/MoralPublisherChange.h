#pragma once

#include "moral/HeartCheckAnswers.h"
#include "moral/MoralEvaluations.h"

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace moral {

// What the screen that changes the publisher holds and writes with the change: the portfolio its term on show, the
// questionnaire its answers.
struct MoralPublisherEdits {
    const MoralTermRecords* term = nullptr;
    int termCode = 0;
    const HeartCheckAnswerMap* answers = nullptr;
};

// Makes the publisher of that number the class's moral textbook publisher, as one change of "class.xml": the setting,
// the screen's edits, and every term's evaluations regenerated with the new publisher's lesson sentences (a material
// the publisher lacks becomes 0; locked sentences stay), so that no term keeps the old publisher's sentences. Saved
// once. The context takes the number only once the save landed; otherwise the user has been told why and nothing of
// the change stays in the loaded document. The regenerated evaluations are given back. Throws
// store::CExceptionAppDb when "class.xml" cannot be read.
[[nodiscard]] bool ChangeMoralPublisher(classcontext::CClassContext& context, int publisherNumber,
                                        const MoralPublisherEdits& edits, MoralEvaluationSet& regenerated);

}  // namespace moral
