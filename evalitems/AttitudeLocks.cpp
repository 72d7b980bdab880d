/*
 * Collects the codes of the units whose document row carries the attitude lock and answers from
 * that set. Read takes a snapshot, so a flag written later shows only after another Read.
 */
#include "evalitems/AttitudeLocks.h"

#include "platform/xml/XPathText.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

#include <QStringList>

#include <algorithm>

namespace evalitems {

namespace cx = store::classxml;

std::optional<AttitudeLocks> AttitudeLocks::Read(store::XmlTableCursor& cursor) {
    if (!cursor.Select(cx::kUnitTable, {}, true)) {
        return std::nullopt;
    }
    AttitudeLocks locks;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const std::optional<QString> code = cursor.GetAttribute(cx::kUnitCodeField);
        // Blanks around the text do not hide a lock. A row without a code attribute is skipped, as
        // no unit could be matched to it.
        if (code && cursor.GetStringByTag(cx::kAttitudeLockField).trimmed() == u"1") {
            locks.m_lockedInDocument.insert(*code);
        }
    }
    return locks;
}

bool AttitudeLocks::IsLocked(const classcontext::_stClassUnit& unit) const {
    // Either source is enough to lock; UnitTests knows the document's set only.
    return unit.attitudeLocked || m_lockedInDocument.contains(unit.unitCode);
}

QStringList AttitudeLocks::UnitTests() const {
    QStringList tests;
    for (const QString& code : m_lockedInDocument) {
        tests << platform::xml::attributeEquals(cx::kUnitCodeField, code);
    }
    // QSet has no fixed order, so sorting gives the same locks the same query text.
    std::sort(tests.begin(), tests.end());
    return tests;
}

}  // namespace evalitems
