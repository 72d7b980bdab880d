/*
 * Fills a subject's standard sentences in the class document from the master documents. One cursor
 * on the class goes first through the unit sentences, then through the term-end sentences, and
 * both steps' edits are saved together at the end. Each step reads what the class holds, picks
 * matching master rows, queues new rows on the class cursor and inserts them in one call. A failed
 * read or edit throws, so the save is never reached. The choice of test slot and the reading of
 * term-end masters are separate functions that other code can call too.
 */
#include "settings/UnitOpinionUpdate.h"

#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/ConfigPaths.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "settings/MasterDocuments.h"
#include "settings/TestDataConditions.h"
#include "settings/TestDataNames.h"
#include "settings/UnitTables.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/DocumentChange.h"

#include <algorithm>
#include <map>
#include <vector>

namespace settings {

using platform::xml::attributeCondition;
using platform::xml::attributeEquals;
using store::XmlTableCursor;

namespace {

using store::classxml::kTwoTerms;

// Children of a term-end sentence of the master, by position.
enum MasterTermEndChild {
    // Cells are read by position, so these values must follow the column order of the master
    // tables.
    kTECode = 0,
    kTEViewpoint = 7,
    kTELetter = 8,
    kTEText = 9,
};

void openOrThrow(XmlTableCursor& cursor, const QString& archive, const QString& xml) {
    if (!classdata::OpenDocument(cursor, archive, xml)) {
        throw store::CExceptionAppDb{};
    }
}

// Stores a key both as attribute and as field: the conditions in this code select rows by
// attribute, so a key kept as a field alone would not be matched by them.
void keyField(XmlTableCursor& cursor, const QString& field, const QString& value) {
    cursor.AddAttribute(field, value);
    cursor.AddField(field, value);
}

// Collects the units to refill, queues their master rows, then deletes the old sentences and
// inserts the queue. The deletion waits until the master has been read, because only then is it
// known which units get anything new.
void updateUnitSentences(XmlTableCursor& cls, const classcontext::CClassContext& context, int subjectCode,
                         const QStringList& replaced) {
    const classcontext::_stClassSetting& setting = context.screen().classSetting;
    // The subject's units that take the master's sentences of their base unit: those whose sentences the edits
    // replaced and those without any.
    std::vector<std::pair<QString, QString>> units;
    if (!cls.Select(kUnitTable, attributeCondition(kSubjectCodeField, subjectCode), true)) {
        throw store::CExceptionAppDb{};
    }
    // The codes are copied out first because the Exists queries below run on the same cursor.
    for (; cls.HasRow(); cls.MoveNext()) {
        units.emplace_back(cls.GetStringAt(store::classxml::kUnitCodeAt),
                           cls.GetStringAt(store::classxml::kUnitBaseCodeAt));
    }
    // Several units may share a base unit. If units 11 and 12 both have base 7, one master row for
    // 7 becomes two class rows, while the base is asked for once.
    std::multimap<QString, QString> unitsOfBase;
    QStringList bases;
    for (const auto& [code, base] : units) {
        // A unit without a base code is passed over even when it was replaced, since there is
        // nothing to look up in the master.
        if (!base.isEmpty() &&
            (replaced.contains(code) || !cls.Exists(kUnitSentenceTable, attributeCondition(kUnitCodeField, code)))) {
            unitsOfBase.emplace(base, code);
            if (!bases.contains(base)) {
                bases << base;
            }
        }
    }
    if (bases.isEmpty()) {
        return;
    }
    const QString table = setting.evaluationLevels == kFiveLevels ? kUnitSentenceMaster5 : kUnitSentenceMaster3;
    XmlTableCursor master;
    openOrThrow(master, common::GetBaseArchivePath(), UnitSentenceMasterName(setting.grade));
    if (!master.Select(table, u'/' + table + AnyOfCondition(kUnitCodeField, bases), true)) {
        throw store::CExceptionAppDb{};
    }
    QStringList refilled;
    for (; master.HasRow(); master.MoveNext()) {
        const auto [first, last] = unitsOfBase.equal_range(master.GetStringAt(0));
        for (auto it = first; it != last; ++it) {
            cls.AddAttribute(kSubjectCodeField, QString::number(subjectCode));
            keyField(cls, kUnitCodeField, it->second);
            // The order matters: these three fields take master columns 1, 2 and 3. Column 0 is
            // the base unit code, and column 4 the sentence.
            const QString fields[] = {kRankField, kViewpointCodeField, kGradeLetterField};
            for (int i = 0; i < 3; ++i) {
                keyField(cls, fields[i], master.GetStringAt(1 + i));
            }
            cls.AddField(kSentenceField, master.GetStringAt(4));
            cls.AddRow();
            // Only units that received at least one master row are noted; the deletion and the
            // insertion below both depend on this list.
            if (!refilled.contains(it->second)) {
                refilled << it->second;
            }
        }
    }
    // A replaced unit's sentences go only when the master gives it new ones: the teacher's own sentences of a unit
    // the masters do not know, or of a unit the save does not hold, stay.
    QStringList renewed;
    for (const QString& code : refilled) {
        if (replaced.contains(code)) {
            renewed << code;
        }
    }
    // Must come before InsertRows: the new rows carry the same unit codes, so deleting afterwards
    // would remove them as well. Units that had no sentences before need no deletion.
    if (!renewed.isEmpty() && !cls.DeleteRows(kUnitSentenceTable, AnyOfCondition(kUnitCodeField, renewed))) {
        throw store::CExceptionAppDb{};
    }
    if (!refilled.isEmpty() && !cls.InsertRows({}, {}, kUnitSentenceTable)) {
        throw store::CExceptionAppDb{};
    }
}

// Works term by term: finds the test that supplies the term, reads its master sentences, fills
// empty class rows and adds the missing ones. Rows that already have text are left as they are.
void updateTermEndSentences(XmlTableCursor& cls, const classcontext::CClassContext& context, int subjectCode) {
    const classcontext::_stClassSetting& setting = context.screen().classSetting;
    const std::vector<int> terms =
        setting.termDivision == kTwoTerms ? std::vector<int>{1, 2, 4, 5} : std::vector<int>{1, 2, 3};
    const QString table = setting.evaluationLevels == kFiveLevels ? kTermEndSentenceMaster5 : kTermEndSentenceMaster3;
    XmlTableCursor master;
    bool masterOpen = false;
    for (const int term : terms) {
        const TermSentenceSlots sources = SentenceSlotsOfTerm(term, setting.termDivision);
        const classcontext::_stClassTestInfo* test = context.tests().FindTest(subjectCode, sources.first);
        // A slot without a test code counts as having no test. In a two-term class, term 2 tries
        // slot 5 and then slot 2; if neither has a test, the term is skipped.
        if (!test || test->testCode.isEmpty()) {
            test = context.tests().FindTest(subjectCode, sources.second);
        }
        if (!test || test->testCode.isEmpty()) {
            continue;
        }
        // Opened on first need and kept for the later terms, so a subject without any usable test
        // does not require this master at all.
        if (!masterOpen) {
            openOrThrow(master, common::GetBaseArchivePath(), kTermEndMasterName);
            masterOpen = true;
        }
        std::vector<TermEndSentence> group =
            ReadTermEndMaster(master, setting.evaluationLevels, *test, setting.grade, subjectCode, term);
        if (group.empty()) {
            continue;
        }
        const QString ofTerm =
            attributeCondition(kSubjectCodeField, subjectCode) + attributeCondition(kPeriodCodeField, term);
        struct Existing {
            int viewpoint;
            QString letter;
            bool empty;
        };
        // The rows are read into a list before any change, because the updates below go through
        // the same cursor.
        std::vector<Existing> existing;
        if (!cls.Select(kTermEndSentenceTable, ofTerm)) {
            throw store::CExceptionAppDb{};
        }
        for (; cls.HasRow(); cls.MoveNext()) {
            existing.push_back({cls.GetInt(kViewpointCodeField), cls.GetString(kGradeLetterField),
                                cls.GetString(kSentenceField).isEmpty()});
        }
        // Viewpoint and letter identify a sentence within the term. Matched ones leave the group,
        // so what remains is missing from the class. With master letters A, B and C for one
        // viewpoint, and a class holding A with text and B empty, A stays, B is filled and C is
        // added.
        for (const Existing& row : existing) {
            const auto found = std::find_if(group.begin(), group.end(), [&row](const TermEndSentence& s) {
                return s.viewpoint == row.viewpoint && s.letter == row.letter;
            });
            if (found == group.end()) {
                continue;
            }
            if (row.empty) {
                const QString ofRow = ofTerm + attributeCondition(kViewpointCodeField, row.viewpoint) +
                                      attributeCondition(kGradeLetterField, row.letter);
                // The condition uses neither the code nor the text, so the second update still
                // finds the row after the first has changed its code.
                if (!cls.Update(kTermEndSentenceCodeField, found->code, kTermEndSentenceTable, ofRow) ||
                    !cls.Update(kSentenceField, found->text, kTermEndSentenceTable, ofRow)) {
                    throw store::CExceptionAppDb{};
                }
            }
            group.erase(found);
        }
        for (const TermEndSentence& s : group) {
            keyField(cls, kTermEndSentenceCodeField, s.code);
            // Kind and textbook come from the test, not from the master row, so a master sentence
            // without a kind is stored under the test's own kind.
            cls.AddField(kTestKindField, QString::number(test->testKind));
            cls.AddField(kTextbookField, QString::number(test->textbook));
            cls.AddField(kGradeField, QString::number(setting.grade));
            keyField(cls, kPeriodCodeField, QString::number(term));
            keyField(cls, kSubjectCodeField, QString::number(subjectCode));
            keyField(cls, kViewpointCodeField, QString::number(s.viewpoint));
            keyField(cls, kGradeLetterField, s.letter);
            cls.AddField(kSentenceField, s.text);
            cls.AddRow();
        }
        // Inserted within the loop, so the queued rows are written before the next term selects on
        // this cursor.
        if (!group.empty() && !cls.InsertRows({}, {}, kTermEndSentenceTable)) {
            throw store::CExceptionAppDb{};
        }
    }
}

}  // namespace

// Chained conditions must all hold, while the last bracket accepts either the test's kind or an
// empty one. Codes are cut to the stored length and letters to one character before they are
// returned.
std::vector<TermEndSentence> ReadTermEndMaster(XmlTableCursor& master, int evaluationLevels,
                                               const classcontext::_stClassTestInfo& test, int grade, int subjectCode,
                                               int term) {
    const QString table = evaluationLevels == kFiveLevels ? kTermEndSentenceMaster5 : kTermEndSentenceMaster3;
    // Sentences without a test kind serve every kind.
    const QString condition =
        attributeCondition(kGradeField, grade) + attributeCondition(kTextbookField, test.textbook) +
        attributeCondition(kSubjectCodeField, subjectCode) + attributeCondition(kPeriodCodeField, term) + u'[' +
        attributeEquals(kTestKindField, QString::number(test.testKind)) + u" or "_qs +
        attributeEquals(kTestKindField, QString()) + u']';
    if (!master.Select(table, condition, true)) {
        throw store::CExceptionAppDb{};
    }
    std::vector<TermEndSentence> sentences;
    for (; master.HasRow(); master.MoveNext()) {
        sentences.push_back({platform::text::cutCharacters(master.GetStringAt(kTECode), kSentenceCodeLength),
                             master.GetIntAt(kTEViewpoint), master.GetStringAt(kTELetter).left(1),
                             master.GetStringAt(kTEText)});
    }
    return sentences;
}

// Terms 1 and 4 share the same slots whatever the division. Term 2 depends on it: 5 then 2 with
// two terms, otherwise 4 then 2. Remaining codes, such as 3 and 5, give 5 then 3.
TermSentenceSlots SentenceSlotsOfTerm(int termCode, int termDivision) {
    switch (termCode) {
        case 1:
        case 4:
            return {4, 1};
        case 2:
            return {termDivision == kTwoTerms ? 5 : 4, 2};
        default:
            return {5, 3};
    }
}

bool UpdateStandardSentences(const classcontext::CClassContext& context, int subjectCode,
                             const QStringList& replacedUnitCodes) {
    XmlTableCursor cls;
    openOrThrow(cls, context.archivePath(), kClassXmlName);
    // Set up before the first edit so that both steps belong to the same change; an exception from
    // either leaves the function before Save. A false result therefore comes from the save itself,
    // other failures arrive as exceptions.
    store::DocumentChange change(cls.GetArchivePath(), cls.GetXmlName());
    updateUnitSentences(cls, context, subjectCode, replacedUnitCodes);
    updateTermEndSentences(cls, context, subjectCode);
    return change.Save();
}

}  // namespace settings
