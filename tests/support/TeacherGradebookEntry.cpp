// The entry screens' figures worked out a second time (rules 25 and 26 of TeacherRules.md): what the teacher
// entered, read back with the sums and class figures a teacher writes under a column.

#include "tests/support/TeacherGradebook.h"

#include <algorithm>

namespace tests {

namespace {

// Doubles as a signal: entryCell returns it and entryTotal and entryClass compare against it, so a
// changed text must still be one no score could produce.
const QString kAbsent = u"欠"_qs;

// Codes, ranks and numeric grades keep the default of -1, which the cells show as blank; full
// marks and thresholds are read with 0 instead.
int number(const ClassTableRow& row, const QString& field, int none = -1) {
    return RowNumber(row, field, none);
}

bool on(const ClassTableRow& row, const QString& field) {
    return RowFlag(row, field);
}

bool isAttitude(const QString& name) {
    return name == u"関意態" || name == u"態度";
}

}  // namespace

// Needs m_units filled beforehand, since viewpoint rows of unknown units are dropped. Within the
// method the parts must be sorted before fullMarks is built, and fullMarks must be complete before
// the scores are read.
void TeacherGradebook::readEntries(const QString& archive) {
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元情報"_qs)) {
        if (on(row, u"サブテスト"_qs)) {
            m_preTests.insert(row.value(u"単元コード"_qs));
        }
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元観点評価"_qs)) {
        const QString unit = row.value(u"単元コード"_qs);
        if (!m_units.count(unit)) {
            continue;
        }
        const QString name = row.value(u"観点名"_qs);
        if (isAttitude(name)) {
            // The attitude viewpoint has no score column, so it becomes four thresholds in the
            // order A, B, C, D, which itemValue and overallOfItems index by position. A later row
            // of the unit replaces an earlier one.
            m_attitudeThresholds[unit] = {number(row, u"A評価"_qs, 0), number(row, u"B評価"_qs, 0),
                                          number(row, u"C評価"_qs, 0), number(row, u"D評価"_qs, 0)};
            continue;
        }
        m_entryParts[unit].push_back({unit, number(row, u"観点コード"_qs), number(row, u"ランク"_qs),
                                      number(row, u"満点"_qs, 0), on(row, u"裏フラグ"_qs), name});
    }
    std::map<std::pair<QString, int>, int> fullMarks;  // (unit, ランク) → 満点
    for (auto& [unit, parts] : m_entryParts) {
        // Stable, so parts of equal rank stay in the archive's order; of such parts the last one's
        // full marks end up in the map below.
        std::stable_sort(parts.begin(), parts.end(),
                         [](const EntryPart& a, const EntryPart& b) { return a.rank < b.rank; });
        for (const EntryPart& part : parts) {
            fullMarks[{unit, part.rank}] = part.fullMarks;
        }
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元別得点"_qs)) {
        const QString unit = row.value(u"単元コード"_qs);
        const int rank = number(row, u"ランク"_qs);
        // A score is tied to its part by unit and rank alone. One with no matching part has no
        // full marks to be read against and is dropped.
        const auto full = fullMarks.find({unit, rank});
        if (full == fullMarks.end()) {
            continue;
        }
        // An unreadable score leaves no entry, which entryCell shows as blank rather than 0. With
        // several rows for the same key, the first readable score stays, as try_emplace does not
        // overwrite.
        if (const std::optional<int> score = ReadScore(row.value(u"得点"_qs), full->second)) {
            m_entryScores.try_emplace({number(row, u"児童管理番号"_qs), unit, rank}, *score);
        }
    }

    for (const ClassTableRow& row : ReadClassTable(archive, u"教科種類"_qs)) {
        if (number(row, u"入力形式フラグ"_qs, 0) != 0) {
            m_numericOverall.insert(number(row, u"教科コード"_qs));
        }
    }
    // The rank is carried beside the item just for sorting; the list kept in m_evaluationItems
    // holds the items in that order without it.
    std::map<int, std::vector<std::pair<int, EvaluationItem>>> ranked;
    for (const ClassTableRow& row : ReadClassTable(archive, u"評価項目"_qs)) {
        if (on(row, u"使用フラグ"_qs)) {
            ranked[number(row, u"教科コード"_qs)].push_back(
                {number(row, u"ランク"_qs),
                 {number(row, u"評価項目コード"_qs),
                  number(row, u"入力形式フラグ"_qs, 0) != 0,
                  {number(row, u"A評価"_qs, 0), number(row, u"B評価"_qs, 0), number(row, u"C評価"_qs, 0),
                   number(row, u"D評価"_qs, 0)}}});
        }
    }
    for (auto& [subject, items] : ranked) {
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [rank, item] : items) {
            m_evaluationItems[subject].push_back(item);
        }
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元別関意態"_qs)) {
        m_itemEntries.try_emplace(
            {number(row, u"児童管理番号"_qs), row.value(u"単元コード"_qs), number(row, u"評価項目コード"_qs)},
            std::pair{row.value(u"評価"_qs), number(row, u"数値評価"_qs)});
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元別関意態総評価"_qs)) {
        const std::pair<int, QString> key{number(row, u"児童管理番号"_qs), row.value(u"単元コード"_qs)};
        m_overallEntries.try_emplace(key, std::pair{row.value(u"総評価"_qs), number(row, u"数値総評価"_qs)});
        // Checked apart from try_emplace above: a repeated row's grade is ignored, but its absence
        // flag still counts.
        if (on(row, u"欠席フラグ"_qs)) {
            m_attitudeAbsences.insert(key);
        }
    }
}

