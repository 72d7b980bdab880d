/*
 * Moves the pupils' opinions between the class document and the opinion list's model. Loading
 * reads the whole opinion table into a map by term and pupil, then builds one entry and one codes
 * row for each active pupil, in the same order. Saving goes through the entries edited in the
 * current term, updates rows that exist and queues the others for a single insert. Entry i and
 * codes row i belong together throughout, so neither may be reordered alone.
 */
#include "support/PupilOpinions.h"

#include "classcontext/CClassContext.h"
#include "platform/xml/XPathText.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <map>

namespace support {
namespace {

namespace cls = store::classxml;
using platform::xml::attributeCondition;

using store::classxml::kThreeTermsFirstCode;
using store::classxml::kTwoTerms;
using store::classxml::kTwoTermsFirstCode;

[[noreturn]] void throwOpinionsUnreadable() {
    throw store::CExceptionAppDb{false, store::kXmlMissingLogoutMessage};
}

void openClass(store::XmlTableCursor& cursor, const classcontext::CClassContext& context) {
    if (!cursor.Open(context.archivePath(), cls::kDocument)) {
        throwOpinionsUnreadable();
    }
}

struct StoredOpinion {
    QString text;
    reports::OpinionCodeList codes{};
};

// The rows of 児童所見 by (term, pupil); a later row of a pair replaces an earlier one.
using StoredOpinions = std::map<std::pair<int, int>, StoredOpinion>;

// Both conditions together pick the rows of one term and one pupil; they test attributes, so a row
// must carry the two codes as attributes to be found.
QString opinionRowCondition(int termCode, int pupilId) {
    return attributeCondition(cls::kTermCodeField, termCode) + attributeCondition(cls::kPupilIdField, pupilId);
}

}  // namespace

// Looks only at the current term; an edited flag of another term does not count, just as saving
// passes it over.
bool PupilOpinionList::IsEdited() const {
    if (termCode < 0 || termCode >= kOpinionTermCodes) {
        return false;
    }
    return std::any_of(entries.begin(), entries.end(),
                       [&](const OpinionPupilEntry& e) { return e.edited[static_cast<size_t>(termCode)]; });
}

int CurrentOpinionTermCode(const classcontext::CClassContext& context) {
    const auto& screen = context.screen();
    const int first = screen.header.termDivision == kTwoTerms ? kTwoTermsFirstCode : kThreeTermsFirstCode;
    return screen.currentTermPosition() + first;
}

QString StoredOpinionText(QString text) {
    // The order matters: the first step turns an existing CR LF into CR CR LF, which the second
    // repairs. "a LF b" and "a CR LF b" both end as "a CR LF b".
    text.replace(u"\n"_qs, u"\r\n"_qs);
    text.replace(u"\r\r\n"_qs, u"\r\n"_qs);
    return text;
}

QString NormalizeLineBreaks(const QString& text) {
    // A single CR anywhere leaves the whole text alone, even if it also holds bare LFs.
    if (text.contains(u'\r') || !text.contains(u'\n')) {
        return text;
    }
    return StoredOpinionText(text);
}

void LoadPupilOpinions(const classcontext::CClassContext& context, PupilOpinionList& list, OpinionCodesTable& codes) {
    list.termCode = CurrentOpinionTermCode(context);
    store::XmlTableCursor cursor;
    openClass(cursor, context);
    if (!cursor.Select(cls::kPupilOpinionTable, {}, true)) {
        throwOpinionsUnreadable();
    }
    StoredOpinions stored;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        StoredOpinion opinion;
        // A stored opinion is shown whole, even one longer than the list lets the teacher type.
        opinion.text = StoredOpinionText(cursor.GetStringAt(cls::kOpinionTextAt));
        for (int slot = 0; slot < cls::kOpinionCodeFieldCount; ++slot) {
            opinion.codes[static_cast<size_t>(slot)] = cursor.GetIntAt(cls::kOpinionFirstCodeAt + slot);
        }
        stored[{cursor.GetIntAt(cls::kOpinionTermAt), cursor.GetIntAt(cls::kOpinionPupilAt)}] = std::move(opinion);
    }
    cursor.Close();

