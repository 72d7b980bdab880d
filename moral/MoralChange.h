#pragma once

namespace store {
class XmlTableCursor;
}  // namespace store

namespace moral {

// A change of the cursor's document reaches the archive or is undone in memory: when every write landed the
// document is saved (the common save routine tells its failures); otherwise the failure is told and nothing is
// saved. Unless it was saved, the loaded document is read again from the archive, so that no later save writes
// half a change unasked. True when saved.
[[nodiscard]] bool SaveMoralChange(store::XmlTableCursor& cursor, bool written);
// Puts the cursor's loaded document back to what the archive holds (a change left unsaved after a failed write).
void UndoMoralChange(store::XmlTableCursor& cursor);

}  // namespace moral
