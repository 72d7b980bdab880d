#pragma once

namespace store {
class XmlTableCursor;
}  // namespace store

namespace classdata {

// Where a data service's save goes: into the archive, or only into the loaded document (what the save does
// before its archive write, measured apart from it).
enum class SaveTo { Archive, LoadedDocument };

// Saves the cursor's document when every write before landed; otherwise says that the save failed, in the words
// of the common save routine, and saves nothing, so that a half-made change never reaches the archive. True when
// the document was saved.
bool SaveWritten(store::XmlTableCursor& cursor, bool written, SaveTo to = SaveTo::Archive);

}  // namespace classdata
