/*
 * Writes sheets that were already read and checked into the class document: units, viewpoints and
 * standard sentences. WriteImportedUnitSettings first works out which self-made units are
 * replaced, then deletes what belongs to them, and only then puts in the new rows. One cursor and
 * one running success flag go through these steps, and the flag ends in a single DocumentChange
 * save. Sentences of kept units are compared with the sheet beforehand, and the places found to
 * stay are passed on so that the last loop does not write them twice. ViewpointCodeByName stands
 * apart and only reads.
 */
#include "settings/UnitListImportWrite.h"

#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "platform/xml/XPathText.h"
#include "settings/CDbUnitSetting.h"
#include "settings/TestDataConditions.h"
#include "settings/TestDataNames.h"
#include "store/DocumentChange.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace settings::unitlist {

namespace {

using store::XmlTableCursor;

// Each table is cleared with the same condition on kUnitCodeField, so a table added here must
// carry the unit code under that name.
const QString* const kReplacedUnitTables[] = {
    &kUnitSentenceTable,      &kUnitScoreTable,          &kUnitAbsenceTable,       &kUnitAttitudeTable,
    &kUnitAttitudeTotalTable, &kPupilUnitSentence1Table, &kPupilUnitSentence2Table};

// The term number in the class's own scheme, comparable with the chosen terms: 1-3 from
// threeTermPeriod, 4-5 from twoTermPeriod.
int writtenTermOf(const classcontext::_stClassUnit& unit, bool twoTerms) {
    return twoTerms ? unit.twoTermPeriod : unit.threeTermPeriod;
}

// Keyed by 観点コード alone, over all subjects; of two rows with the same code the later one wins. The
// map is empty when the document or table cannot be read, and the units' viewpoints then get
// colour 0.
std::map<int, unsigned> viewpointColours(const QString& archive) {
    std::map<int, unsigned> colours;
    XmlTableCursor kinds;
    if (classdata::OpenDocument(kinds, archive, kClassXmlName) && kinds.Select(kViewpointKindTable)) {
        for (; kinds.HasRow(); kinds.MoveNext()) {
            colours[kinds.GetInt(kViewpointCodeField)] = static_cast<unsigned>(kinds.GetInt(kBackColorField));
        }
    }
    return colours;
}

// A standard sentence's place: unit, ランク, 観点コード and 評価区分.
using SentenceKey = std::tuple<QString, int, int, QString>;
// The grades the sheet has columns for. A held sentence of another grade cannot be compared with
// the sheet, so its viewpoint decides whether it stays.
const QStringList kSheetGrades = {u"A"_qs, u"B"_qs, u"C"_qs};

// Matches on attributes, all four parts together, so it takes in every row at that place,
// duplicates included.
QString sentenceCondition(const SentenceKey& key) {
    const auto& [unit, rank, viewpoint, grade] = key;
    return u'[' + platform::xml::attributeEquals(kUnitCodeField, unit) + u" and "_qs +
           platform::xml::attributeEquals(kRankField, rank) + u" and "_qs +
           platform::xml::attributeEquals(kViewpointCodeField, viewpoint) + u" and "_qs +
           platform::xml::attributeEquals(kGradeLetterField, grade) + u']';
}

// The sentences of the kept units: a sentence the sheet gives again as the class has it stays as it is, and so
// does a sentence the sheet does not carry (D and E of a five-level class) of a viewpoint the unit still has; the
// others go. Gives back the places whose sentence stays.
std::optional<std::set<SentenceKey>> reconcileKeptSentences(XmlTableCursor& cursor, const QStringList& kept,
                                                            const std::vector<SubjectImport>& imports) {
    std::set<SentenceKey> staying;
    // With no kept unit there is nothing to compare: the empty set means that no sentence stays,
    // while nullopt is kept for failure.
    if (kept.isEmpty()) {
        return staying;
    }
    std::map<SentenceKey, QString> sheet;
    std::set<std::tuple<QString, int, int>> viewpoints;
    for (const SubjectImport& import : imports) {
        for (const UnitOpinion& o : import.opinions) {
            sheet[{o.unitCode, o.rank, o.viewpointCode, o.grade}] = o.text;
        }
        for (const _stUnitViewpoint& v : import.viewpoints) {
            viewpoints.emplace(v.unitCode, v.rank, v.viewpointCode);
        }
    }
    // A second cursor reads the table to its end before the first delete, so no row is removed
    // under the loop that walks it.
    XmlTableCursor rows;
    if (!rows.Open(cursor.GetArchivePath(), cursor.GetXmlName()) ||
        !rows.Select(kUnitSentenceTable, AnyOfCondition(kUnitCodeField, kept))) {
        return std::nullopt;
    }
    // A list per place, because the table may hold several rows for one key.
    std::map<SentenceKey, QStringList> held;
    for (; rows.HasRow(); rows.MoveNext()) {
        held[{rows.GetString(kUnitCodeField), rows.GetInt(kRankField), rows.GetInt(kViewpointCodeField),
              rows.GetString(kGradeLetterField)}]
            << rows.GetString(kSentenceField);
    }
    bool written = true;
    for (const auto& [key, texts] : held) {
        const auto& [unit, rank, viewpoint, grade] = key;
        const auto given = sheet.find(key);
        // Two rows with the text "x" at one place do not count as the same even if the sheet says
        // "x": both are deleted and one is written anew. An empty sheet cell against a held "x"
        // differs too, so the sentence is deleted and not replaced.
        const bool same = given != sheet.end() && texts.size() == 1 && texts.front() == given->second;
        // For example, a D sentence of rank 1 and viewpoint 3 stays if the imported viewpoints
        // still list that unit with rank 1 and viewpoint 3, and goes otherwise.
        const bool notCarried = !kSheetGrades.contains(grade) && viewpoints.contains({unit, rank, viewpoint});
        if (same || notCarried) {
            staying.insert(key);
        } else {
            written = cursor.DeleteRows(kUnitSentenceTable, sentenceCondition(key)) && written;
        }
    }
    if (!written) {
        return std::nullopt;
    }
    return staying;
}

// The four parts of the key are written both as attributes, which sentenceCondition matches, and
// as fields. Dropping the attributes would leave rows that a later import cannot find to delete.
void addOpinionRow(XmlTableCursor& cursor, const UnitOpinion& opinion) {
    const QString rank = QString::number(opinion.rank);
    const QString viewpoint = QString::number(opinion.viewpointCode);
    cursor.AddAttribute(kUnitCodeField, opinion.unitCode);
    cursor.AddAttribute(kSubjectCodeField, QString::number(opinion.subjectCode));
    cursor.AddAttribute(kRankField, rank);
    cursor.AddAttribute(kViewpointCodeField, viewpoint);
    cursor.AddAttribute(kGradeLetterField, opinion.grade);
    cursor.AddField(kUnitCodeField, opinion.unitCode);
    cursor.AddField(kRankField, rank);
    cursor.AddField(kViewpointCodeField, viewpoint);
    cursor.AddField(kGradeLetterField, opinion.grade);
    cursor.AddField(kSentenceField, opinion.text);
    cursor.AddRow();
}

}  // namespace

