#pragma once

#include "platform/xml/Dom.h"
#include "store/MyXmlRWApp.h"

#include <memory>

namespace store {

// What a selection of GetDocument found.
struct Selection {
    platform::xml::NodeList nodes;  // SelectNodes, ElementsByTagName
    platform::xml::Node node;       // SelectSingleNode
};

// The one way to a document: finds it in the open-document table or loads it from its archive, then runs the
// selection. Null when the document cannot be loaded or the selection fails (malformed, or nothing for
// SelectSingleNode). Throws platform::xml::XmlError when the table is full or the entry lost its document.
std::shared_ptr<platform::xml::Document> GetDocument(const QString& archive, const QString& xml, const QString& text,
                                                     QueryMode mode, Selection& selection);

// How a document is read again from its archive.
enum class Reread {
    // For what the archive holds now (the login): a document whose save did not complete is kept unless another copy
    // saved a newer entry, and a refusal after another copy's save ends.
    Fresh,
    // Within a run (the class list read again for a merge): kept as Fresh keeps it; a newer entry than the one read
    // before is another copy's save, and the document's saves are refused until the login reads it again.
    Refresh,
    // An undo: what the caller changed in memory goes (kept for the exit's rescue when its save did not complete);
    // a newer entry is another copy's save, as for Refresh.
    Undo,
    // An undo after this program put an earlier copy of the archive back: its entry is taken as the one read.
    UndoOwnWrite,
};

// Reads an open document again ("class.xml" with its special-subject files and its class list). False when it is not
// open or the archive cannot be read; the entry then holds no document.
bool ReadAgain(const QString& archive, const QString& xml, Reread reread);

// An undo that could not read the document again lets go of it, and of a "class.xml" its special-subject files too,
// whatever their state: none of the change may come back with the next load or be saved with it. What they held
// stays for the exit's rescue, and their entry times for the next load to compare against.
void DropUndone(const QString& archive, const QString& xml, Reread reread);

// The login: every open document whose saves are refused after another copy's save (the class's, a special-subject
// teacher's file, a class list an account change wrote) is read again for what its archive holds now, and so is every
// one whose save did not complete, unless it still answers to its archive and to who logs in ("class.xml" merged for
// another teacher's view goes); what they held is kept for the exit's rescue. One that cannot be read is let go, to be
// read afresh.
void ReadAgainAtLogin();

// Lets go of every document of an archive that is deleted, made anew or replaced whole by this program, also those
// whose save did not complete (kept for the exit's rescue): nothing of them may go into another class of that name,
// and nothing read before is compared against what this program wrote.
void ForgetArchive(const QString& archive);

// The open document of that key, or null.
std::shared_ptr<platform::xml::Document> OpenDocument(const QString& archive, const QString& xml);

}  // namespace store
