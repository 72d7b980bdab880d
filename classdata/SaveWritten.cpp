#include "classdata/SaveWritten.h"

#include "platform/ui/AppMessageBox.h"
#include "store/StoreMessages.h"
#include "store/XmlTableCursor.h"

namespace store {

bool SaveWritten(XmlTableCursor& cursor, bool written) {
    if (!written) {
        platform::ui::appMessageBox(QString::fromUtf16(kSaveFailedMessage));
        return false;
    }
    return cursor.Save();
}

}  // namespace store
