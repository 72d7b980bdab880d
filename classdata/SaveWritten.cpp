#include "classdata/SaveWritten.h"

#include "platform/notices/Notices.h"
#include "store/StoreMessages.h"
#include "store/XmlTableCursor.h"

namespace store {

bool SaveWritten(XmlTableCursor& cursor, bool written, SaveTo to) {
    if (!written) {
        platform::notices::tell(QString::fromUtf16(kSaveFailedMessage));
        return false;
    }
    return to == SaveTo::LoadedDocument || cursor.Save();
}

}  // namespace store
