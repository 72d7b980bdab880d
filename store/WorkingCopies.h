#pragma once

#include "store/StoreState.h"

#include <QString>

#include <vector>

namespace store {

// With local copies on, the documents of an archive are read from its working copy in the temporary folder, and the
// exit's rescue of a document whose save did not complete is built on the working copy it was read from: the class's
// own other documents, as that reading found them. The working copy takes another reading of the archive, or what a
// completed save wrote, only after every rescue that stands on it has it under a name of its own: what another copy or
// a tool put at the archive's path since (the class deleted and made anew, another class's archive) is never the
// base of a rescue of what this program read before.

// Where a save builds the archive it puts in place: apart from the working copy, which a save that does not complete
// leaves as it was.
QString ScratchCopyPath(const QString& tempFolder, const QString& archive);

// Before the working copy of the archive is replaced: the documents kept for the rescue, and the open ones whose save
// did not complete, that stand on it keep it under a name of its own; the entries given are those the replacement is
// for (a completed save's), which take the new one. One whose working copy is gone (its class deleted) keeps none,
// and its rescue holds the document alone.
void KeepRescueBases(const QString& archive, const std::vector<int>& replacedFor = {});

// A working copy kept for a rescue that no document stands on any more goes.
void LetGoOfReading(const QString& path);

// Whether the rescue base holds the document's entry as the document was read or last saved: a base that holds
// another entry of it was put there by a reading that is not the document's.
bool HoldsTheReading(const QString& base, const UnsavedDocument& document);

}  // namespace store
