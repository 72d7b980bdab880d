/*
 * Recomputes a class's term and year results from the tables of its archive, then answers queries
 * from the stored maps. The constructor does the work in a fixed order: class settings first, then
 * pupils, viewpoints, units and thresholds, since the scores and attitude marks are filtered and
 * graded by them. Each counted row is booked under its own period and under the year, and rates
 * and marks follow once the sums are complete. The opinion and the guide grade are derived on
 * request from those marks, the standard sentences and the grade minimums.
 */
#include "tests/support/TermResultsByHand.h"

#include "classdata/DocumentAccess.h"
#include "store/XmlTableCursor.h"

#include <algorithm>

namespace tests {

namespace {

// The period key of the whole year; the terms use 1 to 3 or 4 and 5, so it can't collide with
// them.
constexpr int kYear = 0;
constexpr int kEnglish = 50;

// A missing field reads like a blank one and gives `none`. The default of -1 is what the score
// code takes for a blank, so a real 0 stays distinct from it.
int number(const ClassTableRow& row, const QString& field, int none = -1) {
    bool ok = false;
    const int value = row.value(field).trimmed().toInt(&ok);
    return ok ? value : none;
}

// The text must be exactly "1"; unlike in number(), blanks around it are not trimmed.
bool on(const ClassTableRow& row, const QString& field) {
    return row.value(field) == u"1";
}

// Points of a mark on the class's scale: five levels A 5 to E 1, three levels A 3 to C 1; anything else 0.
int markPoints(const QString& mark, int levels) {
    static const QString kMarks = u"ABCDE"_qs;
    // Without the length check an empty mark would be found at place 0 and count as an A.
    const qsizetype index = mark.size() == 1 ? kMarks.indexOf(mark) : -1;
    if (index < 0 || index >= levels) {
        return 0;
    }
    return levels - static_cast<int>(index);
}

// A unit's settings as the tally needs them. The period is read from the field of the class's own
// term system, and the two flags decide separately whether its scores and its attitude marks are
// taken.
struct Unit {
    int subject = 0;
    int weight = 0;
    int period = 0;
    bool scored = false;
    bool evaluated = false;
};

// One rank of a unit: the viewpoint it rates, its full marks before weighting, and its thresholds.
// Rank 0 is where the attitude's thresholds are looked up.
struct UnitPoint {
    int viewpoint = 0;
    int fullMarks = 0;
    std::vector<int> thresholds;  // A, B, C, D
};

}  // namespace

// An archive that can't be opened and a table that can't be selected both give an empty list, so a
// caller can't tell them from a table without rows.
std::vector<ClassTableRow> ReadClassTable(const QString& archive, const QString& table) {
    std::vector<ClassTableRow> rows;
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, archive, u"class.xml"_qs) || !c.Select(table, {}, true)) {
        return rows;
    }
    for (; c.HasRow(); c.MoveNext()) {
        ClassTableRow row;
        // The field count is not asked for: the first empty name ends the row.
        for (int i = 0;; ++i) {
            const QString name = c.GetFieldNameAt(i);
            if (name.isEmpty()) {
                break;
            }
            // If a field name occurs twice in a row, the first value is kept.
            if (!row.contains(name)) {
                row.insert(name, c.GetStringAt(i));
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

TermResultsByHand::TermResultsByHand(const QString& archive) {
    for (const ClassTableRow& row : ReadClassTable(archive, u"クラス設定"_qs)) {
        m_terms = number(row, u"期区分"_qs, 3);
        m_levels = number(row, u"評価段階"_qs, 3);
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"アプリケーション状態"_qs)) {
        m_absentCountsAsZero = on(row, u"欠席の扱い"_qs);
        m_languageMerged = on(row, u"言語と漢字言葉"_qs);
    }
    // Any level setting other than 5 is graded as three levels.
    const bool threeLevels = m_levels != 5;

    std::set<int> active;
    for (const ClassTableRow& row : ReadClassTable(archive, u"名簿"_qs)) {
        // A row without an entry order is skipped entirely, so its attendance number can't be
        // looked up either.
        if (row.value(u"得点入力順"_qs).isEmpty()) {
            continue;
        }
        const int id = number(row, u"児童管理番号"_qs);
        // Transferred pupils keep their attendance number here, but they stay out of the active
        // set and so get no results.
        m_pupilByNumber[number(row, u"出席番号"_qs)] = id;
        if (row.value(u"転出フラグ"_qs) == u"0") {
            active.insert(id);
        }
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"観点種類"_qs)) {
        const int code = number(row, u"観点コード"_qs);
        const int subject = number(row, u"教科コード"_qs);
        const QString name = row.value(u"観点名"_qs);
        m_viewpointKinds.emplace_back(code, name, subject);
        if (name == u"関意態" || name == u"態度") {
            // If a subject lists several attitude viewpoints, the last one is used.
            m_attitudeViewpoint[subject] = code;
        }
    }

    // The units that count: used and tallied, with scores or attitude marks entered.
    std::map<QString, Unit> units;
    const QString periodField = m_terms == 3 ? u"実施時期三学期制"_qs : u"実施時期前後期制"_qs;
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元情報"_qs)) {
        // A weight outside the 0 to 999 the unit settings enter is not entered: 0.
        const int weight = number(row, u"重み"_qs, 0);
        Unit u{number(row, u"教科コード"_qs), weight < 0 || weight > 999 ? 0 : weight, number(row, periodField),
               on(row, u"得点入力フラグ"_qs), on(row, u"関意態入力フラグ"_qs)};
        if (on(row, u"使用フラグ"_qs) && on(row, u"集計使用フラグ"_qs) && (u.scored || u.evaluated)) {
            units[row.value(u"単元コード"_qs)] = u;
        }
    }
    std::map<std::pair<QString, int>, UnitPoint> points;  // (unit, rank)
    std::map<QString, std::set<int>> unitViewpoints;
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元観点評価"_qs)) {
        const QString unit = row.value(u"単元コード"_qs);
        if (!units.contains(unit)) {
            continue;
        }
        const int viewpoint = number(row, u"観点コード"_qs);
        UnitPoint p{viewpoint,
                    std::max(0, number(row, u"満点"_qs, 0)),
                    {number(row, u"A評価"_qs), number(row, u"B評価"_qs), threeLevels ? -1 : number(row, u"C評価"_qs),
                     threeLevels ? -1 : number(row, u"D評価"_qs)}};
        points[{unit, number(row, u"ランク"_qs)}] = p;
        unitViewpoints[unit].insert(viewpoint);
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"期末観点評価"_qs)) {
        m_termThresholds[{number(row, u"教科コード"_qs), number(row, u"観点コード"_qs), number(row, u"期コード"_qs)}] =
            {number(row, u"A評価"_qs), number(row, u"B評価"_qs), threeLevels ? -1 : number(row, u"C評価"_qs),
             threeLevels ? -1 : number(row, u"D評価"_qs)};
    }

    // Rows are taken period by period, pupil by pupil, each pupil's in document order.
    const auto inOrder = [&](const QString& table, bool scores) {
        std::vector<std::pair<std::pair<int, int>, ClassTableRow>> taken;
        for (const ClassTableRow& row : ReadClassTable(archive, table)) {
            const auto unit = units.find(row.value(u"単元コード"_qs));
            const int pupil = number(row, u"児童管理番号"_qs);
            if (unit == units.end() || !active.contains(pupil) ||
                !(scores ? unit->second.scored : unit->second.evaluated)) {
                continue;
            }
            const std::vector<int> periods = termCodes();
            if (std::find(periods.begin(), periods.end(), unit->second.period) == periods.end()) {
                continue;
            }
            taken.push_back({{unit->second.period, pupil}, row});
        }
        std::stable_sort(taken.begin(), taken.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return taken;
    };

    // The halves of 言語 (漢字 and 言葉, its next two parts) each pupil entered, per unit: (rank, full marks).
    std::map<std::pair<int, QString>, std::vector<std::pair<int, int>>> enteredHalves;
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元別得点"_qs)) {
        const int viewpoint = number(row, u"観点コード"_qs);
        if (number(row, u"得点"_qs) != -1 && (viewpoint == 151 || viewpoint == 152)) {
            const QString unit = row.value(u"単元コード"_qs);
            const auto point = points.find({unit, number(row, u"ランク"_qs)});
            enteredHalves[{number(row, u"児童管理番号"_qs), unit}].push_back(
                {number(row, u"ランク"_qs), point == points.end() ? 0 : point->second.fullMarks});
        }
    }
    // Where a blank is left out, 言語 is rated against the halves entered only (its own full marks without any).
    const auto languageFullMarks = [&](int pupil, const QString& unit, int rank, int own) {
        const auto halves = enteredHalves.find({pupil, unit});
        if (m_absentCountsAsZero || halves == enteredHalves.end()) {
            return own;
        }
        int sum = 0;
        bool any = false;
        for (const auto& [halfRank, full] : halves->second) {
            if (halfRank > rank && halfRank <= rank + 2) {
                sum += full;
                any = true;
            }
        }
        return any ? sum : own;
    };

    // Remembers which units have been counted for a pupil and viewpoint, so that several ranks of
    // one viewpoint in a unit add their points but raise the count only once.
    std::set<std::tuple<int, QString, int, int>> counted;
    for (const auto& [order, row] : inOrder(u"単元別得点"_qs, true)) {
        const int score = number(row, u"得点"_qs);
        // A blank left out here adds neither points nor full marks, so it doesn't lower the rate.
        if (score == -1 && !m_absentCountsAsZero) {
            continue;
        }
        const QString code = row.value(u"単元コード"_qs);
        const Unit& unit = units.at(code);
        const int pupil = order.second;
        const int viewpoint = number(row, u"観点コード"_qs);
        const auto point = points.find({code, number(row, u"ランク"_qs)});
        const int ownFullMarks = point == points.end() ? 0 : point->second.fullMarks;
        // The weight multiplies points and full marks alike, so it changes a unit's share among
        // the units but not its own rate: 40 of 50 at weight 2 becomes 80 of 100.
        const int fullMarks =
            unit.weight *
            (viewpoint == 105 ? languageFullMarks(pupil, code, number(row, u"ランク"_qs), ownFullMarks) : ownFullMarks);
        const int weighted = score == -1 ? -1 : score * unit.weight;
        if (score != -1) {
            for (const int other : unitViewpoints[code]) {
                for (const int period : {unit.period, kYear}) {
                    const auto total = m_results.find({pupil, unit.subject, other, period});
                    if (total != m_results.end() && total->second.score == -1) {
                        total->second.score = 0;
                    }
                }
            }
        }
        const bool first = counted.insert({pupil, code, viewpoint, unit.period}).second;
        for (const int period : {unit.period, kYear}) {
            // The first row of a key supplies the whole entry, including its count of 1, so the
            // additions below must be skipped for it.
            const auto [total, made] = m_results.try_emplace({pupil, unit.subject, viewpoint, period},
                                                             HandTermResult{1, weighted, fullMarks, -1, QString()});
            if (made) {
                continue;
            }
            // A blank that got this far adds only full marks: 40 of 50 followed by a blank of 50
            // gives 40 of 100.
            if (weighted != -1) {
                total->second.score = std::max(total->second.score, 0) + weighted;
            }
            total->second.count += first ? 1 : 0;
            total->second.fullMarks += fullMarks;
        }
    }
    // Rates are worked out only after the last row, from the summed points, not as a mean of unit
    // rates. The division cuts, so 2 of 3 gives 66, and full marks of 0 give a rate of 0. The year
    // is graded by its own thresholds, stored under period 0.
    for (auto& [key, r] : m_results) {
        const auto& [pupil, subject, viewpoint, period] = key;
        // With 欠席の扱い on a blank is 0 points, a period of blanks only too.
        if (m_absentCountsAsZero) {
            r.score = std::max(r.score, 0);
        }
        r.rate = r.score == -1 ? -1 : (r.fullMarks != 0 ? r.score * 100 / r.fullMarks : 0);
        r.mark = r.rate == -1 ? u"-"_qs : markByThresholds(r.rate, subject, viewpoint, period);
    }

    // The attitude: per subject and period the units' overall marks (and their 数値総評価, summed as the score).
    std::map<Key, int> valueSums;
    for (const auto& [order, row] : inOrder(u"単元別関意態総評価"_qs, false)) {
        const QString mark = row.value(u"総評価"_qs);
        if (mark.isEmpty() || mark == u" ") {
            continue;
        }
        const QString code = row.value(u"単元コード"_qs);
        const Unit& unit = units.at(code);
        // Without a rank 0 entry the thresholds count as 0, so a mark other than A is worth 0.
        const auto attitude = points.find({code, 0});
        const std::vector<int> t =
            attitude == points.end() ? std::vector<int>{0, 0, 0, 0} : attitude->second.thresholds;
        // On five levels with thresholds 80, 60, 40 and 20, A is worth 100, B 60, C 40, D 20, and
        // a lower mark 10. On three levels C is worth half the B threshold, here 30.
        const int value = mark == u"A"   ? 100
                          : mark == u"B" ? t[1]
                          : mark == u"C" ? (threeLevels ? t[1] / 2 : t[2])
                          : mark == u"D" ? t[3]
                                         : t[3] / 2;
        const int viewpoint = AttitudeViewpoint(unit.subject);
        for (const int period : {unit.period, kYear}) {
            const Key key{order.second, unit.subject, viewpoint, period};
            HandTermResult& r = m_results[key];
            // A key met for the first time has no units yet, so its sum must start from 0.
            if (r.count == 0) {
                r.score = 0;
            }
            ++r.count;
            r.score += number(row, u"数値総評価"_qs);
            // Each unit counts as 100 full marks, whatever its weight: the attitude is not
            // weighted.
            r.fullMarks = r.count * 100;
            valueSums[key] += value;
        }
    }
    for (const auto& [key, sum] : valueSums) {
        HandTermResult& r = m_results[key];
        const auto& [pupil, subject, viewpoint, period] = key;
        // The rate a teacher prints beside the attitude's mark is the one the mark is earned by: the mean of the
        // units' marks (A 100, B the unit's B threshold, …).
        r.rate = sum * 100 / (r.count * 100);
        r.mark = markByThresholds(r.rate, subject, viewpoint, period);
    }

    for (const ClassTableRow& row : ReadClassTable(archive, u"標準期末所見文"_qs)) {
        // The first sentence of a subject, viewpoint, term and mark is kept; later duplicates are
        // ignored.
        m_standardSentences.try_emplace({number(row, u"教科コード"_qs), number(row, u"観点コード"_qs),
                                         number(row, u"期コード"_qs), row.value(u"評価区分"_qs)},
                                        row.value(u"所見"_qs));
    }
    // Sorted by level count, so if several scales are chosen the one with the fewest levels is
    // used. If none is chosen, the class's own level count stands in.
    std::map<int, bool> chosen;
    for (const ClassTableRow& row : ReadClassTable(archive, u"指導要録評価段階"_qs)) {
        const int levels = number(row, u"評価段階"_qs);
        m_gradeMinimums.try_emplace(
            levels,
            std::vector<double>{row.value(u"評定2最小値"_qs).toDouble(), row.value(u"評定3最小値"_qs).toDouble(),
                                row.value(u"評定4最小値"_qs).toDouble(), row.value(u"評定5最小値"_qs).toDouble()});
        chosen.try_emplace(levels, on(row, u"選択フラグ"_qs));
    }
    const auto selected = std::find_if(chosen.begin(), chosen.end(), [](const auto& level) { return level.second; });
    m_gradeLevels = selected != chosen.end() ? selected->first : m_levels;
}

