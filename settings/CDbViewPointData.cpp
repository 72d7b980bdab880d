/*
 * Builds the opinion-sentence model from the tables of the class document and looks up the master
 * texts that can replace its sentences. Load sets the levels and the grade first because the
 * loaders and emptyLines read them; the test codes come last because they are written into term
 * entries by position. The term and unit loaders gather flat records, sort them so that the rows
 * of one entry lie together, and open a new entry when the key changes. The two master readers
 * copy the lines of a loaded subject and fill in texts only, so the class decides which lines
 * exist. A class document that cannot be opened leaves its part empty, while a master that cannot
 * be opened throws.
 */
#include "settings/CDbViewPointData.h"

#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/ConfigPaths.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "settings/MasterDocuments.h"
#include "settings/TestDataConditions.h"
#include "settings/TestDataNames.h"
#include "settings/UnitOpinionUpdate.h"
#include "settings/UnitTables.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace settings {

using platform::xml::attributeCondition;
using platform::xml::attributeEquals;
using store::XmlTableCursor;

namespace {

using store::classxml::kTwoTerms;
constexpr int kSelfMadeTestKind = 99;
constexpr int kEveryTerm = 0;

// Children of the class's rows, by position.
constexpr int kViewpointKindCode = 0, kViewpointKindName = 1, kViewpointKindSubject = 2;
constexpr int kTermEndRowCode = 0, kTermEndRowTerm = 4, kTermEndRowViewpoint = 6, kTermEndRowLetter = 7,
              kTermEndRowText = 8;
// The positions serve both the class's sentence table and the unit master, so the two must keep
// the same column order.
constexpr int kUnitSentenceRank = 1, kUnitSentenceViewpoint = 2, kUnitSentenceLetter = 3, kUnitSentenceText = 4;

// The cut comes after the line breaks are normalised, so the limit holds for the text that is
// finally shown.
QString shownText(const QString& stored) {
    return platform::text::cutCharacters(NormaliseLineBreaks(stored), kSentenceChars);
}

// Builds an XPath predicate that drops a row carrying either attitude name; loadUnits applies the
// same rule in code.
QString notAttitude() {
    return u"[not("_qs + attributeEquals(kViewpointNameField, kAttitudeName) + u" or "_qs +
           attributeEquals(kViewpointNameField, kEnglishAttitudeName) + u")]"_qs;
}

// An empty letter marks a viewpoint and term with no stored sentence yet; such a record later
// becomes one empty line per grade.
struct TermRecord {
    int subject = 0;
    int term = 0;
    int viewpoint = 0;
    QString letter;
    QString text;
    QString code;
};

// The same record passes through three stages: viewpoint 0 is a unit alone, a viewpoint with an
// empty letter has no stored sentence, and a letter makes it a sentence. Each stage copies the
// record of the one before, so the unit's fields travel along to the final sort.
struct UnitRecord {
    QString unitCode;
    QString baseCode;
    QString name;
    int subject = 0;
    QString testCode;
    int period = 0;
    int order = 0;
    bool selfMade = false;
    int viewpoint = 0;
    int rank = 0;
    QString letter;
    QString text;
};

void openOrThrow(XmlTableCursor& cursor, const QString& archive, const QString& xml) {
    if (!classdata::OpenDocument(cursor, archive, xml)) {
        throw store::CExceptionAppDb{};
    }
}

}  // namespace

// Takes one letter per evaluation level: 3 levels give lines A, B and C, 5 give A to E. With the
// levels still 0 the result is empty, so they must be set before the call.
std::vector<OpinionSentence> CDbViewPointData::emptyLines(int viewpointCode, int rank) const {
    std::vector<OpinionSentence> lines;
    for (int i = 0; i < m_evaluationLevels && i < m_gradeLetters.size(); ++i) {
        lines.push_back({viewpointCode, m_gradeLetters.mid(i, 1), {}, rank, {}});
    }
    return lines;
}

