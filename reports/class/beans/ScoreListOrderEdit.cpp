#include "reports/class/beans/ScoreListOrderEdit.h"

#include "store/ClassValues.h"

#include <algorithm>
#include <set>

namespace reports {

namespace {

constexpr int kJapanese = 10;
using store::classxml::kKanjiViewpoint;
using store::classxml::kWordsViewpoint;
constexpr int kStandardSubjects = 100;

}  // namespace

ScoreListOrderEdit::ScoreListOrderEdit(ScoreListLayout& layout, Mode mode) : m_layout(layout), m_mode(mode) {}

void ScoreListOrderEdit::SetSubject(int index) {
    m_subject = std::clamp(index, 0, std::max(0, static_cast<int>(m_layout.subjects.size()) - 1));
}

bool ScoreListOrderEdit::IsJapanese() const {
    return m_subject < static_cast<int>(m_layout.subjects.size()) &&
           m_layout.subjects[static_cast<size_t>(m_subject)].code == kJapanese;
}

bool ScoreListOrderEdit::HidesLanguageParts() const {
    return m_mode == kColumns && m_merged && IsJapanese();
}

bool ScoreListOrderEdit::hidden(const SupportLinkViewpoint& v) const {
    return HidesLanguageParts() && (v.code == kKanjiViewpoint || v.code == kWordsViewpoint);
}

std::vector<SupportLinkViewpoint>* ScoreListOrderEdit::columns() {
    return m_subject < static_cast<int>(m_layout.subjects.size())
               ? &m_layout.subjects[static_cast<size_t>(m_subject)].viewpoints
               : nullptr;
}

const std::vector<SupportLinkViewpoint>* ScoreListOrderEdit::columns() const {
    return const_cast<ScoreListOrderEdit*>(this)->columns();
}

std::vector<ScoreListOrderEdit::Row> ScoreListOrderEdit::Rows() const {
    std::vector<Row> rows;
    if (m_mode == kSubjects) {
        for (const SupportLinkSubject& s : m_layout.subjects) {
            rows.push_back({s.shown, s.name, s.code < kStandardSubjects});
        }
    } else if (const auto* list = columns()) {
        for (const SupportLinkViewpoint& v : *list) {
            if (!hidden(v)) {
                rows.push_back({v.shown, v.name, v.code < kOwnColumnCodes});
            }
        }
    }
    return rows;
}

std::vector<QString> ScoreListOrderEdit::SubjectNames() const {
    std::vector<QString> names;
    for (const SupportLinkSubject& s : m_layout.subjects) {
        names.push_back(s.name);
    }
    return names;
}

int ScoreListOrderEdit::PositionOfRow(int row) const {
    if (row < 0) {
        return -1;
    }
    if (m_mode == kSubjects) {
        return row < static_cast<int>(m_layout.subjects.size()) ? row : -1;
    }
    const auto* list = columns();
    if (!list) {
        return -1;
    }
    int visible = -1;
    for (size_t i = 0; i < list->size(); ++i) {
        if (!hidden((*list)[i]) && ++visible == row) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ScoreListOrderEdit::freeSubjectCode() const {
    std::set<int> used;
    for (const SupportLinkSubject& s : m_layout.subjects) {
        used.insert(s.code);
    }
    int code = kFirstAddedSubjectCode;
    while (used.contains(code)) {
        ++code;
    }
    return code;
}

int ScoreListOrderEdit::freeColumnCode() const {
    std::set<int> used;
    for (const SupportLinkSubject& s : m_layout.subjects) {
        for (const SupportLinkViewpoint& v : s.viewpoints) {
            used.insert(v.code);
        }
    }
    int code = kFirstAddedViewpointCode;
    while (used.contains(code)) {
        ++code;
    }
    return code;
}

SupportLinkViewpoint ScoreListOrderEdit::newColumn() const {
    return {QString(), freeColumnCode(), true};
}

int ScoreListOrderEdit::AddAfter(int row) {
    const int at = row < 0 ? 0 : row + 1;
    if (m_mode == kSubjects) {
        const size_t place = static_cast<size_t>(std::min(at, static_cast<int>(m_layout.subjects.size())));
        SupportLinkSubject subject{{newColumn()}, QString(), freeSubjectCode(), true};
        m_layout.subjects.insert(m_layout.subjects.begin() + static_cast<std::ptrdiff_t>(place), subject);
        return static_cast<int>(place);
    }
    auto* list = columns();
    if (!list) {
        return -1;
    }
    const SupportLinkViewpoint column = newColumn();
    const int after = row < 0 ? -1 : PositionOfRow(row);
    const size_t position = row < 0 ? 0 : after < 0 ? list->size() : static_cast<size_t>(after) + 1;
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(std::min(position, list->size())), column);
    // The new entry's row among the visible ones.
    const auto rows = Rows();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        if ((*list)[static_cast<size_t>(PositionOfRow(r))].code == column.code) {
            return r;
        }
    }
    return -1;
}

ScoreListOrderEdit::Deleted ScoreListOrderEdit::Delete(int row) {
    const int position = PositionOfRow(row);
    if (position < 0) {
        return Deleted::NoRow;
    }
    if (m_mode == kSubjects) {
        if (m_layout.subjects[static_cast<size_t>(position)].code < kStandardSubjects) {
            return Deleted::Standard;
        }
        m_layout.subjects.erase(m_layout.subjects.begin() + position);
        return Deleted::Done;
    }
    auto* list = columns();
    if ((*list)[static_cast<size_t>(position)].code < kOwnColumnCodes) {
        return Deleted::Standard;
    }
    list->erase(list->begin() + position);
    return Deleted::Done;
}

bool ScoreListOrderEdit::swapRows(int row, int other) {
    const int a = PositionOfRow(row);
    const int b = PositionOfRow(other);
    if (a < 0 || b < 0) {
        return false;
    }
    if (m_mode == kSubjects) {
        std::swap(m_layout.subjects[static_cast<size_t>(a)], m_layout.subjects[static_cast<size_t>(b)]);
    } else {
        auto* list = columns();
        std::swap((*list)[static_cast<size_t>(a)], (*list)[static_cast<size_t>(b)]);
    }
    return true;
}

bool ScoreListOrderEdit::MoveUp(int row) {
    return row > 0 && swapRows(row, row - 1);
}

bool ScoreListOrderEdit::MoveDown(int row) {
    return row >= 0 && row + 1 < RowCount() && swapRows(row, row + 1);
}

void ScoreListOrderEdit::Rename(int row, const QString& name) {
    const int position = PositionOfRow(row);
    if (position < 0) {
        return;
    }
    if (m_mode == kSubjects) {
        SupportLinkSubject& s = m_layout.subjects[static_cast<size_t>(position)];
        if (s.code >= kStandardSubjects) {
            s.name = name;
        }
    } else {
        SupportLinkViewpoint& v = (*columns())[static_cast<size_t>(position)];
        if (v.code >= kOwnColumnCodes) {
            v.name = name;
        }
    }
}

void ScoreListOrderEdit::SetShown(int row, bool shown) {
    const int position = PositionOfRow(row);
    if (position < 0) {
        return;
    }
    if (m_mode == kSubjects) {
        m_layout.subjects[static_cast<size_t>(position)].shown = shown;
    } else {
        (*columns())[static_cast<size_t>(position)].shown = shown;
    }
}

}  // namespace reports
