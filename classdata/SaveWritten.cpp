#include "classdata/SaveWritten.h"

#include "platform/notices/Notices.h"
#include "store/StoreMessages.h"
#include "store/XmlTableCursor.h"

namespace store {

bool SaveWritten(XmlTableCursor& cursor, bool written) {
    if (!written) {
        platform::notices::tell(QString::fromUtf16(kSaveFailedMessage));
        return false;
    }
    return cursor.Save();
}

}  // namespace store