// Any term setting other than 3 is treated as two terms. The constructor filters rows with this,
// so the setting must have been read before.
std::vector<int> TermResultsByHand::termCodes() const {
    return m_terms == 3 ? std::vector<int>{1, 2, 3} : std::vector<int>{4, 5};
}

// Gives -1 for an attendance number without a pupil.
int TermResultsByHand::PupilId(int attendanceNo) const {
    const auto found = m_pupilByNumber.find(attendanceNo);
    return found == m_pupilByNumber.end() ? -1 : found->second;
}

// The order is that of the class's table, the same order that settles ties in StandardOpinion.
std::vector<std::pair<int, QString>> TermResultsByHand::Viewpoints(int subject) const {
    std::vector<std::pair<int, QString>> out;
    for (const auto& [code, name, kindSubject] : m_viewpointKinds) {
        if (kindSubject == subject) {
            out.emplace_back(code, name);
        }
    }
    return out;
}

// Gives 0 for a subject without an attitude viewpoint; attitude marks of such a subject are booked
// under that code.
int TermResultsByHand::AttitudeViewpoint(int subject) const {
    const auto found = m_attitudeViewpoint.find(subject);
    return found == m_attitudeViewpoint.end() ? 0 : found->second;
}

// Thresholds are inclusive and tried from the top: with A at 80 and B at 60, 80 is an A, 79 a B
// and 59 a C on three levels. Only a five-level class goes on to D and E.
QString TermResultsByHand::markByThresholds(int value, int subject, int viewpoint, int period) const {
    const auto found = m_termThresholds.find({subject, viewpoint, period});
    // A mark graded against thresholds the class does not have would be no mark at all.
    if (found == m_termThresholds.end()) {
        return u"-"_qs;
    }
    const std::vector<int>& t = found->second;
    if (value >= t[0]) {
        return u"A"_qs;
    }
    if (value >= t[1]) {
        return u"B"_qs;
    }
    if (m_levels != 5 || value >= t[2]) {
        return u"C"_qs;
    }
    return value >= t[3] ? u"D"_qs : u"E"_qs;
}

