/*
 * Builds the XPath row conditions that pick the table rows belonging to a list of test records.
 * Each builder first checks that it serves the table, then turns the records into pieces, one per
 * subject and period, and joins them with "or" into one bracketed predicate. The period predicates
 * translate a slot code into the period codes of the class's term division, so that a test of the
 * other term system still finds its rows. Everything is plain text building: no table is read
 * here, and an unknown table leads to a notice and a condition meant to match nothing.
 */
#include "settings/TestDataConditions.h"

#include "platform/notices/Notices.h"
#include "platform/xml/XPathText.h"
#include "settings/TestDataNames.h"

namespace settings {

using platform::xml::attributeEquals;

namespace {

const QString kNoTableMessage = u"テーブルが存在しません。"_qs;
// Matches no period.
const QString kNoPeriod = u"1 = 0"_qs;

// The builders serve fixed tables; the callers never pass another.
bool serves(const QString& table, const QStringList& tables) {
    // A refusal is told to the user here, so callers just return their no-match condition.
    if (tables.contains(table)) {
        return true;
    }
    platform::notices::tell(kNoTableMessage);
    return false;
}

// The records in list order without those right after a yearly record of their subject.
std::vector<const _stTestInfo*> takenRecords(const TestRecords& records) {
    // The result points into the caller's list, which must outlive it. As last moves only on a
    // taken record, a yearly record drops the whole run of its subject behind it: yearly A, A, A
    // leaves one. In yearly A, B, A the second A stays, because B stands between, and so does an A
    // placed before the yearly one.
    std::vector<const _stTestInfo*> taken;
    const _stTestInfo* last = nullptr;
    for (const _stTestInfo& record : records) {
        if (last && last->slotCode == kYearlySlot && last->subjectCode == record.subjectCode) {
            continue;
        }
        taken.push_back(&record);
        last = &record;
    }
    return taken;
}

// With no pieces the join would give "[]", which is not a valid XPath predicate, so an empty list
// takes the no-row condition instead.
QString bracketed(const QStringList& pieces, const QString& separator) {
    return pieces.isEmpty() ? kNoRowCondition : u'[' + pieces.join(separator) + u']';
}

QString subjectIs(int subjectCode) {
    return attributeEquals(kSubjectCodeField, subjectCode);
}

QString periodIs(int period) {
    return attributeEquals(kPeriodCodeField, period);
}

// Returns the tests without brackets of its own; a caller that adds an "and" must bracket them, as
// perRecordCondition does.
QString periodsAre(std::initializer_list<int> periods) {
    QStringList tests;
    for (const int period : periods) {
        tests << periodIs(period);
    }
    return tests.join(u" or "_qs);
}

// Pieces of the subjects of yearly records only.
QStringList yearlySubjectPieces(const TestRecords& records, bool parenthesised) {
    // Records of a single term or volume are left out, so a list without yearly records ends in
    // the no-row condition. A subject listed twice gives a repeated test, which does not change
    // the match.
    QStringList pieces;
    for (const _stTestInfo& record : records) {
        if (record.slotCode == kYearlySlot) {
            pieces << (parenthesised ? u'(' + subjectIs(record.subjectCode) + u')' : subjectIs(record.subjectCode));
        }
    }
    return pieces;
}

// Has to contain every table that BuildRecordEvaluationCondition and
// BuildTermEndEvaluationCondition accept, since TermEndPeriodPredicate checks the table again for
// each record. A table missing here would match no period and raise a notice per record.
const QStringList kTermEndTables = {kPupilTermEndSentence2Table, kRecordLockTable,       kTermEndViewpointTable,
                                    kTermEndSubjectTable,        kRecordEvaluationTable, kPupilTermEndSentence1Table};
const QStringList kTermEndSentenceTables = {kTermEndSentenceMaster3, kTermEndSentenceMaster5, kTermEndSentenceTable};

// One piece per taken record: its subject, and for a record of a term or volume also its periods. The periods
// are bracketed: several periods are joined with "or", which must not take the subject test apart.
template <typename Periods>
QString perRecordCondition(const TestRecords& records, bool parenthesised, Periods periods) {
    QStringList pieces;
    for (const _stTestInfo* record : takenRecords(records)) {
        QString piece = subjectIs(record->subjectCode);
        if (record->slotCode != kYearlySlot) {
            piece += u" and ("_qs + periods(*record) + u')';
        }
        // The outer brackets are optional for the meaning, because "and" binds tighter than "or"
        // in XPath.
        pieces << (parenthesised ? u'(' + piece + u')' : piece);
    }
    return bracketed(pieces, u" or "_qs);
}

QString termEndCondition(const TestRecords& records, int termDivision, const QString& table) {
    return perRecordCondition(records, true, [&](const _stTestInfo& r) {
        return TermEndPeriodPredicate(termDivision, r.termsCovered, r.slotCode, table);
    });
}

}  // namespace

QString AnyOfCondition(const QString& field, const QStringList& values) {
    QStringList tests;
    for (const QString& value : values) {
        tests << attributeEquals(field, value);
    }
    return bracketed(tests, u" or "_qs);
}

// A term slot from 1 to 3 and a half-year slot, 4 or 5, are tested on different unit fields, while
// a yearly record takes the units of its whole subject. With withTestCode the units must also
// carry the record's own test code.
QString BuildUnitCondition(const TestRecords& records, bool withTestCode) {
    QStringList groups;
    for (const _stTestInfo* record : takenRecords(records)) {
        QString group = subjectIs(record->subjectCode);
        if (record->slotCode >= 1 && record->slotCode <= 3) {
            group += u" and "_qs + attributeEquals(kThreeTermField, record->slotCode);
        } else if (record->slotCode == 4 || record->slotCode == 5) {
            group += u" and "_qs + attributeEquals(kTwoTermField, record->slotCode);
        } else if (record->slotCode != kYearlySlot) {
            group += u" and "_qs + subjectIs(record->subjectCode);
        }
        if (withTestCode) {
            group += u" and "_qs + attributeEquals(kTestCodeField, record->testCode);
            // Self-made choices never take sub-test units.
            if (record->filedPublisher == kSelfMadePublisher) {
                group += u" and "_qs + attributeEquals(kSubTestField, 0);
            }
        }
        groups << u'(' + group + u')';
    }
    return bracketed(groups, u" or "_qs);
}

QString BuildTestSettingCondition(const QString& table, const TestRecords& records) {
    if (!serves(table, {kTestSettingTable})) {
        return kNoRowCondition;
    }
    // The slot code is used as the period as it stands, with no translation between term systems.
    return perRecordCondition(records, false, [](const _stTestInfo& r) { return periodIs(r.slotCode); });
}

QString BuildYearlySubjectCondition(const QString& table, const TestRecords& records) {
    if (!serves(table, {kEvaluationItemTable, kSubjectTable})) {
        return kNoRowCondition;
    }
    return bracketed(yearlySubjectPieces(records, false), u" or "_qs);
}

QString BuildViewpointCondition(const QString& table, const TestRecords& records) {
    if (!serves(table, {kEvaluationViewpointTable})) {
        return kNoRowCondition;
    }
    return bracketed(yearlySubjectPieces(records, true), u" or "_qs);
}

QString BuildRecordEvaluationCondition(const QString& table, const TestRecords& records, int termDivision) {
    if (!serves(table, {kRecordEvaluationTable, kPupilTermEndSentence1Table})) {
        return kNoRowCondition;
    }
    return termEndCondition(records, termDivision, table);
}

QString BuildTermEndEvaluationCondition(const QString& table, const TestRecords& records, int termDivision) {
    if (!serves(table, {kPupilTermEndSentence2Table, kRecordLockTable, kTermEndViewpointTable, kTermEndSubjectTable})) {
        return kNoRowCondition;
    }
    return termEndCondition(records, termDivision, table);
}

QString BuildTermEndSentenceCondition(const QString& table, const TestRecords& records, int termDivision) {
    if (!serves(table, {kTermEndSentenceTable})) {
        return kNoRowCondition;
    }
    // The term division comes from the class and the slot from the record; termsCovered plays no
    // part, unlike in the other term-end conditions.
    return perRecordCondition(records, false, [&](const _stTestInfo& r) {
        return TermEndSentencePeriodPredicate(termDivision, r.slotCode, table);
    });
}

// Gives bare tests without brackets. Under the same term system the slot code is itself the
// period; otherwise it is translated, so slot 4 of a two-term test in a three-term class gives
// periods 1 or 2, and slot 3 of a three-term test in a two-term class gives period 5.
QString TermEndPeriodPredicate(int termDivision, int termsCovered, int slotCode, const QString& table) {
    if (!serves(table, kTermEndTables)) {
        return kNoPeriod;
    }
    if (termDivision == termsCovered) {
        return periodIs(slotCode);
    }
    // A test of the other term system feeds the periods of this class's system that it overlaps; the second
    // term of a per-term test feeds no half of a two-term class.
    switch (slotCode) {
        case 1:
            return periodIs(4);
        case 2:
            // No slot handled here has the code -1, so the test is meant to find nothing while
            // remaining a valid expression.
            return periodIs(-1);
        case 3:
            return periodIs(5);
        case 4:
            return periodsAre({1, 2});
        case 5:
            return periodIs(3);
        default:
            return kNoPeriod;
    }
}

QString YearlySentencePeriods(int termDivision) {
    // In a two-term class the sentences are looked up under both 1 and 2 and 4 and 5, in line with
    // the pairs that TermEndSentencePeriodPredicate gives.
    return termDivision == 2 ? periodsAre({1, 2, 4, 5}) : periodsAre({1, 2, 3});
}

QString SentencePeriodsOfSlot(int termDivision, int slotCode, const QString& table) {
    // The yearly slot has to be caught first, as the slot predicate has no case for a whole year.
    // The table is not checked on that path.
    return slotCode == kYearlySlot ? YearlySentencePeriods(termDivision)
                                   : TermEndSentencePeriodPredicate(termDivision, slotCode, table);
}

QString TermEndSentencePeriodPredicate(int termDivision, int slotCode, const QString& table) {
    if (!serves(table, kTermEndSentenceTables)) {
        return kNoPeriod;
    }
    // For a two-term class the first half is found under period 1 or 4 and the second under 2 or
    // 5. Slots 4 and 5 therefore ask for both codes of their half, while slot 2 asks for 2 alone
    // and slot 3 for 5 alone.
    if (termDivision == 2) {
        switch (slotCode) {
            case 1:
            case 4:
                return periodsAre({1, 4});
            case 2:
                return periodIs(2);
            case 3:
                return periodIs(5);
            case 5:
                return periodsAre({2, 5});
            default:
                return kNoPeriod;
        }
    }
    // For a three-term class only the half-year slots need translating: slot 4 spans periods 1 and
    // 2, slot 5 gives period 3. Any other code is taken as the period itself.
    switch (slotCode) {
        case 4:
            return periodsAre({1, 2});
        case 5:
            return periodIs(3);
        default:
            return periodIs(slotCode);
    }
}

}  // namespace settings