// Returns -1 when the document cannot be read or the subject has no viewpoint of exactly this
// name. The loop runs on after a match, so the last matching row gives the code.
int ViewpointCodeByName(const QString& archive, int subjectCode, const QString& name) {
    XmlTableCursor kinds;
    int code = -1;
    if (classdata::OpenDocument(kinds, archive, kClassXmlName) && kinds.Select(kViewpointKindTable)) {
        for (; kinds.HasRow(); kinds.MoveNext()) {
            if (kinds.GetInt(kSubjectCodeField) == subjectCode && kinds.GetString(kViewpointNameField) == name) {
                code = kinds.GetInt(kViewpointCodeField);
            }
        }
    }
    return code;
}

ImportWrite WriteImportedUnitSettings(CDbUnitSetting& service, const std::vector<SubjectImport>& imports,
                                      const std::vector<int>& chosenTerms, bool twoTerms) {
    const classcontext::CClassContext* context = service.Context();
    XmlTableCursor cursor;
    if (!context || !classdata::OpenDocument(cursor, service.archivePath(), kClassXmlName)) {
        return ImportWrite::NotOpened;
    }
    // Subjects are taken from the units themselves, so an import without units adds none.
    std::set<int> subjects;
    for (const SubjectImport& import : imports) {
        for (const classcontext::_stClassUnit& unit : import.units) {
            subjects.insert(unit.subjectCode);
        }
    }
    // The units a row stands for keep their pupils' data; the class's other self-made units of those subjects in
    // the chosen terms are replaced.
    QStringList kept;
    QStringList rescored;
    for (const SubjectImport& import : imports) {
        kept += import.kept;
        for (const classcontext::_stClassUnit& unit : import.rescored) {
            rescored << unit.unitCode;
        }
    }
    QStringList replaced;
    for (const int subject : subjects) {
        for (const int term : chosenTerms) {
            classcontext::CUnitList::Units units;
            context->units().GetAllUnitsOfPeriod(units, subject, term);
            for (const classcontext::_stClassUnit* unit : units) {
                // Maker's units and units a row stands for are passed over; only what is left
                // loses its rows in kReplacedUnitTables.
                if (unit->selfMade && writtenTermOf(*unit, twoTerms) == term && !kept.contains(unit->unitCode)) {
                    replaced << unit->unitCode;
                }
            }
        }
    }
    // Made before the first delete, so that all changes below lie between it and Save.
    store::DocumentChange change(cursor.GetArchivePath(), cursor.GetXmlName());
    // Each step below stands to the left of "&& written", so it still runs after an earlier one
    // failed, and a failure is never overwritten by a later success.
    bool written = true;
    // Sentences of units the class no longer has go first, while the kept units still stand.
    QStringList unitCodes;
    // Unit codes of the whole class are gathered, not just of the imported subjects, because the
    // sentence table is also searched as a whole.
    if (XmlTableCursor units; units.Open(cursor.GetArchivePath(), cursor.GetXmlName()) && units.Select(kUnitTable)) {
        for (; units.HasRow(); units.MoveNext()) {
            unitCodes << units.GetString(kUnitCodeField);
        }
    }
    if (XmlTableCursor sentences;
        sentences.Open(cursor.GetArchivePath(), cursor.GetXmlName()) && sentences.Select(kUnitSentenceTable)) {
        QStringList orphans;
        for (; sentences.HasRow(); sentences.MoveNext()) {
            const QString code = sentences.GetString(kUnitCodeField);
            if (!unitCodes.contains(code) && !orphans.contains(code)) {
                orphans << code;
            }
        }
        if (!orphans.isEmpty()) {
            written = cursor.DeleteRows(kUnitSentenceTable, AnyOfCondition(kUnitCodeField, orphans)) && written;
        }
    }
    if (!replaced.isEmpty()) {
        const QString ofReplaced = AnyOfCondition(kUnitCodeField, replaced);
        for (const QString* table : kReplacedUnitTables) {
            written = cursor.DeleteRows(*table, ofReplaced) && written;
        }
    }
    // A kept unit whose viewpoints changed shape loses its pupils' scores as on the unit settings screen.
    written = DeleteUnitResultRows(cursor, rescored) && written;
    // Has to come before the new sentences are inserted: a changed sentence has the same key as
    // the old one, and a later delete would take both.
    const std::optional<std::set<SentenceKey>> staying = reconcileKeptSentences(cursor, kept, imports);
    written = staying.has_value() && written;
    const std::map<int, unsigned> colours = viewpointColours(service.archivePath());
    for (const SubjectImport& import : imports) {
        if (import.units.empty()) {
            continue;
        }
        const int subject = import.units.front().subjectCode;
        // import.units is the subject's complete new list, with the maker's units and the terms
        // not chosen, so the old rows can all go before it is written.
        written = DeleteSubjectUnitRows(cursor, subject) && written;
        written = WriteUnitRows(cursor, import.units, subject, replaced) && written;
        // A copy, since the imports are const and the colour comes from the class document, not
        // from the sheet.
        UnitViewpointList viewpoints = import.viewpoints;
        for (_stUnitViewpoint& viewpoint : viewpoints) {
            const auto colour = colours.find(viewpoint.viewpointCode);
            viewpoint.backColor = colour == colours.end() ? 0 : colour->second;
        }
        written = WriteUnitViewpointRows(service, viewpoints) && written;
    }
    // An empty cell is no sentence.
    bool sentences = false;
    for (const SubjectImport& import : imports) {
        for (const UnitOpinion& o : import.opinions) {
            // If the comparison failed, staying holds no value and no sentence counts as staying;
            // written is already false by then.
            if (!o.text.isEmpty() && !(staying && staying->contains({o.unitCode, o.rank, o.viewpointCode, o.grade}))) {
                addOpinionRow(cursor, o);
                sentences = true;
            }
        }
    }
    // The rows added in the loop go in with one insert, which is left out when none was added.
    if (sentences) {
        written = cursor.InsertRows({}, {}, kUnitSentenceTable) && written;
    }
    // Save is told whether the steps succeeded, and its answer alone chooses between Saved and
    // NotSaved.
    return change.Save(written) ? ImportWrite::Saved : ImportWrite::NotSaved;
}

}  // namespace settings::unitlist