// None means that no row was counted for the key, which differs from a result that has the mark
// "-".
std::optional<HandTermResult> TermResultsByHand::Result(int pupil, int subject, int viewpoint, int period) const {
    const auto found = m_results.find({pupil, subject, viewpoint, period});
    if (found == m_results.end()) {
        return std::nullopt;
    }
    return found->second;
}

// A missing result and an empty mark both read as "-", so callers need to test for only one value.
QString TermResultsByHand::Mark(int pupil, int subject, int viewpoint, int period) const {
    const std::optional<HandTermResult> r = Result(pupil, subject, viewpoint, period);
    return r && !r->mark.isEmpty() ? r->mark : u"-"_qs;
}

// Joins the standard sentences of the pupil's two best viewpoints in the term. Viewpoints without
// a mark don't compete, and the attitude is left out because its rate is not earned by points.
QString TermResultsByHand::StandardOpinion(int pupil, int subject, int term) const {
    struct Candidate {
        int rate = 0;
        size_t listed = 0;
        int viewpoint = 0;
        QString mark;
    };
    std::vector<Candidate> candidates;
    const QString attitudeName = subject == kEnglish ? u"態度"_qs : u"関意態"_qs;
    for (size_t i = 0; i < m_viewpointKinds.size(); ++i) {
        const auto& [code, name, kindSubject] = m_viewpointKinds[i];
        if (kindSubject != subject || name == attitudeName) {
            continue;
        }
        // Either 言語 or its halves 漢字 and 言葉 take part, never both; otherwise the same points could
        // fill both places.
        if (subject == 10 && (m_languageMerged ? (name == u"漢字" || name == u"言葉") : name == u"言語")) {
            continue;
        }
        const QString mark = Mark(pupil, subject, code, term);
        if (mark == u"-") {
            continue;
        }
        const std::optional<HandTermResult> r = Result(pupil, subject, code, term);
        // A score of 0 or less, or no full marks, ranks the viewpoint at 0 but still leaves it a
        // candidate.
        const int rate = r && r->score > 0 && r->fullMarks > 0 ? r->score * 100 / r->fullMarks : 0;
        candidates.push_back({rate, i, code, mark});
    }
    // Equal rates are settled by table order. This makes the result definite, since std::sort
    // gives no order to elements that compare equal.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.rate != b.rate ? a.rate > b.rate : a.listed < b.listed;
    });
    // The second of two terms uses the sentences stored for the first, while marks and rates above
    // still come from term 5 itself.
    const int searched = term == 5 ? 4 : term;
    QString text;
    // A viewpoint without a stored sentence is passed over and not replaced by the third best. The
    // line break belongs to the first sentence, so it is there even if no second one follows.
    for (size_t i = 0; i < std::min<size_t>(2, candidates.size()); ++i) {
        const auto found = m_standardSentences.find({subject, candidates[i].viewpoint, searched, candidates[i].mark});
        if (found != m_standardSentences.end()) {
            text += found->second + (i == 0 ? u"\r\n"_qs : QString());
        }
    }
    return text;
}