std::vector<TeacherGradebook::Pupil> TeacherGradebook::entryPupils() const {
    std::vector<Pupil> listed = activePupils();
    // The class number and then the id settle equal entry orders.
    std::stable_sort(listed.begin(), listed.end(), [](const Pupil& a, const Pupil& b) {
        return std::tie(a.entryOrder, a.number, a.id) < std::tie(b.entryOrder, b.number, b.id);
    });
    return listed;
}

std::vector<const TeacherGradebook::Unit*> TeacherGradebook::entryUnits(int subject, int term) const {
    std::vector<const Unit*> listed;
    for (const Unit* u : units(subject, term)) {
        if (!m_preTests.count(u->code)) {
            listed.push_back(u);
        }
    }
    return listed;
}

std::vector<TeacherGradebook::EntryPart> TeacherGradebook::entryParts(const QString& unit) const {
    const auto found = m_entryParts.find(unit);
    const Unit* u = this->unit(unit);
    if (found == m_entryParts.end() || !u) {
        return {};
    }
    // Only a Japanese unit with a kanji or words part counts as made of halves; other units show
    // their parts unfiltered.
    const bool halves =
        u->subject == kJapaneseCode && std::any_of(found->second.begin(), found->second.end(), [](const EntryPart& p) {
            return p.viewpoint == kKanjiCode || p.viewpoint == kWordsCode;
        });
    std::vector<EntryPart> shown;
    for (const EntryPart& part : found->second) {
        const bool half = part.viewpoint == kKanjiCode || part.viewpoint == kWordsCode;
        // Merged, the two halves are hidden and 言語 stands for them; otherwise 言語 is hidden and the
        // halves stay. Showing both would count the same marks twice in entryTotal.
        if (halves && (m_merged ? half : part.viewpoint == kLanguageCode)) {
            continue;
        }
        shown.push_back(part);
    }
    return shown;
}

// Absence is tested first, so a score stored for an absent pupil does not show.
QString TeacherGradebook::entryCell(int pupil, const EntryPart& part) const {
    if (absent(pupil, part.unit)) {
        return kAbsent;
    }
    const auto score = [&](int rank) -> std::optional<int> {
        const auto found = m_entryScores.find({pupil, part.unit, rank});
        return found != m_entryScores.end() ? std::optional<int>(found->second) : std::nullopt;
    };
    if (part.viewpoint == kLanguageCode && unit(part.unit) && unit(part.unit)->subject == kJapaneseCode) {
        // 言語 of a test made of the halves: the halves entered, summed (rule 4).
        std::optional<int> sum;
        bool halves = false;
        // at() throws for a unit without parts, so a 言語 part of a Japanese unit must come from
        // readEntries' own parts.
        for (const EntryPart& other : m_entryParts.at(part.unit)) {
            if (other.viewpoint == kKanjiCode || other.viewpoint == kWordsCode) {
                halves = true;
                if (const auto s = score(other.rank)) {
                    sum = sum.value_or(0) + *s;
                }
            }
        }
        if (halves) {
            // Halves of 12 and nothing give 12, and two blanks give a blank. A score stored under
            // 言語 itself is not used here.
            return sum ? QString::number(*sum) : QString();
        }
    }
    const auto s = score(part.rank);
    return s ? QString::number(*s) : QString();
}

QString TeacherGradebook::entryTotal(int pupil, const std::vector<EntryPart>& parts, bool absentMark) const {
    // Optional so that an entered 0 prints as "0" while nothing entered stays blank. Parts may
    // span units: a cell of 8 beside 欠 totals 8, and 欠 comes out only when no score was found and
    // absentMark is set.
    std::optional<int> sum;
    bool away = false;
    for (const EntryPart& part : parts) {
        const QString cell = entryCell(pupil, part);
        away = away || cell == kAbsent;
        if (!cell.isEmpty() && cell != kAbsent) {
            sum = sum.value_or(0) + cell.toInt();
        }
    }
    if (sum) {
        return QString::number(*sum);
    }
    return absentMark && away ? kAbsent : QString();
}

