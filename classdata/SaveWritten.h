#pragma once

namespace store {

class XmlTableCursor;

// Saves the cursor's document when every write before landed; otherwise says that the save failed, in the words
// of the common save routine, and saves nothing, so that a half-made change never reaches the archive. True when
// the document was saved.
bool SaveWritten(XmlTableCursor& cursor, bool written);

}  // namespace store
