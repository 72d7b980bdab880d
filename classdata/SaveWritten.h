#pragma once

namespace store {
class DocumentChange;
}  // namespace store

namespace classdata {

// Where a data service's save goes: into the archive, or only into the loaded document (what the save does
// before its archive write, measured apart from it).
enum class SaveTo { Archive, LoadedDocument };

// Ends a data service's change of a document: saved when every write before landed, otherwise told in the words of
// the common save routine and undone in memory, so that no half-made change ever reaches the archive, now or with a
// later save. With SaveTo::LoadedDocument a whole change stays in the loaded document unsaved. True when the change
// was saved (or, so asked, kept).
[[nodiscard]] bool SaveWritten(store::DocumentChange& change, bool written, SaveTo to = SaveTo::Archive);

}  // namespace classdata