void CDbViewPointData::Load(OpinionSentenceModel& model) {
    const classcontext::CClassContext* context = model.context();
    if (!context) {
        return;
    }
    for (const classcontext::SubjectInfo& subject : context->screen().classSubjects) {
        // A subject without a test under term 0 stays in the list; only a test that is found and
        // is self-made removes it.
        const classcontext::_stClassTestInfo* yearly = context->tests().FindTest(subject.subjectCode, kEveryTerm);
        // Subjects tested with self-made tests have no standard sentences.
        if (yearly && yearly->testKind == kSelfMadeTestKind) {
            continue;
        }
        model.subjects.push_back({subject.subjectCode, subject.subjectName, {}, {}});
    }
    // Must precede the loaders: loadTermEnd gives up on a grade outside 1 to 6, and emptyLines
    // yields nothing while the levels are 0.
    m_evaluationLevels = context->screen().classSetting.evaluationLevels;
    m_grade = context->screen().classSetting.grade;
    loadTermEnd(*context, model);
    loadUnits(*context, model);
    XmlTableCursor cursor;
    if (classdata::OpenDocument(cursor, context->archivePath(), kClassXmlName) &&
        cursor.Select(kViewpointKindTable, {}, true)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            model.viewpointNames.push_back(
                {cursor.GetIntAt(kViewpointKindCode), cursor.GetStringAt(kViewpointKindName).left(12)});
        }
    }
    loadTestCodes(*context, model);
}

// Crosses the viewpoints of the used subjects with the terms to get the expected records, then
// lays the stored sentences over them. A stored sentence whose viewpoint and term are not expected
// is dropped.
void CDbViewPointData::loadTermEnd(const classcontext::CClassContext& context, OpinionSentenceModel& model) {
    XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, context.archivePath(), kClassXmlName)) {
        return;
    }
    QStringList used;
    if (cursor.Select(kTestSettingTable, attributeCondition(kUsedField, u"1"_qs))) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            const QString code = QString::number(cursor.GetInt(kSubjectCodeField));
            // A subject has a row for each of its slots, so its code can turn up several times; it
            // goes into the condition once.
            if (!used.contains(code)) {
                used << code;
            }
        }
    }
    // The range check has to come before GradeUsageField, which picks the column by grade.
    if (used.isEmpty() || m_grade < 1 || m_grade > 6) {
        return;
    }
    // The order of these codes fixes the entry positions that loadTestCodes writes to: with two
    // terms, codes 1, 2, 4, 5 become positions 0 to 3; otherwise 1, 2, 3 become 0 to 2.
    const std::vector<int> terms = context.screen().classSetting.termDivision == kTwoTerms
                                       ? std::vector<int>{1, 2, 4, 5}
                                       : std::vector<int>{1, 2, 3};
    std::map<std::pair<int, int>, std::vector<TermRecord>> records;
    if (cursor.Select(kViewpointKindTable,
                      attributeCondition(GradeUsageField(m_grade), u"1"_qs) + AnyOfCondition(kSubjectCodeField, used) +
                          notAttitude(),
                      true)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            const int viewpoint = cursor.GetIntAt(kViewpointKindCode);
            const int subject = cursor.GetIntAt(kViewpointKindSubject);
            for (const int term : terms) {
                // Puts in a placeholder without a letter, which stays only if no stored sentence
                // replaces it.
                records[{viewpoint, term}].push_back({subject, term, viewpoint, {}, {}, {}});
            }
        }
    }
    if (records.empty()) {
        return;
    }
    if (cursor.Select(kTermEndSentenceTable, AnyOfCondition(kSubjectCodeField, used), true)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            const auto found = records.find({cursor.GetIntAt(kTermEndRowViewpoint), cursor.GetIntAt(kTermEndRowTerm)});
            if (found == records.end()) {
                continue;
            }
            // The copy inherits subject, term and viewpoint, and must be taken before the list is
            // cleared. The first sentence removes the placeholder and later ones are appended:
            // rows A and B turn the list from placeholder to A, then to A and B.
            TermRecord copy = found->second.front();
            if (copy.letter.isEmpty()) {
                found->second.clear();
            }
            copy.code = cursor.GetStringAt(kTermEndRowCode);
            copy.letter = cursor.GetStringAt(kTermEndRowLetter).left(1);
            copy.text = shownText(cursor.GetStringAt(kTermEndRowText));
            found->second.push_back(copy);
        }
    }
    std::vector<TermRecord> all;
    for (auto& [key, list] : records) {
        all.insert(all.end(), list.begin(), list.end());
    }
    // The map is ordered by viewpoint first, so the records of one subject and term are scattered
    // until this sort brings them together. The loop below relies on that to open each term once.
    std::stable_sort(all.begin(), all.end(), [](const TermRecord& a, const TermRecord& b) {
        return std::tie(a.subject, a.term, a.viewpoint, a.letter) < std::tie(b.subject, b.term, b.viewpoint, b.letter);
    });
    for (const TermRecord& r : all) {
        const int index = model.FindSubjectIndex(r.subject);
        if (index < 0) {
            continue;
        }
        std::vector<OpinionTermEntry>& entries = model.subjects[index].terms;
        if (entries.empty() || entries.back().termCode != r.term) {
            entries.push_back({r.term, {}, {}});
        }
        std::vector<OpinionSentence>& sentences = entries.back().sentences;
        if (!r.letter.isEmpty()) {
            sentences.push_back({r.viewpoint, r.letter, r.text, 0, r.code});
        } else {
            // Reached only for a placeholder, so one stored letter is enough for a viewpoint to
            // get no empty lines.
            const std::vector<OpinionSentence> lines = emptyLines(r.viewpoint, 0);
            sentences.insert(sentences.end(), lines.begin(), lines.end());
        }
    }
}

