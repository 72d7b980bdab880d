/*
 * Moves the questionnaire answers between the records in memory and the portfolio table of the
 * class document. Loading starts from blank records and lays the stored rows over them. Saving
 * replaces each pupil's rows through WriteAnswerRow, and SaveAnswers hands the combined result to
 * DocumentChange, which saves the document. WriteAnswers and WriteAnswerRow work on a cursor the
 * caller has already opened and leave the saving to him.
 */
#include "moral/HeartCheckAnswers.h"

#include "classcontext/CClassContext.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"

namespace moral {
namespace {

namespace cls = store::classxml;
using platform::xml::attributeCondition;

// Takes the 60 answers from consecutive columns in slot order. Values are kept as stored, even
// outside 1 to 3, so readers must pass them through StoredAnswer.
void readAnswers(store::XmlTableCursor& cursor, HeartCheckRecord& record) {
    record.locked = cursor.GetBoolAt(cls::kAnswerLockAt);
    for (int slot = 0; slot < kHeartCheckSlots; ++slot) {
        record.answers[static_cast<size_t>(slot)] = cursor.GetIntAt(cls::kAnswerFirstAt + slot);
    }
}

}  // namespace

void HeartCheckRecord::ClearAnswers() {
    answers.fill(kNoAnswer);
    locked = false;
}

HeartCheckRecord DefaultHeartCheckRecord(const classcontext::_stPupilInfo& pupil) {
    HeartCheckRecord record;
    record.name = platform::text::cutCharacters(pupil.name, store::classxml::kPupilNameLength);
    record.pupilId = pupil.pupilId;
    record.attendanceNo = pupil.attendanceNo;
    record.ClearAnswers();
    return record;
}

HeartCheckAnswerMap MakeHeartCheckAnswerMap(const std::vector<classcontext::_stPupilInfo>& roster) {
    HeartCheckAnswerMap answers;
    for (const classcontext::_stPupilInfo& pupil : roster) {
        if (!pupil.transferred) {
            answers[pupil.pupilId] = DefaultHeartCheckRecord(pupil);
        }
    }
    return answers;
}

void LoadAnswers(const QString& archive, const std::vector<classcontext::_stPupilInfo>& roster,
                 HeartCheckAnswerMap& answers) {
    for (auto& [id, record] : answers) {
        record.ClearAnswers();
    }
    // Predicates in a row must all hold: with pupils 7 and 9 transferred, a row is taken only if
    // its id is neither. With nobody transferred the condition stays empty.
    QString condition;
    for (const classcontext::_stPupilInfo& pupil : roster) {
        if (pupil.transferred) {
            // Every transferred pupil's rows are left out, one predicate each.
            condition += u"[@"_qs + cls::kPupilIdField + u" != "_qs +
                         platform::xml::xpathLiteral(QString::number(pupil.pupilId)) + u']';
        }
    }
    store::XmlTableCursor cursor;
    // If the document or table cannot be read, the records stay blank as reset above.
    if (!cursor.Open(archive, cls::kDocument) || !cursor.Select(cls::kPortfolioTable, condition, true)) {
        return;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const int id = cursor.GetIntAt(cls::kAnswerPupilAt);
        // The row's name and number replace those of the roster. If an id has several rows, the
        // last one read wins.
        HeartCheckRecord& record = answers[id];
        record.pupilId = id;
        record.name =
            platform::text::cutCharacters(cursor.GetStringAt(cls::kAnswerNameAt), store::classxml::kPupilNameLength);
        record.attendanceNo = cursor.GetIntAt(cls::kAnswerAttendanceAt);
        readAnswers(cursor, record);
    }
}

bool WriteAnswerRow(store::XmlTableCursor& cursor, const HeartCheckRecord& record) {
    const QString condition = attributeCondition(cls::kPupilIdField, record.pupilId);
    // The store refuses to delete nothing: only rows that are there must go.
    const bool deleted =
        !cursor.Exists(cls::kPortfolioTable, condition) || cursor.Delete(cls::kPortfolioTable, condition);
    // The id is written twice: the attribute is what the conditions here and in the loading
    // functions match, the field is part of the row's data.
    cursor.AddAttributeInt(cls::kPupilIdField, record.pupilId);
    cursor.AddFieldInt(cls::kPupilIdField, record.pupilId);
    cursor.AddField(cls::kAnswerPupilNameField, record.name);
    cursor.AddFieldInt(cls::kAttendanceField, record.attendanceNo);
    cursor.AddFieldBool(cls::kLockField, record.locked);
    for (int question = 1; question <= kHeartCheckQuestions; ++question) {
        for (int sub = 1; sub <= kHeartCheckSubQuestions; ++sub) {
            cursor.AddFieldInt(cls::HeartCheckAnswerField(question, sub),
                               record.answers[static_cast<size_t>(HeartCheckSlot(question, sub))]);
        }
    }
    cursor.AddAttributeInt(cls::kSubjectCodeField, cls::kMoralSubjectCode);
    cursor.AddRow();
    // The insert runs even after a failed delete, but the result is then false.
    return cursor.InsertRows({}, {}, cls::kPortfolioTable) && deleted;
}

bool WriteAnswers(store::XmlTableCursor& cursor, const HeartCheckAnswerMap& answers) {
    bool written = true;
    for (const auto& [id, record] : answers) {
        // The call stands before the && so that one failure does not skip the pupils after it. If
        // the second of three fails, the third is still written and the result is false.
        written = WriteAnswerRow(cursor, record) && written;
    }
    return written;
}

bool SaveAnswers(const QString& archive, const HeartCheckAnswerMap& answers) {
    store::XmlTableCursor cursor;
    if (!cursor.Open(archive, cls::kDocument)) {
        return false;
    }
    store::DocumentChange change(cursor.GetArchivePath(), cursor.GetXmlName());
    return change.Save(WriteAnswers(cursor, answers));
}

HeartCheckRecord LoadPupilRecord(const classcontext::CClassContext& context, int pupilId) {
    HeartCheckRecord record;
    for (const classcontext::_stPupilInfo* pupil : context.roster().ActivePupils()) {
        if (pupil->pupilId == pupilId) {
            record = DefaultHeartCheckRecord(*pupil);
            break;
        }
    }
    // Needed for an id with no active pupil: a fresh record holds zeros, not kNoAnswer.
    record.ClearAnswers();
    store::XmlTableCursor cursor;
    if (cursor.Open(context.archivePath(), cls::kDocument) &&
        cursor.Select(cls::kPortfolioTable, attributeCondition(cls::kPupilIdField, pupilId), true) && cursor.HasRow()) {
        // Only the first matching row is read, and only its lock and answers. The name and number
        // stay those of the roster.
        readAnswers(cursor, record);
    }
    return record;
}

}  // namespace moral
