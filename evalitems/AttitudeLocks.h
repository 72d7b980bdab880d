#pragma once

#include "classcontext/ClassRecords.h"

#include <QSet>
#include <QString>

#include <optional>

namespace store {
class XmlTableCursor;
}  // namespace store

namespace evalitems {

// Which units keep their attitude evaluations whatever is recalculated: a unit is locked when the class context
// says so or its 単元情報 row in the loaded document does (a save may have just written the flag, or the caller
// may know the unit by its code only). Every writer of the pupils' attitude rows asks here.
class AttitudeLocks {
public:
    // Nullopt when 単元情報 cannot be selected.
    [[nodiscard]] static std::optional<AttitudeLocks> Read(store::XmlTableCursor& cursor);

    bool IsLocked(const classcontext::_stClassUnit& unit) const;
    // The units locked in the document, as attribute tests "@単元コード=..." without brackets.
    QStringList UnitTests() const;

private:
    QSet<QString> m_lockedInDocument;
};

}  // namespace evalitems