// Reads units, then viewpoints, then sentences, each step keeping only rows whose parent was kept
// by the step before. Whatever has no children is added afterwards, so that units without
// viewpoints and viewpoints without sentences still appear.
void CDbViewPointData::loadUnits(const classcontext::CClassContext& context, OpinionSentenceModel& model) {
    XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, context.archivePath(), kClassXmlName)) {
        return;
    }
    const bool twoTerms = context.screen().classSetting.termDivision == kTwoTerms;
    std::map<QString, UnitRecord> units;
    // Used units that are no sub-test, read by their fields: not every writer keys the flags.
    if (cursor.Select(kUnitTable, {}, true)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            if (cursor.GetStringAt(store::classxml::kUnitSubTestAt) == u"1"_qs ||
                cursor.GetStringAt(store::classxml::kUnitUsedAt) != u"1"_qs) {
                continue;
            }
            UnitRecord r;
            r.unitCode = cursor.GetStringAt(store::classxml::kUnitCodeAt);
            r.baseCode = cursor.GetStringAt(store::classxml::kUnitBaseCodeAt);
            r.name = platform::text::cutCharacters(cursor.GetStringAt(store::classxml::kUnitNameAt), kUnitNameLength);
            r.subject = cursor.GetIntAt(store::classxml::kUnitSubjectAt);
            r.testCode = cursor.GetStringAt(store::classxml::kUnitTestCodeAt);
            // The class's term division decides which of the two period columns counts; the value
            // is used for sorting only.
            r.period = cursor.GetIntAt(twoTerms ? store::classxml::kUnitTwoTermAt : store::classxml::kUnitThreeTermAt);
            r.order = cursor.GetIntAt(store::classxml::kUnitOrderAt);
            r.selfMade = cursor.GetStringAt(store::classxml::kUnitSelfMadeAt) == u"1"_qs;
            // Keyed by unit code, so a later row with the same code replaces the earlier one.
            units[r.unitCode] = r;
        }
    }
    if (units.empty()) {
        return;
    }
    using ViewpointKey = std::tuple<QString, int, int>;
    std::map<ViewpointKey, UnitRecord> viewpoints;
    if (cursor.Select(kUnitViewpointTable, {}, true)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            const auto unit = units.find(cursor.GetStringAt(store::classxml::kCriteriaUnitAt));
            const QString name = cursor.GetStringAt(store::classxml::kCriteriaNameAt);
            if (unit == units.end() || name == kAttitudeName || name == kEnglishAttitudeName) {
                continue;
            }
            UnitRecord r = unit->second;
            r.viewpoint = cursor.GetIntAt(store::classxml::kCriteriaViewpointAt);
            r.rank = cursor.GetIntAt(store::classxml::kCriteriaRankAt);
            viewpoints[{r.unitCode, r.viewpoint, r.rank}] = r;
        }
    }
    std::map<std::tuple<QString, int, int, QString>, UnitRecord> sentences;
    if (!viewpoints.empty() && cursor.Select(kUnitSentenceTable, {}, true)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            const auto found = viewpoints.find(
                {cursor.GetStringAt(0), cursor.GetIntAt(kUnitSentenceViewpoint), cursor.GetIntAt(kUnitSentenceRank)});
            if (found == viewpoints.end()) {
                continue;
            }
            UnitRecord r = found->second;
            r.letter = cursor.GetStringAt(kUnitSentenceLetter).left(1);
            r.text = shownText(cursor.GetStringAt(kUnitSentenceText));
            // The letter is part of the key: a repeated row for the same unit, viewpoint, rank and
            // letter replaces the earlier text instead of adding a second line.
            sentences[{r.unitCode, r.viewpoint, r.rank, r.letter}] = r;
        }
    }
    std::vector<UnitRecord> all;
    for (const auto& [key, r] : sentences) {
        // What remains in the map afterwards are the viewpoints without any sentence. Erasing the
        // same key again for the next letter does nothing.
        viewpoints.erase({r.unitCode, r.viewpoint, r.rank});
        all.push_back(r);
    }
    for (const auto& [key, r] : viewpoints) {
        all.push_back(r);
    }
    std::set<QString> withViewpoints;
    for (const UnitRecord& r : all) {
        withViewpoints.insert(r.unitCode);
    }
    for (const auto& [code, r] : units) {
        if (!withViewpoints.contains(code)) {
            all.push_back(r);
        }
    }
    // The unit code is compared before rank and letter so that two units with the same order
    // number do not interleave, which would open their entries twice. Sentences equal in rank and
    // letter keep the ascending viewpoint order they had in the map.
    std::stable_sort(all.begin(), all.end(), [](const UnitRecord& a, const UnitRecord& b) {
        return std::tie(a.subject, a.period, a.order, a.unitCode, a.rank, a.letter) <
               std::tie(b.subject, b.period, b.order, b.unitCode, b.rank, b.letter);
    });
    for (const UnitRecord& r : all) {
        const int index = model.FindSubjectIndex(r.subject);
        if (index < 0) {
            continue;
        }
        std::vector<OpinionUnitEntry>& entries = model.subjects[index].units;
        if (entries.empty() || entries.back().unitCode != r.unitCode) {
            entries.push_back({r.unitCode, r.baseCode, r.name, r.selfMade && r.testCode.isEmpty(), {}});
        }
        // A unit without viewpoints keeps its entry, with an empty list of lines.
        if (r.viewpoint == 0) {
            continue;
        }
        std::vector<OpinionSentence>& lines = entries.back().sentences;
        if (!r.letter.isEmpty()) {
            lines.push_back({r.viewpoint, r.letter, r.text, r.rank, {}});
        } else {
            const std::vector<OpinionSentence> empty = emptyLines(r.viewpoint, r.rank);
            lines.insert(lines.end(), empty.begin(), empty.end());
        }
    }
}

