#pragma once

#include "classdata/CDbBase.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace records {

// One row of 観点種類.
struct _stPointKindRow {
    int viewpointCode = -1;
    QString viewpointName;  // up to 12
    int subjectCode = -1;
    std::array<bool, 6> usedInYear{};  // 使用区分1年 … 使用区分6年
    int rank = -1;
    std::uint32_t backColor = 0;
};

// The viewpoints a subject has in a school year, in display order, from 観点種類 read once per object.
class CDbPointKindList : public classdata::CDbBase {
public:
    explicit CDbPointKindList(classcontext::CClassContext* context = nullptr);

    // The number of rows now in the result: the subject's viewpoints used in the year (1-6), without 関意態 and 態度
    // when asked, by ランク; 0 when the table cannot be read.
    int SelectPoints(int subjectCode, int schoolYear, bool leaveOutAttitude);
    int Load(int subjectCode, int schoolYear, bool leaveOutAttitude) {
        return SelectPoints(subjectCode, schoolYear, leaveOutAttitude);
    }
    const std::vector<_stPointKindRow>& result() const { return m_result; }

private:
    bool m_loaded = false;
    std::vector<_stPointKindRow> m_rows;  // document order
    std::array<std::multimap<int, size_t>, 6> m_years;
    std::vector<_stPointKindRow> m_result;
};

}  // namespace records