// Averages the year marks of the given viewpoints and turns the mean into a grade. Viewpoints
// without a usable mark count in neither the sum nor the divisor; if none has one, the grade is
// "-".
QString TermResultsByHand::GuideGrade(int pupil, int subject, const std::vector<int>& viewpoints) const {
    int sum = 0;
    int count = 0;
    for (const int viewpoint : viewpoints) {
        const int points = markPoints(Mark(pupil, subject, viewpoint, kYear), m_levels);
        if (points > 0) {
            sum += points;
            ++count;
        }
    }
    if (count == 0) {
        return u"-"_qs;
    }
    // Moves the mean from the class's scale to the grade's: A and B on three levels give 2.5,
    // which on a five-level grade becomes 2.5 * 5 / 3, about 4.17.
    const double average = static_cast<double>(sum) / count * m_gradeLevels / m_levels;
    const auto found = m_gradeMinimums.find(m_gradeLevels);
    const std::vector<double> minimums = found == m_gradeMinimums.end() ? std::vector<double>(4, 0.0) : found->second;
    const int top = m_gradeLevels == 5 ? 5 : 3;
    int grade = 1;
    // The first minimum is that of grade 2, so index grade - 1 is the bar to the next grade. With
    // minimums 1.5, 2.5, 3.5 and 4.5, a mean of 4.17 passes three bars and stops at 4.
    while (grade < top && average >= minimums[static_cast<size_t>(grade - 1)]) {
        ++grade;
    }
    return QString::number(grade);
}

}  // namespace tests
