#include "moral/MoralChange.h"

#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"

namespace moral {

bool SaveMoralChange(store::XmlTableCursor& cursor, bool written) {
    // The undo reads the archive back, so a scope opened after the writes undoes them as well as one opened before.
    store::DocumentChange change(cursor.GetArchivePath(), cursor.GetXmlName());
    return change.Save(written);
}

void UndoMoralChange(store::XmlTableCursor& cursor) {
    store::UndoDocumentChanges(cursor.GetArchivePath(), cursor.GetXmlName());
}

}  // namespace moral
