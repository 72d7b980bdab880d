/*
 * Searches the open documents front to back and hands out positions, which stay good only until
 * that entry or an earlier one is removed.
 */
#include "store/OpenDocumentTable.h"

namespace store {

void StampEntry(OpenDocumentEntry& entry, platform::archive::FileTime time) {
    static std::uint64_t lastRevision = 0;
    entry.entryTime = time;
    // Counted up before use across all documents, so a stamped entry starts at 1 and never holds
    // 0.
    entry.revision = ++lastRevision;
    entry.unstampedWrite.reset();
}

std::optional<int> OpenDocumentTable::find(const QString& archivePath, const QString& xmlName) const {
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
        const OpenDocumentEntry& e = m_entries[static_cast<size_t>(i)];
        if (e.archivePath == archivePath && e.xmlName == xmlName) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<int> OpenDocumentTable::add(OpenDocumentEntry entry) {
    if (full()) {
        return std::nullopt;
    }
    m_entries.push_back(std::move(entry));
    return size() - 1;
}

void OpenDocumentTable::removeAt(int index) {
    m_entries.erase(m_entries.begin() + index);
}

}  // namespace store
