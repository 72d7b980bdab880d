#include "settings/UnitOrder.h"

#include "classdata/WriteRefused.h"
#include "platform/xml/XPathText.h"
#include "settings/CTestSettings.h"
#include "settings/TestDataNames.h"
#include "settings/UnitTables.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace settings {

using store::XmlTableCursor;

namespace {

constexpr int kGroups = 7;
constexpr int kFirstHalf = 4;
constexpr int kSecondHalf = 5;

struct UnitEntry {
    int half = 0;   // 実施時期前後期制
    int term = 0;   // 実施時期三学期制
    QString order;  // 実施順 as stored
};

// Numbers stored as text order as the store sorts them: shorter text first, then the text.
bool numberTextLess(const QString& a, const QString& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

bool registeredSlot(const CTestSettings& model, int subjectCode, int slotCode) {
    const _stTestSubject* subject = model.GetSubjectByCode(subjectCode);
    const _stTestTerm* slot = subject ? subject->GetTermByCode(slotCode) : nullptr;
    return slot && slot->registered;
}

// Whether a record from `from` on registers the subject's slot of that code.
bool laterSlotRegistered(const TestRecords& records, size_t from, int subjectCode, int slotCode,
                         const CTestSettings& model) {
    for (size_t i = from; i < records.size(); ++i) {
        if (records[i].subjectCode == subjectCode && records[i].slotCode == slotCode) {
            return registeredSlot(model, subjectCode, slotCode);
        }
    }
    return false;
}

// The group of a unit when the subject's tests follow the other term system: two-volume tests in a three-term
// class are placed by the unit's term, per-term tests in a two-term class by its half; a unit whose matching slot
// is not registered goes before, between or after the others.
int groupOf(const UnitEntry& unit, const TestRecords& records, size_t from, const CTestSettings& model) {
    const _stTestInfo& record = records[from];
    if (record.termsCovered == 2) {
        const bool matched = laterSlotRegistered(records, from, record.subjectCode, unit.half, model);
        switch (unit.term) {
            case 1:
                return matched ? 1 : 0;
            case 2:
                return matched ? (unit.half == kFirstHalf ? 2 : 4) : 3;
            case 3:
                return matched ? 5 : 6;
            default:
                return 0;
        }
    }
    const bool matched = laterSlotRegistered(records, from, record.subjectCode, unit.term, model);
    switch (unit.half) {
        case kFirstHalf:
            return matched ? (unit.term == 1 ? 0 : 2) : 1;
        case kSecondHalf:
            return matched ? (unit.term == 3 ? 5 : 3) : 4;
        default:
            return 0;
    }
}

}  // namespace

void RenumberUnitOrder(XmlTableCursor& classCursor, const TestRecords& records, const CTestSettings& model,
                       int termDivision) {
    const int timingPosition = termDivision == 2 ? store::classxml::kUnitTwoTermAt : store::classxml::kUnitThreeTermAt;
    int lastSubject = -1;
    bool anySubject = false;
    for (size_t r = 0; r < records.size(); ++r) {
        const _stTestInfo& record = records[r];
        if (record.slotCode == kYearlySlot || !registeredSlot(model, record.subjectCode, record.slotCode) ||
            (anySubject && record.subjectCode == lastSubject)) {
            continue;
        }
        lastSubject = record.subjectCode;
        anySubject = true;

        // The subject's units in the order of the class's timing, then of their old numbers.
        const QString condition = platform::xml::attributeCondition(kSubjectCodeField, record.subjectCode);
        if (!classCursor.Select(kUnitTable, condition, true)) {
            continue;
        }
        std::vector<UnitEntry> units;
        std::vector<QString> timing;
        for (; classCursor.HasRow(); classCursor.MoveNext()) {
            units.push_back({classCursor.GetIntAt(store::classxml::kUnitTwoTermAt),
                             classCursor.GetIntAt(store::classxml::kUnitThreeTermAt),
                             classCursor.GetStringAt(store::classxml::kUnitOrderAt)});
            timing.push_back(classCursor.GetStringAt(timingPosition));
        }
        std::vector<size_t> sorted(units.size());
        std::iota(sorted.begin(), sorted.end(), 0);
        std::stable_sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) {
            if (timing[a] != timing[b]) {
                return numberTextLess(timing[a], timing[b]);
            }
            return numberTextLess(units[a].order, units[b].order);
        });

        // The new number of each row, by its place in the document.
        std::vector<int> numbers(units.size());
        if (termDivision == record.termsCovered) {
            for (size_t n = 0; n < sorted.size(); ++n) {
                numbers[sorted[n]] = static_cast<int>(n) + 1;
            }
        } else {
            std::array<std::vector<size_t>, kGroups> groups;
            for (const size_t row : sorted) {
                std::vector<size_t>& group = groups[static_cast<size_t>(groupOf(units[row], records, r, model))];
                // Before the first entry with a greater number, so equal numbers keep their row order.
                const int order = units[row].order.toInt();
                const auto at = std::find_if(group.begin(), group.end(),
                                             [&](size_t other) { return units[other].order.toInt() > order; });
                group.insert(at, row);
            }
            int n = 0;
            for (const std::vector<size_t>& group : groups) {
                for (const size_t row : group) {
                    numbers[row] = ++n;
                }
            }
        }
        classCursor.MoveFirst();
        for (size_t row = 0; classCursor.HasRow(); classCursor.MoveNext(), ++row) {
            classdata::RequireWritten(classCursor.Update(kOrderField, QString::number(numbers[row])));
        }
    }
}

}  // namespace settings
