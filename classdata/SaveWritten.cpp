#include "classdata/SaveWritten.h"

#include "platform/notices/Notices.h"
#include "store/StoreMessages.h"
#include "store/XmlTableCursor.h"

namespace classdata {

bool SaveWritten(store::XmlTableCursor& cursor, bool written, SaveTo to) {
    if (!written) {
        platform::notices::tell(QString::fromUtf16(store::kSaveFailedMessage));
        return false;
    }
    return to == SaveTo::LoadedDocument || cursor.Save();
}

}  // namespace classdata
