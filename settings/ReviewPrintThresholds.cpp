/*
 * Fills in the term-end thresholds that the review prints lack by copying those of the subject
 * each one reviews. For both prints, readRows first collects what the class holds;
 * AddReviewPrintThresholds then stages and inserts the subject rows, and after them the viewpoint
 * rows, through the same cursor. RepairReviewPrintThresholds wraps this in a document change, so a
 * refused insert or a failed save takes the whole addition back.
 */
#include "settings/ReviewPrintThresholds.h"

#include "platform/xml/XPathText.h"
#include "settings/TestDataNames.h"
#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"

#include <array>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace settings {

namespace {

// A review print and the subject it reviews.
struct ReviewPrint {
    int subject;
    int reviewed;
};
constexpr ReviewPrint kReviewPrints[] = {{15, 10}, {35, 30}};

// Addresses rather than copies, so the array does not depend on the field names being initialised
// before it. thresholdsAt and addReviewRow share this order.
const std::array<const QString*, 4> kReviewThresholdFields = {&kThresholdAField, &kThresholdBField, &kThresholdCField,
                                                              &kThresholdDField};
using Thresholds = std::array<QString, 4>;
// (学年, 期コード)
using Period = std::pair<QString, QString>;

Thresholds thresholdsAt(store::XmlTableCursor& cursor) {
    Thresholds t;
    for (size_t i = 0; i < kReviewThresholdFields.size(); ++i) {
        t[i] = cursor.GetString(*kReviewThresholdFields[i]);
    }
    return t;
}

// Both parts stay text and are compared as text, so 1 and 01 would be different periods.
Period periodAt(store::XmlTableCursor& cursor) {
    return {cursor.GetString(kGradeField), cursor.GetString(kPeriodCodeField)};
}

QString ofReviewSubject(int subject) {
    return platform::xml::attributeCondition(kSubjectCodeField, subject);
}

// What one review print has and lacks, read before anything is added.
struct ReviewRows {
    std::set<int> viewpoints;                               // those its units carry
    std::vector<std::pair<Period, Thresholds>> periods;     // the reviewed subject's, in its order
    std::map<std::pair<Period, int>, Thresholds> reviewed;  // the reviewed subject's viewpoint thresholds
    std::set<Period> ownPeriods;                            // the review print's subject rows
    std::set<std::pair<Period, int>> ownViewpoints;         // and its viewpoint rows
};

ReviewRows readRows(store::XmlTableCursor& c, const ReviewPrint& print) {
    ReviewRows rows;
    std::set<QString> units;
    if (c.Select(kUnitTable, ofReviewSubject(print.subject))) {
        for (; c.HasRow(); c.MoveNext()) {
            units.insert(c.GetString(kUnitCodeField));
        }
    }
    // With no units the result stays empty, periods included, and nothing is added for this print.
    if (units.empty()) {
        return rows;
    }
    if (c.Select(kUnitViewpointTable)) {
        for (; c.HasRow(); c.MoveNext()) {
            const int viewpoint = c.GetInt(kViewpointCodeField);
            // Viewpoint 0 must not get in: addReviewRow takes it as the sign of a subject row and
            // leaves the viewpoint key out.
            if (viewpoint > 0 && units.contains(c.GetString(kUnitCodeField))) {
                rows.viewpoints.insert(viewpoint);
            }
        }
    }
    if (c.Select(kTermEndSubjectTable, ofReviewSubject(print.reviewed))) {
        for (; c.HasRow(); c.MoveNext()) {
            rows.periods.emplace_back(periodAt(c), thresholdsAt(c));
        }
    }
    if (c.Select(kTermEndViewpointTable, ofReviewSubject(print.reviewed))) {
        for (; c.HasRow(); c.MoveNext()) {
            rows.reviewed[{periodAt(c), c.GetInt(kViewpointCodeField)}] = thresholdsAt(c);
        }
    }
    if (c.Select(kTermEndSubjectTable, ofReviewSubject(print.subject))) {
        for (; c.HasRow(); c.MoveNext()) {
            rows.ownPeriods.insert(periodAt(c));
        }
    }
    if (c.Select(kTermEndViewpointTable, ofReviewSubject(print.subject))) {
        for (; c.HasRow(); c.MoveNext()) {
            rows.ownViewpoints.insert({periodAt(c), c.GetInt(kViewpointCodeField)});
        }
    }
    return rows;
}

void addReviewKey(store::XmlTableCursor& c, const QString& field, const QString& value) {
    c.AddAttribute(field, value);
    c.AddField(field, value);
}

void addReviewRow(store::XmlTableCursor& c, const Period& period, int subject, int viewpoint,
                  const Thresholds& values) {
    addReviewKey(c, kGradeField, period.first);
    addReviewKey(c, kPeriodCodeField, period.second);
    addReviewKey(c, kSubjectCodeField, QString::number(subject));
    if (viewpoint > 0) {
        addReviewKey(c, kViewpointCodeField, QString::number(viewpoint));
    }
    for (size_t i = 0; i < kReviewThresholdFields.size(); ++i) {
        c.AddField(*kReviewThresholdFields[i], values[i]);
    }
    c.AddRow();
}

}  // namespace

