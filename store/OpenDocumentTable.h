#pragma once

#include "platform/archive/ArchiveCommands.h"
#include "platform/xml/Dom.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

#include <memory>
#include <optional>
#include <vector>

namespace store {

// The entry time of a class list this program saved without reading the time back: no time is equal to it.
constexpr platform::archive::FileTime kUnknownEntryTime = 0;

// A class list as a merge of "class.xml" went by it.
struct ClassListSeen {
    platform::archive::FileTime entryTime = 0;
    QString teachersSubjects;  // TeachersSubjects.h
};

// One open document of the store.
struct OpenDocumentEntry {
    QString archivePath;  // the archive exactly as the caller named it
    QString xmlName;      // the document's name inside the archive
    std::shared_ptr<platform::xml::Document> document;
    // Write time of the document's entry in the archive, read at load and after every completed save.
    platform::archive::FileTime entryTime = 0;
    // Which reading or save of the document this is: new at every load, reload and completed save, never reused
    // within a run, so a cache of what the document held can tell that it is out of date.
    std::uint64_t revision = 0;
    QString extractFolder;  // where the document is extracted to and saved from
    QString localCopy;      // the working copy of the archive when local copies are on
    // 0: not saved since load; -1: a save started and did not complete; 1: the last save completed.
    int saveState = 0;
    // Another copy saved the document's entry since it was read (a save found it, or a reading within the run): every
    // save is refused so until the document is read again for what the archive holds now (the next login), not by an
    // undo, which leaves the screens holding what they read before.
    bool anotherCopySaved = false;
    // The last save reached the archive but the entry time it wrote could not be read: the digest of the text it
    // wrote (see DocumentDigest). An entry holding that text is this program's own; any other, another copy's.
    std::optional<QByteArray> unstampedWrite;
    // "class.xml": whose view its merge made (a special-subject teacher's name; empty for the whole class).
    QString mergedFor;
    // "class.xml": the class list its merge went by. Another copy that hands a subject to a special-subject teacher
    // or back saves the list, not the class: the class's save compares the list against this.
    std::optional<ClassListSeen> classListMergedBy;
};

// Sets the entry's write time and gives it a new revision.
void StampEntry(OpenDocumentEntry& entry, platform::archive::FileTime time);

// The store's open documents, at most 150, keyed by (archive path, XML name) compared exactly. Used entries
// lie together from the front; releasing one moves the later ones down.
class OpenDocumentTable {
public:
    static constexpr int kCapacity = 150;

    OpenDocumentTable() { m_entries.reserve(kCapacity); }

    int size() const { return static_cast<int>(m_entries.size()); }
    bool full() const { return size() >= kCapacity; }
    OpenDocumentEntry& at(int index) { return m_entries[static_cast<size_t>(index)]; }
    std::vector<OpenDocumentEntry>& entries() { return m_entries; }

    // The index of the entry with that key.
    std::optional<int> find(const QString& archivePath, const QString& xmlName) const;
    // Takes the next free place; nullopt when all are used.
    std::optional<int> add(OpenDocumentEntry entry);
    void removeAt(int index);
    void clear() { m_entries.clear(); }

private:
    std::vector<OpenDocumentEntry> m_entries;
};

}  // namespace store
