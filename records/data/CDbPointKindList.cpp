/*
 * Answers which viewpoints a subject has in a school year from an in-memory copy of the viewpoint
 * table. The first call that can read the table copies its rows and indexes them by year and
 * subject; later calls touch only that index. Each call replaces the previous result, so a caller
 * that needs it longer must copy it.
 */
#include "records/data/CDbPointKindList.h"

#include "platform/text/WholeCharacters.h"
#include "records/data/RowFields.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"

#include <algorithm>

namespace records {

namespace {

using namespace store::classxml;

using store::classxml::kViewpointNameLength;
constexpr int kSchoolYears = 6;

}  // namespace

CDbPointKindList::CDbPointKindList(classcontext::CClassContext* context) : CDbBase(context) {}

int CDbPointKindList::SelectPoints(int subjectCode, int schoolYear, bool leaveOutAttitude) {
    // The table is read once per object, whatever it holds.
    if (!m_loaded) {
        if (!BeginLoad()) {
            return 0;
        }
        store::XmlTableCursor& c = cursor();
        const bool selected = c.Select(kViewpointKindTable, {}, true);
        for (; selected && c.HasRow(); c.MoveNext()) {
            _stPointKindRow row;
            row.viewpointCode = c.GetIntByTag(kViewpointCodeField);
            row.viewpointName =
                platform::text::cutCharacters(c.GetStringByTag(kViewpointNameField), kViewpointNameLength);
            row.subjectCode = c.GetIntByTag(kSubjectCodeField);
            for (int year = 1; year <= kSchoolYears; ++year) {
                // Only the value 1 marks a year as used; any other number leaves the year off.
                row.usedInYear[static_cast<size_t>(year - 1)] = c.GetIntByTag(GradeUsageField(year)) == 1;
            }
            row.rank = c.GetIntByTag(kRankField);
            row.backColor = UnsignedField(c.GetStringByTag(kBackColorField));
            m_rows.push_back(std::move(row));
        }
        EndLoad();
        if (!selected) {
            return 0;
        }
        // The index holds row positions, not copies: a row used in years 1 and 3 is entered in
        // m_years[0] and m_years[2] under its subject code.
        for (size_t i = 0; i < m_rows.size(); ++i) {
            for (int year = 0; year < kSchoolYears; ++year) {
                if (m_rows[i].usedInYear[static_cast<size_t>(year)]) {
                    m_years[static_cast<size_t>(year)].emplace(m_rows[i].subjectCode, i);
                }
            }
        }
        m_loaded = true;
    }
    m_result.clear();
    if (schoolYear < 1 || schoolYear > kSchoolYears) {
        return 0;
    }
    const auto [first, last] = m_years[static_cast<size_t>(schoolYear - 1)].equal_range(subjectCode);
    for (auto it = first; it != last; ++it) {
        const _stPointKindRow& row = m_rows[it->second];
        if (!leaveOutAttitude || !IsAttitudeName(row.viewpointName)) {
            m_result.push_back(row);
        }
    }
    // The subject is the same for the whole range, so the rank decides. Rows of equal rank stay in
    // document order, because the multimap keeps equal keys in the order they were inserted and
    // the sort is stable.
    std::stable_sort(m_result.begin(), m_result.end(), [](const _stPointKindRow& a, const _stPointKindRow& b) {
        return std::tie(a.subjectCode, a.rank) < std::tie(b.subjectCode, b.rank);
    });
    return static_cast<int>(m_result.size());
}

}  // namespace records
