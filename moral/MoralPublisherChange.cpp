/*
 * Switches the class to another textbook publisher by writing the setting, the screen's edits and
 * the regenerated sentences within one DocumentChange, and updates the context last.
 */
#include "moral/MoralPublisherChange.h"

#include "classcontext/CClassContext.h"
#include "moral/MoralSentenceRule.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"

namespace moral {

bool ChangeMoralPublisher(classcontext::CClassContext& context, int publisherNumber, const MoralPublisherEdits& edits,
                          MoralEvaluationSet& regenerated) {
    store::XmlTableCursor cursor;
    if (!cursor.Open(context.archivePath(), store::classxml::kDocument)) {
        throw store::CExceptionAppDb{.message = store::kXmlMissingLogoutMessage};
    }
    store::DocumentChange change(cursor.GetArchivePath(), cursor.GetXmlName());
    bool written = WriteMoralPublisherSetting(cursor, publisherNumber);
    // The edits must be in the document before the regeneration, because WriteRegeneratedTerms
    // loads the terms from there.
    if (edits.term) {
        written = WriteMoralEvaluations(cursor, *edits.term, edits.termCode) && written;
    }
    if (edits.answers) {
        written = WriteAnswers(cursor, *edits.answers) && written;
    }
    if (written) {
        MoralSentenceRule rule;
        // The number is passed in because the context still holds the old publisher here; a failed
        // save can then leave the context untouched.
        rule.LoadSentenceMasters(context.screen().header.grade, publisherNumber);
        rule.SetMaterialNames(ReadMoralClassOptions(context).materialNames);
        written = rule.WriteRegeneratedTerms(context, regenerated, true);
    }
    if (!change.Save(written)) {
        return false;
    }
    context.screen().values.SetNumber(classcontext::kRowMoralTextbook, publisherNumber);
    return true;
}

}  // namespace moral
