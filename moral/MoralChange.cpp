#include "moral/MoralChange.h"

#include "platform/notices/Notices.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreMessages.h"
#include "store/XmlTableCursor.h"

namespace moral {

bool SaveMoralChange(store::XmlTableCursor& cursor, bool written) {
    if (!written) {
        platform::notices::tell(QString::fromUtf16(store::kSaveFailedMessage));
    }
    const bool saved = written && cursor.Save();
    if (!saved) {
        UndoMoralChange(cursor);
    }
    return saved;
}

void UndoMoralChange(store::XmlTableCursor& cursor) {
    if (!store::MyXmlRWApp::ReLoadXML(cursor.GetArchivePath(), cursor.GetXmlName())) {
        // Nothing of the change may stay loaded for a later save: the next use reads the archive anew.
        store::MyXmlRWApp::ReleaseXML(cursor.GetArchivePath(), cursor.GetXmlName());
    }
}

}  // namespace moral