    const auto& pupils = context.roster().ActivePupils();
    // Replaces all former entries, so edits not yet saved are lost and every edited flag starts as
    // false.
    list.entries.assign(pupils.size(), OpinionPupilEntry{});
    codes.rows.assign(pupils.size(), reports::OpinionCodeRow{});
    for (size_t i = 0; i < pupils.size(); ++i) {
        const classcontext::_stPupilInfo& pupil = *pupils[i];
        OpinionPupilEntry& entry = list.entries[i];
        entry.pupilId = pupil.pupilId;
        entry.attendanceNo = pupil.attendanceNo;
        entry.schoolPupilNo = pupil.schoolPupilNo;
        entry.name = pupil.name;
        for (int term = 0; term < kOpinionTermCodes; ++term) {
            // Stored rows of pupils who are not active, or of other term codes, are never asked
            // for and so do not reach the list.
            const auto found = stored.find({term, pupil.pupilId});
            const size_t t = static_cast<size_t>(term);
            entry.hasRow[t] = found != stored.end();
            entry.texts[t] = entry.hasRow[t] ? found->second.text : QString();
            // The codes table holds one term only, while the texts of all terms are kept in the
            // entry.
            if (term == list.termCode) {
                const reports::OpinionCodeList termCodes =
                    entry.hasRow[t] ? found->second.codes : reports::OpinionCodeList{};
                // Both halves get the same codes, so CodesChanged answers false until the second
                // half is altered. Without a stored row both are value-initialised.
                std::copy(termCodes.begin(), termCodes.end(), codes.rows[i].begin());
                std::copy(termCodes.begin(), termCodes.end(), codes.rows[i].begin() + reports::kOpinionCodeSlots);
                entry.loadedText = entry.texts[t];
            }
        }
    }
}

// Reads hasRow and edited but leaves them as they are; hasRow decides between update and insert,
// so it must match the document at the time of the call.
bool SavePupilOpinions(const classcontext::CClassContext& context, const PupilOpinionList& list,
                       const OpinionCodesTable& codes) {
    const int term = list.termCode;
    if (term < 0 || term >= kOpinionTermCodes) {
        return false;
    }
    store::XmlTableCursor cursor;
    openClass(cursor, context);
    store::DocumentChange change(context.archivePath(), cls::kDocument);
    bool written = true;
    bool queued = false;
    for (size_t i = 0; i < list.entries.size(); ++i) {
        const OpinionPupilEntry& entry = list.entries[i];
        const size_t t = static_cast<size_t>(term);
        if (!entry.edited[t]) {
            continue;
        }
        const reports::OpinionCodeList current = codes.CurrentCodes(static_cast<int>(i));
        if (entry.hasRow[t]) {
            const QString condition = opinionRowCondition(term, entry.pupilId);
            // The call stands before "&& written" so that it runs even after an earlier failure,
            // while the failure is still remembered.
            written = cursor.Update(cls::kSentenceField, entry.texts[t], cls::kPupilOpinionTable, condition) && written;
            for (int slot = 0; slot < cls::kOpinionCodeFieldCount; ++slot) {
                written = cursor.UpdateInt(cls::OpinionCodeField(slot), current[static_cast<size_t>(slot)],
                                           cls::kPupilOpinionTable, condition) &&
                          written;
            }
            continue;
        }
        cursor.AddFieldInt(cls::kTermCodeField, term);
        cursor.AddFieldInt(cls::kPupilIdField, entry.pupilId);
        cursor.AddField(cls::kSentenceField, entry.texts[t]);
        for (int slot = 0; slot < cls::kOpinionCodeFieldCount; ++slot) {
            cursor.AddFieldInt(cls::OpinionCodeField(slot), current[static_cast<size_t>(slot)]);
        }
        // Term and pupil are given as attributes besides the fields, since opinionRowCondition
        // finds rows by attribute on a later update.
        cursor.AddAttributeInt(cls::kTermCodeField, term);
        cursor.AddAttributeInt(cls::kPupilIdField, entry.pupilId);
        // Closes this pupil's row; the fields added next belong to a new one. Nothing is inserted
        // until InsertRows after the loop.
        cursor.AddRow();
        queued = true;
    }
    if (queued) {
        written = cursor.InsertRows({}, {}, cls::kPupilOpinionTable) && written;
    }
    // The result of all writes goes into the save, so one failed update or insert fails the whole
    // change rather than a single pupil.
    return change.Save(written);
}

}  // namespace support