// Which term entries a registered test of a slot serves; a carried position follows the volumes.
void CDbViewPointData::loadTestCodes(const classcontext::CClassContext& context, OpinionSentenceModel& model) {
    XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, context.archivePath(), kClassXmlName) ||
        !cursor.Select(kTestSettingTable,
                       attributeCondition(kUsedField, u"1"_qs) + attributeCondition(kRegisteredField, u"1"_qs))) {
        return;
    }
    const bool twoTerms = context.screen().classSetting.termDivision == kTwoTerms;
    constexpr int kNone = -1;
    constexpr int kUnchanged = -2;
    // A row writes its test code to all positions in entries, then to the carried position if
    // there is one. The carried position outlives the row: kUnchanged leaves the earlier one in
    // force, kNone ends it, and a period code without a rule also leaves it as it is. The order of
    // the rows therefore matters.
    struct SlotRule {
        std::vector<int> entries;
        int carried;
    };
    // For example, period code 4 writes position 1 directly and position 0 as the carried one,
    // while code 5 writes position 2.
    const std::map<int, SlotRule> threeTerms = {
        {0, {{0, 1, 2}, kUnchanged}}, {1, {{}, 0}}, {2, {{}, 1}}, {3, {{}, 2}}, {4, {{1}, 0}}, {5, {{}, 2}}};
    // With four entries, period code 4 writes positions 0 and 2 and code 5 writes 1 and 3, both in
    // addition to a position carried from an earlier row; code 2 ends the carrying.
    const std::map<int, SlotRule> twoTermRules = {
        {0, {{0, 1, 2, 3}, kUnchanged}}, {1, {{}, 0}}, {2, {{}, kNone}}, {3, {{}, 1}}, {4, {{0, 2}, kUnchanged}},
        {5, {{1, 3}, kUnchanged}}};
    const std::map<int, SlotRule>& rules = twoTerms ? twoTermRules : threeTerms;
    int carried = kNone;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const int index = model.FindSubjectIndex(cursor.GetInt(kSubjectCodeField));
        if (index < 0) {
            continue;
        }
        std::vector<OpinionTermEntry>& entries = model.subjects[index].terms;
        const QString code = cursor.GetString(kTestCodeField).left(10);
        // Ignores positions the subject does not have, as when loadTermEnd gave it no term
        // entries. A later row overwrites the code of an earlier one.
        const auto write = [&](int entry) {
            if (entry >= 0 && entry < static_cast<int>(entries.size())) {
                entries[entry].testCode = code;
            }
        };
        const auto rule = rules.find(cursor.GetInt(kPeriodCodeField));
        if (rule != rules.end()) {
            for (const int entry : rule->second.entries) {
                write(entry);
            }
            if (rule->second.carried != kUnchanged) {
                carried = rule->second.carried;
            }
        }
        if (carried != kNone) {
            write(carried);
        }
    }
}

