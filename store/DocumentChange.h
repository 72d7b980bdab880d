#pragma once

#include <QString>

namespace store {

// One change of a loaded document, which either reaches the archive or is undone in memory. A writer opens the
// scope before its first write and ends it with Save. Left any other way (a write refused, the save failed, an
// exception), the scope puts the document back to what its archive holds, so that no later save of the document
// (another screen's, the logout's) writes any of the change unasked. The edits themselves stay with the screen,
// which can save them again; what a save that did not complete held stays for the exit's rescue copy.
class DocumentChange {
public:
    DocumentChange(QString archive, QString xml);
    ~DocumentChange();
    DocumentChange(const DocumentChange&) = delete;
    DocumentChange& operator=(const DocumentChange&) = delete;

    // When every write before landed (`written`), saves the document through the common save routine, which tells
    // its own failures; otherwise tells that the save failed and saves nothing, so that half a change never
    // reaches the archive. Undoes the change unless it was saved. True when it was.
    [[nodiscard]] bool Save(bool written = true);
    // Ends the scope without a save, the loaded document left as it is: when nothing was written, or to measure the
    // writes apart from the archive's.
    void Keep();
    // Undoes the change now (nothing when it has ended).
    void Undo();

private:
    QString m_archive;
    QString m_xml;
    bool m_ended = false;
};

// Puts a loaded document back to what its archive holds by reading it again ("class.xml" with its special-subject
// files). When the archive cannot be read either, the document is dropped from the store, so that its next use
// reads the archive anew and nothing of the change is ever saved. A document whose save did not complete is kept
// for the exit's rescue first. The screens still hold what they read before: when the archive holds a newer entry
// than the one read (another copy saved the class; found at the reading, or at the next load of a dropped
// document), or a save was refused so, every save of the document is refused until the class is read again at the
// next login.
void UndoDocumentChanges(const QString& archive, const QString& xml);

// The undo after this program itself put an earlier copy of the archive back: the entry read is taken as the
// document's own.
void UndoAfterPuttingBack(const QString& archive, const QString& xml);

}  // namespace store
