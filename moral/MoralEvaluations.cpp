/*
 * Moves a class's moral evaluations between the rows of class.xml and vectors of records per term,
 * and keeps the publisher number and two class options in the same document. Loading collects a
 * term's stored rows by pupil and then walks the roster, so the roster and not the table decides
 * who appears. The Write functions that take a cursor leave saving to their caller, while
 * functions that save wrap the write in a DocumentChange and hand its result to Save. An
 * evaluation row is replaced whole, so a record passed in has to be complete.
 */
#include "moral/MoralEvaluations.h"

#include "moral/MoralMasters.h"
#include "platform/text/WholeCharacters.h"

#include "classcontext/CClassContext.h"
#include "platform/xml/XPathText.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"

#include <map>

namespace moral {
namespace {

namespace cls = store::classxml;
using platform::xml::attributeCondition;

bool openClass(store::XmlTableCursor& cursor, const classcontext::CClassContext& context) {
    return cursor.Open(context.archivePath(), cls::kDocument);
}

// The two conditions stand side by side and both must hold: term 2 and pupil 7 pick the row
// carrying both numbers. They test attributes, which is why addRow stores these two values as
// attributes besides the fields.
QString rowCondition(int termCode, int pupilId) {
    return attributeCondition(cls::kTermCodeField, termCode) + attributeCondition(cls::kPupilIdField, pupilId);
}

// The attributes and the eleven children of a record's row, in their order.
void addRow(store::XmlTableCursor& cursor, const MoralEvaluationRecord& record, int termCode) {
    cursor.AddAttributeInt(cls::kPupilIdField, record.pupilId);
    cursor.AddAttributeInt(cls::kTermCodeField, termCode);
    // From here on the order of the fields matters, because LoadMoralEvaluations reads the row by
    // position. The record's sequence, attendance number and name are not stored; the load takes
    // them from the roster.
    cursor.AddFieldInt(cls::kPupilIdField, record.pupilId);
    cursor.AddFieldInt(cls::kTermCodeField, termCode);
    cursor.AddFieldInt(cls::kMoralMarkAField, record.markA);
    cursor.AddFieldInt(cls::kMoralMarkBField, record.markB);
    cursor.AddFieldInt(cls::kMoralMarkCField, record.markC);
    cursor.AddFieldInt(cls::kMoralMaterialField, record.material);
    cursor.AddFieldInt(cls::kMoralMarkDField, record.markD);
    cursor.AddField(cls::kMoralSentence1Field, record.sentence1);
    cursor.AddField(cls::kMoralSentence2Field, record.sentence2);
    cursor.AddFieldBool(cls::kMoralLock1Field, record.lock1);
    cursor.AddFieldBool(cls::kMoralLock2Field, record.lock2);
    cursor.AddAttributeInt(cls::kSubjectCodeField, cls::kMoralSubjectCode);
}

// A single-row option table reads as its one element, off when it is missing.
bool readOption(store::XmlTableCursor& cursor, const QString& table) {
    // The table's name is also the name of its element, so one string serves for both. GetBool is
    // reached only when a row was found.
    return cursor.Select(table) && cursor.HasRow() && cursor.GetBool(table);
}

}  // namespace

// Codes and records are parallel vectors. The loop ends with the shorter one, so a set whose terms
// are not filled yet gives null. The pointer leads into the vector and is good only until terms is
// loaded again or resized.
MoralTermRecords* MoralEvaluationSet::termOfCode(int termCode) {
    for (size_t i = 0; i < termCodes.size() && i < terms.size(); ++i) {
        if (termCodes[i] == termCode) {
            return &terms[i];
        }
    }
    return nullptr;
}

std::vector<int> MoralTermCodes(const classcontext::CClassContext& context) {
    std::vector<int> codes;
    for (const classcontext::_stTermInfo& term : context.screen().termSelection) {
        codes.push_back(term.termCode);
    }
    return codes;
}

// The index counts from 0: with term codes 1, 2 and 3, index 2 gives 3, while index 3 or a
// negative index gives -1.
int MoralTermCode(const classcontext::CClassContext& context, int termIndex) {
    const auto& terms = context.screen().termSelection;
    return termIndex >= 0 && termIndex < static_cast<int>(terms.size()) ? terms[static_cast<size_t>(termIndex)].termCode
                                                                        : -1;
}

// Returns no status: if class.xml cannot be opened, the set still gets its full shape, with a
// blank record for each active pupil in each term.
void LoadMoralEvaluations(const classcontext::CClassContext& context, MoralEvaluationSet& set) {
    // Each code taken here gets exactly one entry in terms below, which keeps the two vectors the
    // same length for callers that use one index for both.
    set.termCodes = MoralTermCodes(context);
    set.terms.clear();
    // A value outside its domain (a mark outside 1 to 4, a material the publisher's list of the grade does not have,
    // left by another tool or an earlier publisher) reads as not entered, as the screen treats it once typed.
    const int materials = CountMoralMaterials(ReadMoralPublisherName(context), context.screen().header.grade);
    const auto mark = [](int value) { return IsMoralMark(value) ? value : 0; };
    store::XmlTableCursor cursor;
    const bool open = openClass(cursor, context);
    for (const int termCode : set.termCodes) {
        // The term's rows by pupil, read once: the first row of a pupil is his.
        std::map<int, MoralEvaluationRecord> stored;
        if (open && cursor.Select(cls::kMoralOverallTable, attributeCondition(cls::kTermCodeField, termCode), true)) {
            for (; cursor.HasRow(); cursor.MoveNext()) {
                MoralEvaluationRecord record;
                record.markA = mark(cursor.GetIntAt(cls::kMoralMarkAAt));
                record.markB = mark(cursor.GetIntAt(cls::kMoralMarkBAt));
                record.markC = mark(cursor.GetIntAt(cls::kMoralMarkCAt));
                const int material = cursor.GetIntAt(cls::kMoralMaterialAt);
                // With 35 materials, 35 is kept and 36 becomes 0. When no publisher is chosen the
                // count is 0, so no material passes.
                record.material = material >= 1 && material <= materials ? material : 0;
                record.markD = mark(cursor.GetIntAt(cls::kMoralMarkDAt));
                record.sentence1 =
                    platform::text::cutCharacters(cursor.GetStringAt(cls::kMoralSentence1At), kMoralSentenceLength);
                record.sentence2 =
                    platform::text::cutCharacters(cursor.GetStringAt(cls::kMoralSentence2At), kMoralSentenceLength);
                record.lock1 = cursor.GetBoolAt(cls::kMoralLock1At);
                record.lock2 = cursor.GetBoolAt(cls::kMoralLock2At);
                // emplace does nothing for a number already in the map, which is how a pupil's
                // first row wins. A row without the pupil attribute is filed under 0.
                stored.emplace(cursor.GetAttribute(cls::kPupilIdField).value_or(QString()).toInt(), record);
            }
        }
        MoralTermRecords records;
        int sequence = 0;
        // Rows of pupils who are not active were read above but find no place here. The pupil's
        // identity is laid over the stored values, and sequence starts again at 1 for each term.
        for (const classcontext::_stPupilInfo* pupil : context.roster().ActivePupils()) {
            const auto found = stored.find(pupil->pupilId);
            MoralEvaluationRecord record = found != stored.end() ? found->second : MoralEvaluationRecord{};
            record.sequence = ++sequence;
            record.pupilId = pupil->pupilId;
            record.attendanceNo = pupil->attendanceNo;
            record.name = pupil->name;
            records.push_back(record);
        }
        set.terms.push_back(std::move(records));
    }
}

bool WriteMoralEvaluationRow(store::XmlTableCursor& cursor, const MoralEvaluationRecord& record, int termCode,
                             bool onlyExisting) {
    const QString condition = rowCondition(termCode, record.pupilId);
    const bool exists = cursor.Exists(cls::kMoralOverallTable, condition);
    if (!exists && onlyExisting) {
        return true;
    }
    // A failed delete has to stop here, before addRow queues values on the cursor; inserting
    // anyway would leave the pupil with two rows for the term.
    if (exists && !cursor.Delete(cls::kMoralOverallTable, condition)) {
        return false;
    }
    addRow(cursor, record, termCode);
    return cursor.Insert({}, {}, cls::kMoralOverallTable);
}

bool WriteMoralEvaluations(store::XmlTableCursor& cursor, const MoralTermRecords& records, int termCode) {
    // One existing row of the term is enough to take this path, where each pupil is looked up and
    // replaced singly, so that no second row arises.
    if (cursor.Exists(cls::kMoralOverallTable, attributeCondition(cls::kTermCodeField, termCode))) {
        bool written = true;
        for (const MoralEvaluationRecord& record : records) {
            // The call stands before the && so that the remaining pupils are still written after a
            // failure; one failure keeps the result false.
            written = WriteMoralEvaluationRow(cursor, record, termCode) && written;
        }
        return written;
    }
    // The term's first save: every row in one insertion.
    for (const MoralEvaluationRecord& record : records) {
        addRow(cursor, record, termCode);
        // Ends the values queued for this record, so that the next addRow starts a new row. An
        // empty list needs no insertion and counts as success.
        cursor.AddRow();
    }
    return records.empty() || cursor.InsertRows({}, {}, cls::kMoralOverallTable);
}

bool SaveMoralEvaluations(const classcontext::CClassContext& context, const MoralTermRecords& records, int termCode,
                          bool save) {
    store::XmlTableCursor cursor;
    if (!openClass(cursor, context)) {
        return false;
    }
    // Used inside a change that is already open: WriteRegeneratedTerms comes through here once per
    // term, and the outer change saves or undoes them together.
    if (!save) {
        return WriteMoralEvaluations(cursor, records, termCode);
    }
    store::DocumentChange change(cursor.GetArchivePath(), cursor.GetXmlName());
    // The argument is evaluated after the change was opened and before Save runs, so the rows fall
    // within the change and Save learns whether they were written.
    return change.Save(WriteMoralEvaluations(cursor, records, termCode));
}

bool SaveMoralEvaluationRow(const classcontext::CClassContext& context, const MoralEvaluationRecord& record,
                            int termCode) {
    store::XmlTableCursor cursor;
    if (!openClass(cursor, context)) {
        return false;
    }
    store::DocumentChange change(cursor.GetArchivePath(), cursor.GetXmlName());
    return change.Save(WriteMoralEvaluationRow(cursor, record, termCode));
}

bool WriteMoralPublisherSetting(store::XmlTableCursor& cursor, int publisherNumber) {
    // The result is kept for the end, so the new row is inserted even when the deletion failed;
    // the function then still returns false.
    const bool deleted = cursor.DeleteRows(cls::kMoralTextbookTable, {});
    cursor.AddFieldInt(cls::kSettingValueField, publisherNumber);
    cursor.AddAttributeInt(cls::kSubjectCodeField, cls::kMoralSubjectCode);
    return cursor.Insert({}, {}, cls::kMoralTextbookTable) && deleted;
}

// Takes the number from the context, which must already hold the new choice. ChangeMoralPublisher
// passes the number itself, because its context changes only after the save.
bool SaveMoralPublisherSetting(const classcontext::CClassContext& context) {
    store::XmlTableCursor cursor;
    return openClass(cursor, context) &&
           WriteMoralPublisherSetting(cursor, context.screen().values.Number(classcontext::kRowMoralTextbook));
}

MoralClassOptions ReadMoralClassOptions(const classcontext::CClassContext& context) {
    MoralClassOptions options;
    store::XmlTableCursor cursor;
    if (!openClass(cursor, context)) {
        // The struct's own defaults are true, so off has to be given explicitly here to agree with
        // what a missing table reads as.
        return {false, false};
    }
    options.shortSentence = readOption(cursor, cls::kHeartCheckTable);
    options.materialNames = readOption(cursor, cls::kMoralUnitsTable);
    return options;
}

bool WriteMoralClassOption(const classcontext::CClassContext& context, const QString& table, bool on) {
    store::XmlTableCursor cursor;
    if (!openClass(cursor, context)) {
        return false;
    }
    store::DocumentChange change(cursor.GetArchivePath(), cursor.GetXmlName());
    if (cursor.Exists(table, {})) {
        return change.Save(cursor.UpdateInt(table, on ? 1 : 0, table, {}));
    }
    // A class whose option row went missing gets it back, so that the choice is kept.
    cursor.AddFieldInt(table, on ? 1 : 0);
    cursor.AddAttributeInt(cls::kSubjectCodeField, cls::kMoralSubjectCode);
    return change.Save(cursor.Insert({}, {}, table));
}

}  // namespace moral