int AddReviewPrintThresholds(store::XmlTableCursor& classCursor) {
    // Both prints are read before a row is inserted, so the additions cannot influence what counts
    // as lacking. A print with two periods, three viewpoints and no rows of its own gets 2 subject
    // rows and 6 viewpoint rows, which returns 8.
    std::vector<std::pair<ReviewPrint, ReviewRows>> prints;
    for (const ReviewPrint& print : kReviewPrints) {
        prints.emplace_back(print, readRows(classCursor, print));
    }
    int subjectRows = 0;
    for (const auto& [print, rows] : prints) {
        for (const auto& [period, values] : rows.periods) {
            if (!rows.viewpoints.empty() && !rows.ownPeriods.contains(period)) {
                addReviewRow(classCursor, period, print.subject, 0, values);
                ++subjectRows;
            }
        }
    }
    // Staged rows carry no table name; InsertRows decides where they go. The subject rows must
    // therefore be inserted before the first viewpoint row is staged.
    if (subjectRows > 0 && !classCursor.InsertRows({}, {}, kTermEndSubjectTable)) {
        return -1;
    }
    int viewpointRows = 0;
    for (const auto& [print, rows] : prints) {
        for (const auto& [period, values] : rows.periods) {
            for (const int viewpoint : rows.viewpoints) {
                if (rows.ownViewpoints.contains({period, viewpoint})) {
                    continue;
                }
                // If subject 10 has thresholds for viewpoint 2 but not for 3 in a period, print 15
                // gets the viewpoint's own for 2 and the subject's for 3.
                const auto same = rows.reviewed.find({period, viewpoint});
                addReviewRow(classCursor, period, print.subject, viewpoint,
                             same != rows.reviewed.end() ? same->second : values);
                ++viewpointRows;
            }
        }
    }
    // When this insert is refused the subject rows are already in the loaded document, so the
    // caller has to discard them.
    if (viewpointRows > 0 && !classCursor.InsertRows({}, {}, kTermEndViewpointTable)) {
        return -1;
    }
    return subjectRows + viewpointRows;
}

bool RepairReviewPrintThresholds(const QString& archive) {
    store::XmlTableCursor cursor;
    if (!cursor.Open(archive, kClassXmlName)) {
        return false;
    }
    // A save that failed leaves nothing of the addition in the loaded document.
    store::DocumentChange change(archive, kClassXmlName);
    const int added = AddReviewPrintThresholds(cursor);
    // Nothing was lacking: the document is kept as it is, without a save. The -1 of a refused
    // insert goes on to Save as false.
    if (added == 0) {
        change.Keep();
        return true;
    }
    return change.Save(added > 0);
}

}  // namespace settings
