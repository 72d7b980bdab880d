/*
 * Writes the sentences of one editor save into the class document. SaveSentences opens the
 * document, begins the change, writes the sentences that are present in turn and passes the
 * outcome to SaveWritten. Each write goes through writeRow, which looks for a row by its key
 * attributes and either updates it or inserts a new one that the caller's lambda fills.
 */
#include "sentences/PupilSentenceStore.h"

#include "classdata/DocumentAccess.h"
#include "classdata/SaveWritten.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"

namespace sentences {

namespace {

using namespace store::classxml;
using platform::xml::attributeCondition;

// Updates the row the condition finds, or inserts the row `insert` builds.
template <class Insert>
bool writeRow(store::XmlTableCursor& c, const QString& table, const QString& condition, const QString& text,
              bool locked, Insert insert) {
    if (c.Select(table, condition) && c.HasRow()) {
        // An existing row gets only a new text and lock; its keys and subject stay as they were.
        // The lock is not written when the text update fails.
        return c.Update(kSentenceField, text, table, condition) && c.UpdateBool(kLockField, locked, table, condition);
    }
    // Clears what the cursor still has queued, so that the new row holds only what insert() adds.
    c.ClearFields();
    insert();
    return c.Insert({}, {}, table);
}

// The 1例 table's new rows carry the unit's subject as a last child as well.
bool writeUnitSentence(store::XmlTableCursor& c, const QString& table, const UnitSentence& s, bool subjectChild) {
    // The condition and the new row use the same cut code, so that a later save finds the row
    // inserted here.
    const QString unitCode = platform::text::cutCharacters(s.unitCode, kUnitCodeLength);
    const QString condition =
        attributeCondition(kUnitCodeField, unitCode) + attributeCondition(kPupilIdField, s.pupilId);
    return writeRow(c, table, condition, s.text, s.locked, [&] {
        // The condition tests attributes, so the keys must be among them; with children alone the
        // next save would insert a second row.
        c.AddAttributeInt(kPupilIdField, s.pupilId);
        c.AddAttribute(kUnitCodeField, unitCode);
        c.AddAttributeInt(kSubjectCodeField, s.subjectCode);
        c.AddFieldInt(kPupilIdField, s.pupilId);
        c.AddField(kUnitCodeField, unitCode);
        c.AddField(kSentenceField, s.text);
        c.AddFieldBool(kLockField, s.locked);
        if (subjectChild) {
            c.AddFieldInt(kSubjectCodeField, s.subjectCode);
        }
    });
}

bool writeOverallSentence(store::XmlTableCursor& c, const OverallSentence& s) {
    // All three keys must match, which keeps a pupil's sentences of different subjects and terms
    // apart.
    const QString condition = attributeCondition(kTermCodeField, s.termCode) +
                              attributeCondition(kSubjectCodeField, s.subjectCode) +
                              attributeCondition(kPupilIdField, s.pupilId);
    return writeRow(c, kPupilTermSentence2Table, condition, s.text, s.locked, [&] {
        c.AddAttributeInt(kPupilIdField, s.pupilId);
        c.AddAttributeInt(kSubjectCodeField, s.subjectCode);
        c.AddAttributeInt(kTermCodeField, s.termCode);
        c.AddFieldInt(kPupilIdField, s.pupilId);
        c.AddFieldInt(kSubjectCodeField, s.subjectCode);
        c.AddFieldInt(kTermCodeField, s.termCode);
        c.AddField(kSentenceField, s.text);
        c.AddFieldBool(kLockField, s.locked);
    });
}

}  // namespace

bool SaveSentences(const QString& archive, const SentenceSave& save) {
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, archive, kDocument)) {
        throw store::CExceptionAppDb{false, store::kDatabaseOpenFailedLogoutMessage};
    }
    store::DocumentChange change(archive, kDocument);
    bool written = true;
    if (save.twoExamples) {
        written = writeUnitSentence(c, kPupilUnitSentence2Table, *save.twoExamples, false);
    }
    // After a failed write the remaining sentences are skipped, and the false reaches SaveWritten.
    if (written && save.oneExample) {
        written = writeUnitSentence(c, kPupilUnitSentence1Table, *save.oneExample, true);
    }
    if (written && save.overall) {
        written = writeOverallSentence(c, *save.overall);
    }
    return classdata::SaveWritten(change, written);
}

}  // namespace sentences
