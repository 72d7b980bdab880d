/*
 * Lists the viewpoint kinds a grade uses and clears attitude rows whose unit is gone, two
 * independent jobs on the class document. Each opens its own cursor and picks rows by an attribute
 * condition. They differ on failure to read: the first answers nullopt, the second throws.
 */
#include "settings/ViewpointKinds.h"

#include "classdata/DocumentAccess.h"
#include "platform/xml/XPathText.h"
#include "settings/TestDataNames.h"
#include "settings/UnitTables.h"
#include "store/CExceptionAppDb.h"

namespace settings {

using store::XmlTableCursor;

namespace {

// A colour is kept as a number; one outside what a colour can be is no colour, and the cast of it none either.
unsigned colourOf(double stored) {
    constexpr double kLargestColour = 0xFFFFFFFF;
    // NaN fails both comparisons and gives 0 as well; 4294967295 is still kept, 4294967296 is not.
    return stored >= 0.0 && stored <= kLargestColour ? static_cast<unsigned>(stored) : 0u;
}

}  // namespace

std::optional<std::vector<_stViewpointKind>> ReadViewpointKinds(const QString& archive, int grade) {
    XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, archive, kClassXmlName) ||
        !cursor.Select(kViewpointKindTable, platform::xml::attributeCondition(GradeUsageField(grade), u"1"_qs))) {
        return std::nullopt;
    }
    std::vector<_stViewpointKind> kinds;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        kinds.push_back({cursor.GetInt(kViewpointCodeField), cursor.GetString(kViewpointNameField),
                         cursor.GetInt(kSubjectCodeField), cursor.GetInt(kRankField),
                         colourOf(cursor.GetDouble(kBackColorField))});
    }
    return kinds;
}

bool DeleteVanishedUnitAttitudeRows(const QString& archive) {
    XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, archive, kClassXmlName) || !cursor.Select(kUnitTable, {}, true)) {
        throw store::CExceptionAppDb{};
    }
    QString condition;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        // Predicates in a row must all hold: for units A and B the condition matches only rows
        // that belong to neither.
        condition += u"[not("_qs +
                     platform::xml::attributeEquals(kUnitCodeField, cursor.GetStringAt(store::classxml::kUnitCodeAt)) +
                     u")]"_qs;
    }
    bool deleted = true;
    for (const QString& table : {kUnitAttitudeTable, kUnitAttitudeTotalTable}) {
        // DeleteRows stands before the && so that the second table is still tried after the first
        // was refused.
        deleted = cursor.DeleteRows(table, condition) && deleted;
    }
    return deleted;
}

}  // namespace settings
