/*
 * Reads the tally range's subjects and units from the class document and writes changed ticks
 * back. LoadRangeSubjects comes first and yields subjects without units; LoadRangeUnits then fills
 * one subject at a time. Each unit carries an edited and a stored tick, and the difference between
 * them decides what SaveRangeUnits writes. Saving leaves the subject untouched, so the caller has
 * to call Commit after a successful save.
 */
#include "reports/class/screens/RangeSubjects.h"

#include "classdata/DocumentAccess.h"
#include "classdata/SaveWritten.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"

#include <algorithm>

namespace reports::classscreens {

using namespace store::classxml;
using platform::xml::attributeCondition;

namespace {

using store::classxml::kThreeTerms;

// Turns a failed open into the exception, so that callers can use the cursor without testing it.
void openClass(store::XmlTableCursor& cursor, const QString& archive) {
    if (!classdata::OpenDocument(cursor, archive, kDocument)) {
        throw store::CExceptionAppDb{};
    }
}

// The two conditions are chained, so a row has to meet both: marked as used and belonging to the
// subject.
QString usedRowsOf(int subjectCode) {
    return attributeCondition(kUsedField, 1) + attributeCondition(kSubjectCodeField, subjectCode);
}

}  // namespace

bool _stRangeSubject::IsChanged() const {
    return std::any_of(units.begin(), units.end(), [](const _stRangeUnit& u) { return u.edited != u.stored; });
}

// Besides undoing the edits this sets the loaded flag, which LoadRangeUnits leaves alone.
void _stRangeSubject::Reset() {
    for (_stRangeUnit& unit : units) {
        unit.edited = unit.stored;
    }
    loaded = true;
}

void _stRangeSubject::Commit() {
    for (_stRangeUnit& unit : units) {
        unit.stored = unit.edited;
    }
}

std::vector<_stRangeSubject> LoadRangeSubjects(const QString& archive, const std::set<int>& assignedSubjects) {
    store::XmlTableCursor tests;
    openClass(tests, archive);
    store::XmlTableCursor settings;
    store::XmlTableCursor subjects;
    if (!settings.Open(archive, kDocument) || !subjects.Open(archive, kDocument) || !tests.Select(kTestInfoTable) ||
        !subjects.Select(kSubjectKindsTable)) {
        throw store::CExceptionAppDb{};
    }
    subjects.SortByKeys({{store::SortKind::Number, kRankField}});
    std::vector<_stRangeSubject> offered;
    for (; subjects.HasRow(); subjects.MoveNext()) {
        _stRangeSubject subject;
        subject.name =
            platform::text::cutCharacters(subjects.GetString(kSubjectNameField), store::classxml::kSubjectNameLength);
        subject.subjectCode = subjects.GetInt(kSubjectCodeField);
        if (!settings.Select(kTestSettingTable, usedRowsOf(subject.subjectCode))) {
            throw store::CExceptionAppDb{};
        }
        // Has to be taken before the loop, which runs the cursor past its last row and would leave
        // HasRow false for every subject.
        const bool used = settings.HasRow();
        for (; settings.HasRow(); settings.MoveNext()) {
            const QString testCode = settings.GetString(kTestCodeField);
            // The one tests cursor serves every setting row, so it is rewound each time. All rows
            // with the code are visited: the last name that is not empty wins, while a single row
            // flagged "1" is enough for hasSubTest.
            for (tests.MoveFirst(); tests.HasRow(); tests.MoveNext()) {
                if (tests.GetString(kTestCodeField) != testCode) {
                    continue;
                }
                if (const QString name = tests.GetString(kSubTestNameField); !name.isEmpty()) {
                    subject.subTestName = platform::text::cutCharacters(name, kRangeSubTestNameLength);
                }
                if (tests.GetString(kSubTestField) == u"1") {
                    subject.hasSubTest = true;
                }
            }
        }
        // A subject needs both a used setting row and an assignment to the user; an empty set of
        // assignments therefore gives an empty list.
        if (used && assignedSubjects.contains(subject.subjectCode)) {
            offered.push_back(std::move(subject));
        }
    }
    return offered;
}

void LoadRangeUnits(const QString& archive, int termCount, _stRangeSubject& subject) {
    store::XmlTableCursor units;
    openClass(units, archive);
    store::XmlTableCursor terms;
    if (!terms.Open(archive, kDocument) || !units.Select(kUnitTable, usedRowsOf(subject.subjectCode)) ||
        !terms.Select(kTermKindsTable)) {
        throw store::CExceptionAppDb{};
    }
    units.SortByKeys({{store::SortKind::Number, kUnitOrderField}});
    terms.SortByKeys({{store::SortKind::Number, kTermCodeField}});
    // Any term count other than three reads the two-term field.
    const QString& termField = termCount == kThreeTerms ? kThreeTermField : kTwoTermField;
    // Cleared only after every open and select has succeeded, so an exception from those leaves
    // the earlier units in place.
    subject.units.clear();
    for (; terms.HasRow(); terms.MoveNext()) {
        const QString termCode = terms.GetString(kTermCodeField);
        // Only the first character is kept for the narrow term column: 1学期 gives 1.
        const QString mark = terms.GetString(kTermNameField).left(1);
        // Walking all units once per term groups them by term and keeps their own order within it.
        // With units A (term 2), B (term 1) and C (term 2), the list becomes B, A, C.
        for (units.MoveFirst(); units.HasRow(); units.MoveNext()) {
            if (units.GetString(termField) != termCode) {
                continue;
            }
            _stRangeUnit unit;
            unit.unitCode =
                platform::text::cutCharacters(units.GetString(kUnitCodeField), store::classxml::kUnitCodeLength);
            unit.unitName =
                platform::text::cutCharacters(units.GetString(kUnitNameField), store::classxml::kUnitNameLength);
            unit.termMark = mark;
            unit.stored = units.GetString(kTalliedField) == u"1";
            unit.edited = unit.stored;
            unit.subTest = units.GetString(kSubTestField) == u"1";
            subject.units.push_back(std::move(unit));
        }
    }
}

bool SaveRangeUnits(const QString& archive, const _stRangeSubject& subject) {
    if (!subject.IsChanged()) {
        return true;
    }
    store::XmlTableCursor cursor;
    openClass(cursor, archive);
    bool written = true;
    // Opened before the first update, so that it spans all the writes that SaveWritten then saves
    // or gives up together.
    store::DocumentChange change(archive, kDocument);
    for (const _stRangeUnit& unit : subject.units) {
        if (unit.edited != unit.stored) {
            // The update stands left of the && so that it still runs after an earlier one has
            // failed; with written first, the remaining units would be skipped.
            written = cursor.UpdateBool(kTalliedField, unit.edited, kUnitTable,
                                        attributeCondition(kUnitCodeField, unit.unitCode)) &&
                      written;
        }
    }
    // A write the store refused is not saved: the ticks stay pending for the next try.
    return classdata::SaveWritten(change, written);
}

}  // namespace reports::classscreens