TeacherGradebook::EntryClassFigure TeacherGradebook::entryClass(const std::vector<EntryPart>& parts) const {
    int sum = 0;
    int counted = 0;
    bool anyScore = false;
    for (const Pupil& p : entryPupils()) {
        const QString total = entryTotal(p.id, parts, true);
        if (!total.isEmpty() && total != kAbsent) {
            sum += total.toInt();
            ++counted;
            anyScore = true;
        } else if (total == kAbsent && m_absentAsZero) {
            ++counted;
        }
    }
    // A count alone would not do, as absences counted as zero raise it too: a class with no score
    // at all stays blank instead of showing 0. It also keeps the divisor below from being 0.
    if (!anyScore) {
        return {};
    }
    return {QString::number(sum), QString::number(sum / counted)};
}

std::vector<TeacherGradebook::EvaluationItem> TeacherGradebook::evaluationItems(int subject) const {
    const auto found = m_evaluationItems.find(subject);
    return found != m_evaluationItems.end() ? found->second : std::vector<EvaluationItem>{};
}

bool TeacherGradebook::overallNumeric(int subject) const {
    return m_numericOverall.count(subject) > 0;
}

QString TeacherGradebook::itemCell(int pupil, const QString& unit, const EvaluationItem& item) const {
    const auto found = m_itemEntries.find({pupil, unit, item.code});
    // An item's entry shows only if the pupil also has an overall row for the unit, even though
    // the two come from different tables.
    if (attitudeAbsent(pupil, unit) || found == m_itemEntries.end() || !m_overallEntries.count({pupil, unit})) {
        return {};
    }
    if (item.numeric) {
        // A stored 0 is a real grade and is shown; -1 stands for no number.
        return found->second.second >= 0 ? QString::number(found->second.second) : QString();
    }
    return ReadMark(found->second.first, m_levels).value_or(QString());
}

QString TeacherGradebook::overallCell(int pupil, const QString& unit) const {
    const auto found = m_overallEntries.find({pupil, unit});
    const Unit* u = this->unit(unit);
    // The unit must be known because its subject decides whether the number or the letter is read.
    if (attitudeAbsent(pupil, unit) || found == m_overallEntries.end() || !u) {
        return {};
    }
    if (overallNumeric(u->subject)) {
        return found->second.second >= 0 ? QString::number(found->second.second) : QString();
    }
    return ReadMark(found->second.first, m_levels).value_or(QString());
}

// Gives -1 for text that carries no value, which overallOfItems leaves out. Numbers outside 0 to
// 100 count as no value.
int TeacherGradebook::itemValue(const QString& text, const EvaluationItem& item) const {
    if (item.numeric) {
        bool ok = false;
        const int value = text.toInt(&ok);
        return ok && value >= 0 && value <= 100 ? value : -1;
    }
    const std::optional<QString> mark = ReadMark(text, m_levels);
    if (!mark) {
        return -1;
    }
    const int b = item.thresholds[1];
    const int c = item.thresholds[2];
    const int d = item.thresholds[3];
    // With thresholds 80, 60, 40, 20 and five levels, A to E are worth 100, 60, 40, 20 and 10.
    // With another number of levels C is worth half of B's threshold, here 30.
    switch (mark->front().unicode()) {
        case u'A':
            return 100;
        case u'B':
            return b;
        case u'C':
            return m_levels == 5 ? c : b / 2;
        case u'D':
            return d;
        default:
            return d / 2;
    }
}

std::pair<int, QString> TeacherGradebook::overallOfItems(
    const QString& unit, const std::vector<std::pair<EvaluationItem, QString>>& entries) const {
    int sum = 0;
    int valued = 0;
    for (const auto& [item, text] : entries) {
        const int value = itemValue(text, item);
        if (value >= 0) {
            sum += value;
            ++valued;
        }
    }
    const auto t = m_attitudeThresholds.find(unit);
    // Also what keeps the division below from a zero count when every entry is blank.
    if (valued == 0 || t == m_attitudeThresholds.end()) {
        return {-1, QString()};
    }
    // Blank entries stay out of both sum and divisor, and the mean is cut: 100, 60, 60 and a blank
    // give 220 / 3 = 73, a B against thresholds 80 and 60.
    const int mean = sum / valued;
    const std::array<int, 4>& a = t->second;
    const QString mark = mean >= a[0]                    ? u"A"_qs
                         : mean >= a[1]                  ? u"B"_qs
                         : m_levels != 5 || mean >= a[2] ? u"C"_qs
                         : mean >= a[3]                  ? u"D"_qs
                                                         : u"E"_qs;
    return {mean, mark};
}

}  // namespace tests