// The output list is cleared before the unit's lines are copied, so it must not be the unit's own
// list. A position outside the units leaves it empty.
void CDbViewPointData::ReadUnitMasterSentences(const classcontext::CClassContext& context, int unitPosition,
                                               const OpinionSubject& subject, std::vector<OpinionSentence>& out) {
    m_evaluationLevels = context.screen().classSetting.evaluationLevels;
    out.clear();
    if (unitPosition < 0 || unitPosition >= static_cast<int>(subject.units.size())) {
        return;
    }
    const OpinionUnitEntry& unit = subject.units[unitPosition];
    out = unit.sentences;
    // Without this, a line missing from the master would come back with the class's own text.
    for (OpinionSentence& s : out) {
        s.text.clear();
    }
    const QString table = m_evaluationLevels == kFiveLevels ? kUnitSentenceMaster5 : kUnitSentenceMaster3;
    XmlTableCursor master;
    openOrThrow(master, common::GetBaseArchivePath(), UnitSentenceMasterName(context.screen().classSetting.grade));
    // The master is searched by the base unit code, not by the code the unit has in the class.
    if (!master.Select(table, u'/' + table + attributeCondition(kUnitCodeField, unit.baseUnitCode), true)) {
        throw store::CExceptionAppDb{};
    }
    for (; master.HasRow(); master.MoveNext()) {
        const int rank = master.GetIntAt(kUnitSentenceRank);
        const int viewpoint = master.GetIntAt(kUnitSentenceViewpoint);
        const QString letter = master.GetStringAt(kUnitSentenceLetter);
        // Viewpoint, rank and letter must all agree; a master row without such a line is ignored,
        // so no line is added here.
        const auto line = std::find_if(out.begin(), out.end(), [&](const OpinionSentence& s) {
            return s.viewpointCode == viewpoint && s.rank == rank && s.letter == letter;
        });
        if (line != out.end()) {
            line->text = shownText(master.GetStringAt(kUnitSentenceText));
        }
    }
}

// Works like the unit reader, but needs one of the subject's tests to find the right master
// sentences. The output list must not be the term entry's own.
void CDbViewPointData::ReadTermEndMasterSentences(const classcontext::CClassContext& context,
                                                  std::vector<OpinionSentence>& out, const OpinionSubject& subject,
                                                  int termEntry) {
    m_evaluationLevels = context.screen().classSetting.evaluationLevels;
    out.clear();
    if (termEntry < 0 || termEntry >= static_cast<int>(subject.terms.size())) {
        return;
    }
    const OpinionTermEntry& entry = subject.terms[termEntry];
    // A term can draw on two slots; the second is asked only when the first has no test. The list
    // is still empty at this point, so a subject with neither gets no lines.
    const TermSentenceSlots sources = SentenceSlotsOfTerm(entry.termCode, context.screen().classSetting.termDivision);
    const classcontext::_stClassTestInfo* test = context.tests().FindTest(subject.subjectCode, sources.first);
    if (!test) {
        test = context.tests().FindTest(subject.subjectCode, sources.second);
    }
    if (!test) {
        return;
    }
    out = entry.sentences;
    for (OpinionSentence& s : out) {
        s.text.clear();
    }
    XmlTableCursor master;
    openOrThrow(master, common::GetBaseArchivePath(), kTermEndMasterName);
    for (const TermEndSentence& m :
         ReadTermEndMaster(master, m_evaluationLevels, *test, context.screen().classSetting.grade, subject.subjectCode,
                           entry.termCode)) {
        // The rank is not compared because term-end lines are all loaded with rank 0.
        const auto line = std::find_if(out.begin(), out.end(), [&](const OpinionSentence& s) {
            return s.viewpointCode == m.viewpoint && s.letter == m.letter;
        });
        if (line != out.end()) {
            line->text = shownText(m.text);
        }
    }
}

}  // namespace settings
