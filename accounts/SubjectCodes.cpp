/*
 * Reads and edits the subject codes that a クラス情報 row carries as repeated 担当教科コード fields. The
 * functions taking an archive open its class list in a cursor of their own, select one row by name
 * or ID, and pass it to the functions taking a cursor, which walk the fields by position. Adding
 * and removing both carry a subject's companion code along, so a pair enters and leaves a row
 * together.
 */
#include "accounts/AccountNames.h"
#include "accounts/SubjectTeachers.h"
#include "classdata/DocumentAccess.h"
#include "platform/xml/XPathText.h"
#include "store/MiniClassXml.h"
#include "store/XmlTableCursor.h"

namespace accounts {

namespace {

using platform::xml::attributeCondition;
using platform::xml::attributeEquals;

// The mapping goes one way: a companion passed in yields nullopt, so adding or removing 15 by
// itself leaves 10 as it is.
std::optional<int> companionOf(int code) {
    switch (code) {
        case kJapanese:
            return kJapaneseReview;
        case kArithmetic:
            return kArithmeticReview;
        default:
            return std::nullopt;
    }
}

bool isCompanion(int code) {
    return code == kJapaneseReview || code == kArithmeticReview;
}

// The position of the first 担当教科コード of the row holding the code; nullopt when there is none.
std::optional<int> positionOfCode(store::XmlTableCursor& cursor, int code) {
    // The walk stops at the first position holding another field, so the codes must stand together
    // from kFirstSubjectAt on. A row without codes ends it at once.
    for (int position = store::miniclass::kFirstSubjectAt; cursor.GetFieldNameAt(position) == fields::kAssignedSubject;
         ++position) {
        if (cursor.GetIntAt(position) == code) {
            return position;
        }
    }
    return std::nullopt;
}

void appendCode(store::XmlTableCursor& cursor, int code, bool& ok) {
    // A code that is already there leaves ok unchanged, so a duplicate counts as success.
    if (!positionOfCode(cursor, code)) {
        // The call stands before && ok so that it still runs after an earlier failure.
        ok = cursor.AppendSubjectCode(QString::number(code)) && ok;
    }
}

void removeCode(store::XmlTableCursor& cursor, int code, bool& ok) {
    // The position is looked up for each removal, so one found before an earlier removal is not
    // reused. A code the row lacks is no failure.
    if (const std::optional<int> position = positionOfCode(cursor, code)) {
        ok = cursor.RemoveFieldAt(*position) && ok;
    }
}

// Runs the edit on the first row of the name in the archive's class list; false when there is no such row.
template <class Edit>
bool editFirstRow(const QString& teacherName, const QString& archive, Edit&& edit) {
    // The cursor lives only for this call, so the edit must not keep a reference to it.
    store::XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, archive, documents::kMiniClassXml) ||
        !cursor.Select(tables::kClassInfo, RowsOfName(teacherName), true) || !cursor.HasRow()) {
        return false;
    }
    return edit(cursor);
}

}  // namespace

QString ClassTeacherRows() {
    return attributeCondition(fields::kId, kClassTeacherId);
}

QString SpecialTeacherRows(const QString& teacherName) {
    // The second condition leaves out the class teacher's row, which would otherwise match when
    // both persons have the same name.
    return attributeCondition(fields::kTeacherName, teacherName) + u"[not("_qs +
           attributeEquals(fields::kId, kClassTeacherId) + u")]"_qs;
}

QString RowsOfName(const QString& teacherName) {
    return teacherName.isEmpty() ? ClassTeacherRows() : SpecialTeacherRows(teacherName);
}

QString SpecialSubjectFileName(int teacherId) {
    return documents::kSpecialXmlPrefix + QString::number(teacherId) + documents::kXmlSuffix;
}

std::vector<int> ReadSubjectCodesOfRow(store::XmlTableCursor& cursor, bool withCompanions) {
    std::vector<int> codes;
    for (int position = store::miniclass::kFirstSubjectAt; cursor.GetFieldNameAt(position) == fields::kAssignedSubject;
         ++position) {
        const int code = cursor.GetIntAt(position);
        // A row holding 10, 15, 20 gives 10, 20 without companions and 10, 15, 20 with them.
        if (withCompanions || !isCompanion(code)) {
            codes.push_back(code);
        }
    }
    return codes;
}

bool AppendSubjectCodeChild(store::XmlTableCursor& cursor, int code) {
    bool ok = true;
    appendCode(cursor, code, ok);
    // The companion is checked on its own, so a row that has 10 but lacks 15 gets just the 15.
    if (const std::optional<int> companion = companionOf(code)) {
        appendCode(cursor, *companion, ok);
    }
    return ok;
}

bool RemoveSubjectCodeChild(store::XmlTableCursor& cursor, int code) {
    bool ok = true;
    removeCode(cursor, code, ok);
    if (const std::optional<int> companion = companionOf(code)) {
        removeCode(cursor, *companion, ok);
    }
    return ok;
}

bool AddSubjectCodes(const QString& teacherName, const QString& archive, const std::set<int>& codes) {
    return editFirstRow(teacherName, archive, [&](store::XmlTableCursor& cursor) {
        bool ok = true;
        // A failed code does not stop the loop, and the codes that succeeded stay in the row. An
        // empty set succeeds as long as the row exists.
        for (const int code : codes) {
            ok = AppendSubjectCodeChild(cursor, code) && ok;
        }
        return ok;
    });
}

bool AddSubjectCode(const QString& teacherName, const QString& archive, int code) {
    return AddSubjectCodes(teacherName, archive, {code});
}

bool RemoveSubjectCodes(const QString& teacherName, const QString& archive, const std::set<int>& codes) {
    return editFirstRow(teacherName, archive, [&](store::XmlTableCursor& cursor) {
        bool ok = true;
        for (const int code : codes) {
            ok = RemoveSubjectCodeChild(cursor, code) && ok;
        }
        return ok;
    });
}

bool RemoveSubjectCode(const QString& teacherName, const QString& archive, int code) {
    return RemoveSubjectCodes(teacherName, archive, {code});
}

std::vector<int> GetAssignedSubjectCodes(const QString& archive, int teacherId, bool withCompanions) {
    store::XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, archive, documents::kMiniClassXml) ||
        !cursor.Select(tables::kClassInfo, attributeCondition(fields::kId, teacherId), true) || !cursor.HasRow()) {
        // An empty result can mean an unreadable document, no row with that ID, or a row without
        // codes.
        return {};
    }
    return ReadSubjectCodesOfRow(cursor, withCompanions);
}

}  // namespace accounts
