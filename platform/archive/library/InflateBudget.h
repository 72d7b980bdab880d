#pragma once

#include <algorithm>
#include <cstdint>

namespace archiver {

// What an extraction or a check lets come out of an archive, counted as the inflater gives it, not as the archive
// declares it.
class InflateBudget {
public:
    InflateBudget(std::uint64_t perEntry, std::uint64_t perArchive) : m_perEntry(perEntry), m_left(perArchive) {}
    // What the next entry may inflate to.
    std::uint64_t nextEntry() const { return std::min(m_left, m_perEntry); }
    void spend(std::uint64_t bytes) { m_left -= std::min(bytes, m_left); }

private:
    std::uint64_t m_perEntry;
    std::uint64_t m_left;
};

}  // namespace archiver
