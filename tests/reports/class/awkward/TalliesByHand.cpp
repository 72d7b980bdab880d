/*
 * Recomputes a class's test results from the raw tables of an archive, as expected values for
 * tests of the class reports. The constructor reads the tables into maps and, if that reaches its
 * end, computes pupil by pupil: unit entries, unit results, term and year results, viewpoint
 * results and attitudes, in that order because the later steps look up what the earlier ones
 * stored. Throughout, term 0 stands for the whole year, level 0 is the highest mark, and a score
 * below zero means there is none. The pupil accessors are lookups in the stored maps, while the
 * class means and level counts are worked out from those lookups at call time.
 */
#include "tests/reports/class/awkward/TalliesByHand.h"

#include "tests/support/TermResultsByHand.h"

#include <algorithm>
#include <numeric>

namespace tests::awkward {

namespace {

// Blanks around the digits are ignored. An empty, absent or non-numeric field gives none, so
// callers can tell a blank (-1) from an entered 0, or pass 0 where a blank should add nothing.
int number(const ClassTableRow& row, const QString& field, int none = -1) {
    bool ok = false;
    const int value = row.value(field).trimmed().toInt(&ok);
    return ok ? value : none;
}

// The text must be exactly "1": a blank, "0" or any other spelling counts as off.
bool on(const ClassTableRow& row, const QString& field) {
    return row.value(field) == u"1";
}

// The lowest rates for A, B, C and D, in that order. A blank becomes 0, a limit that any rate from
// 0 up reaches, so levelOf stops there at the latest.
std::array<int, 4> thresholdsOf(const ClassTableRow& row) {
    return {number(row, u"A評価"_qs, 0), number(row, u"B評価"_qs, 0), number(row, u"C評価"_qs, 0),
            number(row, u"D評価"_qs, 0)};
}

// Unrounded percentage: 45 of 60 gives 75.0. Full marks of 0 or less give 0.0, which also keeps
// the division from failing when nothing was allotted.
double rateOf(int score, int fullMarks) {
    return fullMarks >= 1 ? score * 100.0 / fullMarks : 0.0;
}

}  // namespace

TalliesByHand::TalliesByHand(const QString& archive) {
    read(archive);
    if (m_ok) {
        compute();
    }
}

// Three-term classes use codes 1 to 3, and any other setting uses 4 and 5. The two ranges don't
// overlap, so a term code alone tells which system it belongs to.
std::vector<int> TalliesByHand::termCodes() const {
    return m_terms == 3 ? std::vector<int>{1, 2, 3} : std::vector<int>{4, 5};
}

QString TalliesByHand::termName(int code) const {
    const auto found = m_termNames.find(code);
    return found != m_termNames.end() ? found->second : QString();
}

// Fills the maps from the tables in an order that matters: the grade, terms and levels read first
// choose the columns and limits used further down, and the units must be in place before their
// viewpoints can be attached. Without exactly one settings row it returns early, m_ok is not set
// and nothing is computed.
void TalliesByHand::read(const QString& archive) {
    const std::vector<ClassTableRow> setting = ReadClassTable(archive, u"クラス設定"_qs);
    if (setting.size() != 1) {
        return;
    }
    m_grade = number(setting[0], u"学年"_qs, 0);
    m_className = setting[0].value(u"組"_qs);
    m_teacher = setting[0].value(u"担任名"_qs);
    // A blank falls back to three terms here and to three levels on the next line. Elsewhere the
    // level setting is compared with 5 alone, so any other value behaves as three levels.
    m_terms = number(setting[0], u"期区分"_qs, 3);
    m_levels = number(setting[0], u"評価段階"_qs, 3);
    // With several rows the last one decides both settings; with none they keep their initial
    // values.
    for (const ClassTableRow& row : ReadClassTable(archive, u"アプリケーション状態"_qs)) {
        m_absentAsZero = on(row, u"欠席の扱い"_qs);
        m_merged = on(row, u"言語と漢字言葉"_qs);
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"期種類"_qs)) {
        m_termNames[number(row, u"期コード"_qs)] = row.value(u"期名"_qs);
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"学級集計得点表示"_qs)) {
        const QString letters = u"ABCDE"_qs;
        // The columns are named by the single letters A to E, so level 0 takes its mark from A and
        // level 4 from E. The break below keeps to the first row.
        for (int i = 0; i < 5; ++i) {
            m_marks[static_cast<size_t>(i)] = row.value(letters.mid(i, 1));
        }
        break;
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"名簿"_qs)) {
        // A pupil without a place in the score entry order is left out of the roster, and so out
        // of every result and class mean.
        if (row.value(u"得点入力順"_qs).isEmpty()) {
            continue;
        }
        m_roster.push_back({number(row, u"児童管理番号"_qs), number(row, u"出席番号"_qs), number(row, u"得点入力順"_qs),
                            row.value(u"氏名"_qs), on(row, u"転出フラグ"_qs)});
    }
    std::sort(m_roster.begin(), m_roster.end(), [](const Pupil& a, const Pupil& b) { return a.number < b.number; });

    for (const ClassTableRow& row : ReadClassTable(archive, u"教科種類"_qs)) {
        m_subjectNames[number(row, u"教科コード"_qs)] = row.value(u"教科名"_qs);
    }
    // A subject goes into m_ownTestsOnly when the highest kind code among its tests is 99. A
    // subject with no test rows has no entry here and so isn't added.
    std::map<int, int> highestKind;
    for (const ClassTableRow& row : ReadClassTable(archive, u"テスト情報"_qs)) {
        int& highest = highestKind[number(row, u"教科コード"_qs)];
        highest = std::max(highest, number(row, u"テスト種類コード"_qs, 0));
    }
    for (const auto& [subject, highest] : highestKind) {
        if (highest == 99) {
            m_ownTestsOnly.insert(subject);
        }
    }
    // The column name carries the grade: grade 4 reads 使用区分4年.
    const QString gradeField = u"使用区分%1年"_qs.arg(m_grade);
    std::map<int, QString> gradeViewpoints;
    for (const ClassTableRow& row : ReadClassTable(archive, u"観点種類"_qs)) {
        const int subject = number(row, u"教科コード"_qs);
        const QString name = row.value(u"観点名"_qs);
        // The attitude viewpoint is recognised by name and kept apart, whatever the grade's flag
        // says, because it has no test points and is worked out from letters at the end of
        // compute.
        if (name == u"関意態" || name == u"態度") {
            m_attitude[subject] = number(row, u"観点コード"_qs);
        } else if (on(row, gradeField)) {
            m_kindViewpoints[subject].emplace_back(number(row, u"観点コード"_qs), name);
            // Keyed by the viewpoint code without its subject, so one code is taken to carry one
            // name across subjects; a later row with the same code replaces the name.
            gradeViewpoints[number(row, u"観点コード"_qs)] = name;
        }
    }
    for (auto& [subject, list] : m_kindViewpoints) {
        std::sort(list.begin(), list.end());
    }
    const bool threeSteps = m_levels != 5;
    for (const ClassTableRow& row : ReadClassTable(archive, u"期末教科評価"_qs)) {
        // A row with a blank grade passes, since the default is the class's own grade. Rows for
        // other grades must be dropped, or they would overwrite the limits under the same key.
        if (number(row, u"学年"_qs, m_grade) != m_grade) {
            continue;
        }
        std::array<int, 4> t = thresholdsOf(row);
        // With three levels just the A and B limits separate the marks, so the C and D limits are
        // cleared, here and wherever limits are read below.
        if (threeSteps) {
            t[2] = t[3] = 0;
        }
        m_subjectThresholds[{number(row, u"教科コード"_qs), number(row, u"期コード"_qs)}] = t;
        m_subjectsWithSettings.insert(number(row, u"教科コード"_qs));
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"期末観点評価"_qs)) {
        if (number(row, u"学年"_qs, m_grade) != m_grade) {
            continue;
        }
        std::array<int, 4> t = thresholdsOf(row);
        if (threeSteps) {
            t[2] = t[3] = 0;
        }
        m_viewpointThresholds[{number(row, u"教科コード"_qs), number(row, u"期コード"_qs),
                               number(row, u"観点コード"_qs)}] = t;
        // A subject's viewpoints are those of its term-end settings, named as 観点種類 names them.
        const auto used = gradeViewpoints.find(number(row, u"観点コード"_qs));
        // The same viewpoint comes up once per term row, so it is added to the subject's list just
        // the first time. Codes the grade doesn't use are left out of the list, though their
        // limits stay stored.
        if (used != gradeViewpoints.end()) {
            auto& list = m_viewpoints[number(row, u"教科コード"_qs)];
            const std::pair<int, QString> entry{used->first, used->second};
            if (std::find(list.begin(), list.end(), entry) == list.end()) {
                list.push_back(entry);
            }
        }
    }
    for (auto& [subject, list] : m_viewpoints) {
        std::sort(list.begin(), list.end());
    }

    // A unit holds a separate term for each system. Reading the column that fits m_terms makes
    // u.term comparable with termCodes(); a blank gives -1, which is in neither system.
    const QString periodField = m_terms == 3 ? u"実施時期三学期制"_qs : u"実施時期前後期制"_qs;
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元情報"_qs)) {
        Unit u;
        u.code = row.value(u"単元コード"_qs);
        u.name = row.value(u"単元名"_qs);
        u.count = row.value(u"回数"_qs);
        u.subject = number(row, u"教科コード"_qs);
        u.term = number(row, periodField);
        u.order = number(row, u"実施順"_qs);
        u.weight = number(row, u"重み"_qs, 0);
        u.thresholds = thresholdsOf(row);
        if (threeSteps) {
            u.thresholds[2] = u.thresholds[3] = 0;
        }
        u.used = on(row, u"使用フラグ"_qs);
        u.tallied = on(row, u"集計使用フラグ"_qs);
        u.scored = on(row, u"得点入力フラグ"_qs);
        u.evaluated = on(row, u"関意態入力フラグ"_qs);
        m_units[u.code] = u;
    }
    // The viewpoints of each unit's test, their parts merged: full marks added, each threshold the smallest.
    std::map<std::pair<QString, int>, int> partFullMarks;  // (unit, rank) → 満点
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元観点評価"_qs)) {
        const auto found = m_units.find(row.value(u"単元コード"_qs));
        // Rows for a unit that 単元情報 doesn't list have nothing to attach to and are skipped.
        if (found == m_units.end()) {
            continue;
        }
        Unit& u = found->second;
        const QString name = row.value(u"観点名"_qs);
        const int viewpoint = number(row, u"観点コード"_qs);
        if (name == u"関意態" || name == u"態度") {
            // The points that the letters B, C and D are worth in this unit. A blank becomes -1,
            // and compute skips the unit's attitude when the B value is negative.
            u.attitudeValues = {number(row, u"B評価"_qs), number(row, u"C評価"_qs), number(row, u"D評価"_qs)};
            continue;
        }
        // Full marks are also kept per part, because the merge below loses them and a pupil who
        // has entered just some parts must be measured against those parts alone.
        partFullMarks[{u.code, number(row, u"ランク"_qs)}] = number(row, u"満点"_qs, 0);
        std::array<int, 4> t = thresholdsOf(row);
        if (threeSteps) {
            t[2] = t[3] = 0;
        }
        const auto same = std::find_if(u.allotments.begin(), u.allotments.end(),
                                       [&](const Allotment& a) { return a.viewpoint == viewpoint; });
        if (same == u.allotments.end()) {
            u.allotments.push_back({viewpoint, number(row, u"ランク"_qs, 0), number(row, u"満点"_qs, 0), t});
        } else {
            // Two parts of one viewpoint with 50 and 30 full marks and A limits of 80 and 70
            // become one allotment of 80 full marks with an A limit of 70, placed at the lower of
            // the two ranks.
            same->rank = std::min(same->rank, number(row, u"ランク"_qs, 0));
            same->fullMarks += number(row, u"満点"_qs, 0);
            for (size_t i = 0; i < 4; ++i) {
                same->thresholds[i] = std::min(same->thresholds[i], t[i]);
            }
        }
    }
    for (auto& [code, u] : m_units) {
        // Allotments follow the order of the parts in the test, with the viewpoint code settling
        // equal ranks.
        std::sort(u.allotments.begin(), u.allotments.end(), [](const Allotment& a, const Allotment& b) {
            return a.rank != b.rank ? a.rank < b.rank : a.viewpoint < b.viewpoint;
        });
        for (const Allotment& a : u.allotments) {
            // 漢字 and 言葉 are already contained in 言語, so adding them would count the same points
            // twice. With 言語 at 50, 漢字 at 20 and 言葉 at 30, the three add 50 and not 100.
            u.totalFullMarks += a.viewpoint == kKanjiCode || a.viewpoint == kWordsCode ? 0 : a.fullMarks;
        }
    }
    struct Entered {
        int pupil, rank, viewpoint, points;
        QString unit;
    };
    // Scores are collected before any is stored, because the full marks of a 言語 score depend on
    // the pupil's 漢字 and 言葉 scores, which may come in later rows.
    std::vector<Entered> entered;
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元別得点"_qs)) {
        const int points = number(row, u"得点"_qs);
        // A blank reads as -1 and is dropped, while an entered 0 is kept as a real score.
        if (points >= 0) {
            entered.push_back({number(row, u"児童管理番号"_qs), number(row, u"ランク"_qs),
                               number(row, u"観点コード"_qs), points, row.value(u"単元コード"_qs)});
        }
    }
    // A part with no row in the unit's viewpoints counts as 0 full marks.
    const auto fullOf = [&](const QString& unit, int rank) {
        const auto full = partFullMarks.find({unit, rank});
        return full != partFullMarks.end() ? full->second : 0;
    };
    for (const Entered& e : entered) {
        int full = fullOf(e.unit, e.rank);
        // 言語 is 漢字 + 言葉 (its next two parts): where a blank is left out, only the halves the pupil has count.
        if (e.viewpoint == kLanguageCode) {
            // With 言語 at rank 3, 漢字 at rank 4 worth 20 and 言葉 at rank 5 worth 30, a pupil with a
            // 漢字 score alone gets 20 as the full marks of 言語. If neither half is entered, the full
            // marks of 言語 itself stay. The rank window keeps the halves of another 言語 part in the
            // same unit out.
            int halves = 0;
            bool any = false;
            for (const Entered& h : entered) {
                if (h.pupil == e.pupil && h.unit == e.unit &&
                    (h.viewpoint == kKanjiCode || h.viewpoint == kWordsCode) && h.rank > e.rank &&
                    h.rank <= e.rank + 2) {
                    halves += fullOf(h.unit, h.rank);
                    any = true;
                }
            }
            full = any ? halves : full;
        }
        m_parts[{e.pupil, e.unit, e.viewpoint}].emplace_back(e.points, full);
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元別出欠"_qs)) {
        if (on(row, u"欠席フラグ"_qs)) {
            m_absences.insert({number(row, u"児童管理番号"_qs), row.value(u"単元コード"_qs)});
        }
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元別関意態総評価"_qs)) {
        // Rows without a letter are left out, so finding an entry later means that an evaluation
        // was given.
        if (!row.value(u"総評価"_qs).isEmpty()) {
            m_unitAttitudes[{number(row, u"児童管理番号"_qs), row.value(u"単元コード"_qs)}] = {
                row.value(u"総評価"_qs), number(row, u"数値総評価"_qs)};
        }
    }
    // Set last, so that the constructor runs compute on complete tables alone.
    m_ok = true;
}

// Copies of the pupils who haven't transferred out, in roster number order. The results and class
// figures are built from this list, so a transferred pupil has no results at all.
std::vector<TalliesByHand::Pupil> TalliesByHand::activePupils() const {
    std::vector<Pupil> active;
    for (const Pupil& p : m_roster) {
        if (!p.transferred) {
            active.push_back(p);
        }
    }
    return active;
}

// Transferred pupils are found too. The pointer refers into m_roster, so it must not outlive this
// object; an unknown id gives null.
const TalliesByHand::Pupil* TalliesByHand::pupil(int id) const {
    for (const Pupil& p : m_roster) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

// The units in use for one subject and term, in teaching order; units with the same order keep the
// order of m_units. The pointers refer into m_units and must not outlive this object.
std::vector<const TalliesByHand::Unit*> TalliesByHand::units(int subject, int term) const {
    std::vector<const Unit*> held;
    for (const auto& [code, u] : m_units) {
        if (u.used && u.subject == subject && u.term == term) {
            held.push_back(&u);
        }
    }
    std::stable_sort(held.begin(), held.end(), [](const Unit* a, const Unit* b) { return a->order < b->order; });
    return held;
}

const TalliesByHand::Unit* TalliesByHand::unit(const QString& code) const {
    const auto found = m_units.find(code);
    return found != m_units.end() ? &found->second : nullptr;
}

std::vector<int> TalliesByHand::subjects() const {
    return {m_subjectsWithSettings.begin(), m_subjectsWithSettings.end()};
}

QString TalliesByHand::subjectName(int subject) const {
    const auto found = m_subjectNames.find(subject);
    return found != m_subjectNames.end() ? found->second : QString();
}

// The viewpoints that have term-end settings for the subject, whereas kindViewpoints lists those
// flagged for the grade whether or not settings exist.
std::vector<std::pair<int, QString>> TalliesByHand::viewpoints(int subject) const {
    const auto found = m_viewpoints.find(subject);
    return found != m_viewpoints.end() ? found->second : std::vector<std::pair<int, QString>>{};
}

std::vector<std::pair<int, QString>> TalliesByHand::kindViewpoints(int subject) const {
    const auto found = m_kindViewpoints.find(subject);
    return found != m_kindViewpoints.end() ? found->second : std::vector<std::pair<int, QString>>{};
}

QString TalliesByHand::viewpointName(int subject, int viewpoint) const {
    for (const auto& [code, name] : viewpoints(subject)) {
        if (code == viewpoint) {
            return name;
        }
    }
    return {};
}

// Gives 0 for a subject without an attitude viewpoint.
int TalliesByHand::attitudeViewpoint(int subject) const {
    const auto found = m_attitude.find(subject);
    return found != m_attitude.end() ? found->second : 0;
}

// A level outside 0 to 4, such as a negative one for a pupil without a result, gives an empty
// mark.
QString TalliesByHand::mark(int level) const {
    return level >= 0 && level < 5 ? m_marks[static_cast<size_t>(level)] : QString();
}

// Steps down from A while the limit lies above the rate, so a rate equal to a limit reaches that
// level. With limits 80 and 60, a rate of 80 gives 0, 70 gives 1 and 50 gives 2. Three levels stop
// at 2 and five at 4, which also keeps the index within the four limits.
int TalliesByHand::levelOf(double rate, const std::array<int, 4>& thresholds) const {
    const int steps = m_levels == 5 ? 4 : 2;
    int k = 0;
    while (k < steps && thresholds[static_cast<size_t>(k)] > rate) {
        ++k;
    }
    return k;
}

std::optional<std::array<int, 4>> TalliesByHand::subjectThresholds(int subject, int term) const {
    const auto found = m_subjectThresholds.find({subject, term});
    return found != m_subjectThresholds.end() ? std::optional{found->second} : std::nullopt;
}

std::optional<std::array<int, 4>> TalliesByHand::viewpointThresholds(int subject, int term, int viewpoint) const {
    const auto found = m_viewpointThresholds.find({subject, term, viewpoint});
    return found != m_viewpointThresholds.end() ? std::optional{found->second} : std::nullopt;
}

// The weighted full marks that the settings allot, independent of what pupils entered. Term 0 adds
// up the year, and the check against termCodes() drops units whose term isn't in the class's
// system.
int TalliesByHand::subjectFullMarks(int subject, int term) const {
    int sum = 0;
    for (const auto& [code, u] : m_units) {
        if (u.used && u.tallied && u.scored && u.subject == subject && (term == 0 || u.term == term)) {
            const std::vector<int> periods = termCodes();
            if (std::find(periods.begin(), periods.end(), u.term) != periods.end()) {
                sum += u.weight * u.totalFullMarks;
            }
        }
    }
    return sum;
}

// Gives -1 when no unit carries the viewpoint, which callers can tell from a true sum of 0; the
// max with 0 drops that -1 before the first addition. A unit counts when the viewpoint has limits
// for both the unit's term and the year.
int TalliesByHand::viewpointFullMarks(int subject, int term, int viewpoint) const {
    int sum = -1;
    for (const auto& [code, u] : m_units) {
        if (!(u.used && u.tallied && u.scored && u.subject == subject && (term == 0 || u.term == term))) {
            continue;
        }
        if (!viewpointThresholds(subject, u.term, viewpoint) || !viewpointThresholds(subject, 0, viewpoint)) {
            continue;
        }
        for (const Allotment& a : u.allotments) {
            if (a.viewpoint == viewpoint) {
                sum = std::max(sum, 0) + u.weight * a.fullMarks;
            }
        }
    }
    return sum;
}

// True when the pupil has nothing entered under any viewpoint allotted to the unit; one entered 0
// is enough to make it false. An unknown unit also gives true.
bool TalliesByHand::noScores(int pupil, const QString& unit) const {
    const Unit* u = this->unit(unit);
    if (!u) {
        return true;
    }
    for (const Allotment& a : u->allotments) {
        if (m_parts.count({pupil, unit, a.viewpoint})) {
            return false;
        }
    }
    return true;
}

void TalliesByHand::compute() {
    const std::vector<int> periods = termCodes();
    for (const Pupil& p : activePupils()) {
        // Units and their viewpoints.
        for (const auto& [code, u] : m_units) {
            if (!u.counts() || !u.scored || std::find(periods.begin(), periods.end(), u.term) == periods.end()) {
                continue;
            }
            const bool none = noScores(p.id, code);
            int points = 0;
            int fullMarks = 0;
            // An entry is stored for every allotted viewpoint, even a blank one; noScore tells a
            // blank from an entered 0.
            for (const Allotment& a : u.allotments) {
                Entry e;
                e.viewpoint = a.viewpoint;
                const auto parts = m_parts.find({p.id, code, a.viewpoint});
                if (parts != m_parts.end()) {
                    e.noScore = false;
                    for (const auto& [score, full] : parts->second) {
                        e.points += score;
                        e.fullMarks += m_absentAsZero ? 0 : full;
                    }
                }
                // Where absence counts as zero, the whole allotment is the base, entered or not.
                // With parts of 50 and 50 and just 40 entered for the first, the rate is 40 of
                // 100, or 40.0; where blanks are left out it is 40 of 50, or 80.0.
                if (m_absentAsZero) {
                    e.fullMarks = a.fullMarks;
                }
                e.rate = e.fullMarks > 0 && u.weight != 0 ? e.points * 100.0 / e.fullMarks : 0.0;
                e.level = levelOf(e.rate, a.thresholds);
                m_entries[{p.id, code, a.viewpoint}] = e;
                // 漢字 and 言葉 get entries of their own but stay out of the unit's sum, as 言語 already
                // includes them. The weight goes in here, so the term sums below must not apply it
                // again.
                if (a.viewpoint != kKanjiCode && a.viewpoint != kWordsCode) {
                    points += u.weight * e.points;
                    fullMarks += u.weight * e.fullMarks;
                }
            }
            HandRate r;
            r.fullMarks = fullMarks;
            // A pupil without any score in the unit still gets a result holding the full marks,
            // but no score, rate or level. Later sums rely on this to let a missed unit raise the
            // full marks without making up a score.
            if (!none) {
                r.score = points;
                r.rate = rateOf(points, fullMarks);
                r.level = levelOf(r.rate, u.thresholds);
            }
            m_unitResults[{p.id, code}] = r;
        }
        // Subjects per term and year.
        for (const int subject : subjects()) {
            HandRate year;
            bool anyTerm = false;
            for (const int term : periods) {
                const auto thresholds = subjectThresholds(subject, term);
                // A term without limits for the subject gets no result and adds nothing to the
                // year either.
                if (!thresholds) {
                    continue;
                }
                HandRate t;
                bool any = false;
                for (const Unit* u : units(subject, term)) {
                    // A unit evaluated before its test is scored makes the term's result, adding nothing.
                    any = any || u->counts();
                    const auto r = m_unitResults.find({p.id, u->code});
                    if (r == m_unitResults.end()) {
                        continue;
                    }
                    any = true;
                    t.fullMarks = std::max(t.fullMarks, 0) + r->second.fullMarks;
                    // With two units of 100, 80 points in one and the other missed, the term is 80
                    // of 200, or 40.0, where absence counts as zero. Where blanks are left out,
                    // the missed unit brings no full marks and the rate is 80.0.
                    if (r->second.score >= 0) {
                        t.score = std::max(t.score, 0) + r->second.score;
                    }
                }
                if (!any) {
                    continue;
                }
                if (t.score >= 0) {
                    t.rate = rateOf(t.score, t.fullMarks);
                    t.level = levelOf(t.rate, *thresholds);
                }
                m_termResults[{p.id, subject, term}] = t;
                anyTerm = true;
                year.fullMarks = std::max(year.fullMarks, 0) + t.fullMarks;
                if (t.score >= 0) {
                    year.score = std::max(year.score, 0) + t.score;
                }
            }
            const auto yearThresholds = subjectThresholds(subject, 0);
            if (anyTerm && yearThresholds) {
                // The year's rate comes from the summed points, not from the mean of the term
                // rates: 40 of 50 and 90 of 150 make 130 of 200, or 65.0, although the term rates
                // of 80 and 60 average 70.
                if (year.score >= 0) {
                    year.rate = rateOf(year.score, year.fullMarks);
                    year.level = levelOf(year.rate, *yearThresholds);
                }
                m_termResults[{p.id, subject, 0}] = year;
            }
        }
        // Viewpoints per term and year.
        for (const auto& [key, thresholds] : m_viewpointThresholds) {
            const auto& [subject, term, viewpoint] = key;
            // The year rows wait for the next loop, because they add up the term results stored by
            // this one.
            if (term == 0) {
                continue;
            }
            HandRate v;
            for (const Unit* u : units(subject, term)) {
                const auto e = m_entries.find({p.id, u->code, viewpoint});
                if (e == m_entries.end()) {
                    continue;
                }
                // Where blanks are left out, a viewpoint the pupil has no full marks for must not
                // take part in the term.
                if (!m_absentAsZero && e->second.fullMarks < 1) {
                    continue;
                }
                v.fullMarks = std::max(v.fullMarks, 0) + u->weight * e->second.fullMarks;
                // Asks about the whole unit, not this viewpoint: where absence counts as zero, a
                // blank viewpoint in a test the pupil otherwise took counts as 0 points. The
                // weight is applied here because entries hold unweighted points.
                if (!noScores(p.id, u->code)) {
                    v.score = std::max(v.score, 0) + u->weight * e->second.points;
                }
            }
            if (v.fullMarks < 0) {
                continue;
            }
            if (v.score >= 0) {
                v.rate = rateOf(v.score, v.fullMarks);
                v.level = levelOf(v.rate, thresholds);
            }
            m_viewpointResults[{p.id, subject, term, viewpoint}] = v;
        }
        for (const auto& [key, thresholds] : m_viewpointThresholds) {
            const auto& [subject, term, viewpoint] = key;
            if (term != 0) {
                continue;
            }
            HandRate y;
            bool any = false;
            // Trying all five codes does no harm: entries exist just for units in the class's own
            // terms, so results are found under 1 to 3 or under 4 and 5, never both.
            for (const int t : {1, 2, 3, 4, 5}) {
                const auto r = m_viewpointResults.find({p.id, subject, t, viewpoint});
                if (r == m_viewpointResults.end()) {
                    continue;
                }
                any = true;
                y.fullMarks = std::max(y.fullMarks, 0) + r->second.fullMarks;
                if (r->second.score >= 0) {
                    y.score = std::max(y.score, 0) + r->second.score;
                }
            }
            if (!any) {
                continue;
            }
            if (y.score >= 0) {
                y.rate = rateOf(y.score, y.fullMarks);
                y.level = levelOf(y.rate, thresholds);
            }
            m_viewpointResults[{p.id, subject, 0, viewpoint}] = y;
        }
        // The attitude.
        const auto markOf = [this](int rate, const std::array<int, 4>& t) {
            if (rate >= t[0]) {
                return 0;
            }
            if (rate >= t[1]) {
                return 1;
            }
            if (m_levels != 5 || rate >= t[2]) {
                return 2;
            }
            return rate >= t[3] ? 3 : 4;
        };
        for (const int subject : subjects()) {
            const int attitudeCode = attitudeViewpoint(subject);
            Attitude year;
            bool anyTerm = false;
            for (const int term : periods) {
                const auto setting = viewpointThresholds(subject, term, attitudeCode);
                // The attitude needs both its own limits and a subject result for the term, so
                // this part has to run after the subject results are stored.
                if (!setting || !m_termResults.count({p.id, subject, term})) {
                    continue;
                }
                Attitude a;
                for (const Unit* u : units(subject, term)) {
                    if (!u->counts()) {
                        continue;
                    }
                    const auto given = m_unitAttitudes.find({p.id, u->code});
                    if (given == m_unitAttitudes.end() || u->attitudeValues[0] < 0) {
                        continue;
                    }
                    const QString& m = given->second.first;
                    const auto& values = u->attitudeValues;
                    // The letter is turned into points on a scale of 100. With three levels C is
                    // half of B in whole numbers, so a B worth 75 makes C worth 37; with five
                    // levels C has its own value and E is half of D.
                    const int value = m == u"A"   ? 100
                                      : m == u"B" ? values[0]
                                      : m == u"C" ? (m_levels == 5 ? values[1] : values[0] / 2)
                                      : m == u"D" ? values[2]
                                      : m == u"E" ? values[2] / 2
                                                  : -1;
                    a.sum += value;
                    a.numericSum += given->second.second;
                    ++a.count;
                }
                if (a.count > 0) {
                    // The mean of the units' points, cut to a whole number: A and a B worth 75
                    // give 17500 / 200 = 87. Unit weights play no part, so each evaluated unit
                    // counts the same.
                    a.rate = a.sum * 100 / (a.count * 100);
                    a.level = markOf(a.rate, *setting);
                }
                // Stored even when no unit was evaluated, so a count of 0 tells an attitude
                // without evaluations from a term that has none to show.
                m_attitudes[{p.id, subject, term}] = a;
                anyTerm = true;
                year.sum += a.sum;
                year.count += a.count;
                year.numericSum += a.numericSum;
            }
            const auto setting = viewpointThresholds(subject, 0, attitudeCode);
            if (anyTerm && setting && m_termResults.count({p.id, subject, 0})) {
                if (year.count > 0) {
                    // Taken from the sums over all the year's units, so a term with more evaluated
                    // units weighs more than one with fewer.
                    year.rate = year.sum * 100 / (year.count * 100);
                    year.level = markOf(year.rate, *setting);
                }
                m_attitudes[{p.id, subject, 0}] = year;
            }
        }
    }
}

std::optional<TalliesByHand::Entry> TalliesByHand::entry(int pupil, const QString& unit, int viewpoint) const {
    const auto found = m_entries.find({pupil, unit, viewpoint});
    return found != m_entries.end() ? std::optional{found->second} : std::nullopt;
}

std::optional<HandRate> TalliesByHand::unitResult(int pupil, const QString& unit) const {
    const auto found = m_unitResults.find({pupil, unit});
    return found != m_unitResults.end() ? std::optional{found->second} : std::nullopt;
}

// Term 0 is refused although the map holds the year under it; yearResult is the way to that one.
// viewpointResult and attitude do accept 0 for the year.
std::optional<HandRate> TalliesByHand::termResult(int pupil, int subject, int term) const {
    const auto found = m_termResults.find({pupil, subject, term});
    return found != m_termResults.end() && term != 0 ? std::optional{found->second} : std::nullopt;
}

std::optional<HandRate> TalliesByHand::yearResult(int pupil, int subject) const {
    const auto found = m_termResults.find({pupil, subject, 0});
    return found != m_termResults.end() ? std::optional{found->second} : std::nullopt;
}

std::optional<HandRate> TalliesByHand::viewpointResult(int pupil, int subject, int term, int viewpoint) const {
    const auto found = m_viewpointResults.find({pupil, subject, term, viewpoint});
    return found != m_viewpointResults.end() ? std::optional{found->second} : std::nullopt;
}

std::optional<TalliesByHand::Attitude> TalliesByHand::attitude(int pupil, int subject, int term) const {
    const auto found = m_attitudes.find({pupil, subject, term});
    return found != m_attitudes.end() ? std::optional{found->second} : std::nullopt;
}

// Without an evaluation the letter is empty and the number -1.
std::pair<QString, int> TalliesByHand::unitAttitude(int pupil, const QString& unit) const {
    const auto found = m_unitAttitudes.find({pupil, unit});
    return found != m_unitAttitudes.end() ? found->second : std::pair<QString, int>{QString(), -1};
}

// Averages the pupils who have a score. Where absence counts as zero, those in absentPupils
// without a score also count, with 0 points; other pupils without a score are left out. With
// nobody to count there is no mean, which also avoids dividing by zero.
std::optional<HandMean> TalliesByHand::classMean(const std::vector<std::pair<int, std::optional<HandRate>>>& values,
                                                 const std::set<int>& absentPupils) const {
    HandMean m;
    long long points = 0;
    // The pupils' rates summed exactly, as a fraction of 1.
    long long rateNumerator = 0;
    long long rateDenominator = 1;
    int fullMarks = 0;
    for (const auto& [pupil, value] : values) {
        if (value && value->score >= 0) {
            ++m.counted;
            points += value->score;
            if (value->fullMarks > 0) {
                // Adds score / full marks to the running fraction and reduces it so the numbers
                // stay small. 45 of 60 gives 3/4; adding 40 of 50 gives 310/200, reduced to 31/20.
                // Floating-point sums could end just below a whole number and be truncated one too
                // low.
                rateNumerator = rateNumerator * value->fullMarks + value->score * rateDenominator;
                rateDenominator *= value->fullMarks;
                const long long g = std::gcd(rateNumerator, rateDenominator);
                rateNumerator /= g;
                rateDenominator /= g;
            }
            // The last scored pupil's full marks serve the whole class. This holds where they are
            // used, because with absence counted as zero the full marks come from the allotments
            // and are the same for all pupils.
            fullMarks = value->fullMarks;
        } else if (m_absentAsZero && absentPupils.count(pupil)) {
            ++m.counted;
        }
    }
    if (m.counted == 0) {
        return std::nullopt;
    }
    m.mean = static_cast<double>(points) / m.counted;
    // The class's rate, exact and truncated once: the mean points over the full marks, or the mean of the rates.
    m.percentage = static_cast<double>(m_absentAsZero ? (fullMarks > 0 ? points * 100 / (m.counted * fullMarks) : 0)
                                                      : rateNumerator * 100 / (rateDenominator * m.counted));
    return m;
}

namespace {

// The pupil missed a scored unit of the subject that counts, in the term (0 any term), with the viewpoint (0 any).
bool missed(const TalliesByHand& hand, int pupil, int subject, int term, int viewpoint) {
    for (const int t : hand.termCodes()) {
        if (term != 0 && t != term) {
            continue;
        }
        for (const TalliesByHand::Unit* u : hand.units(subject, t)) {
            if (!u->counts() || !u->scored || !hand.absent(pupil, u->code)) {
                continue;
            }
            for (const TalliesByHand::Allotment& a : u->allotments) {
                // Missing a unit counts just when one of its viewpoints has limits for both the
                // term and the year; a unit whose viewpoints lack these settings doesn't make the
                // pupil absent.
                if ((viewpoint == 0 || a.viewpoint == viewpoint) && hand.viewpointThresholds(subject, t, a.viewpoint) &&
                    hand.viewpointThresholds(subject, 0, a.viewpoint)) {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

// Pupils without a result are passed on as well, since classMean may have to count them as absent.
// Nothing is returned when no active pupil has a result, or when classMean finds nobody to count.
std::optional<HandMean> TalliesByHand::classTerm(int subject, int term) const {
    std::vector<std::pair<int, std::optional<HandRate>>> values;
    std::set<int> absentPupils;
    bool any = false;
    for (const Pupil& p : activePupils()) {
        const auto r = termResult(p.id, subject, term);
        any = any || r.has_value();
        values.emplace_back(p.id, r);
        if (missed(*this, p.id, subject, term, 0)) {
            absentPupils.insert(p.id);
        }
    }
    return any ? classMean(values, absentPupils) : std::nullopt;
}

std::optional<HandMean> TalliesByHand::classYear(int subject) const {
    std::vector<std::pair<int, std::optional<HandRate>>> values;
    std::set<int> absentPupils;
    bool any = false;
    for (const Pupil& p : activePupils()) {
        const auto r = yearResult(p.id, subject);
        any = any || r.has_value();
        values.emplace_back(p.id, r);
        // Term 0 looks through all the class's terms, so one missed unit in the year is enough. It
        // matters just for a pupil without a year score, as classMean checks the score first.
        if (missed(*this, p.id, subject, 0, 0)) {
            absentPupils.insert(p.id);
        }
    }
    return any ? classMean(values, absentPupils) : std::nullopt;
}

// Also serves the year when term is 0, as both the lookup and missed read 0 that way.
std::optional<HandMean> TalliesByHand::classViewpoint(int subject, int term, int viewpoint) const {
    std::vector<std::pair<int, std::optional<HandRate>>> values;
    std::set<int> absentPupils;
    bool any = false;
    for (const Pupil& p : activePupils()) {
        const auto r = viewpointResult(p.id, subject, term, viewpoint);
        any = any || r.has_value();
        values.emplace_back(p.id, r);
        if (missed(*this, p.id, subject, term, viewpoint)) {
            absentPupils.insert(p.id);
        }
    }
    return any ? classMean(values, absentPupils) : std::nullopt;
}

std::optional<HandMean> TalliesByHand::classUnit(const QString& unit) const {
    std::vector<std::pair<int, std::optional<HandRate>>> values;
    std::set<int> absentPupils;
    bool any = false;
    for (const Pupil& p : activePupils()) {
        const auto r = unitResult(p.id, unit);
        any = any || r.has_value();
        values.emplace_back(p.id, r);
        // For a single unit the absence record decides directly, without the check of term-end
        // limits that missed makes.
        if (absent(p.id, unit)) {
            absentPupils.insert(p.id);
        }
    }
    return any ? classMean(values, absentPupils) : std::nullopt;
}

// The mean points of one viewpoint, scaled by the unit's weight as a percentage and not divided by
// the full marks. With 40 and 35 points and one absent pupil counted as zero, weight 100 gives
// 25.0 and weight 200 gives 50.0.
std::optional<double> TalliesByHand::classUnitViewpoint(const QString& unit, int viewpoint) const {
    const Unit* u = this->unit(unit);
    if (!u) {
        return std::nullopt;
    }
    int counted = 0;
    int points = 0;
    bool any = false;
    for (const Pupil& p : activePupils()) {
        const auto e = entry(p.id, unit, viewpoint);
        if (!e) {
            continue;
        }
        any = true;
        // A pupil who took the test but left this viewpoint blank counts with 0 points where
        // absence counts as zero, and is left out otherwise.
        if (!noScores(p.id, unit) && (m_absentAsZero || !e->noScore)) {
            ++counted;
            points += e->points;
        } else if (m_absentAsZero && absent(p.id, unit)) {
            ++counted;
        }
    }
    if (!any || counted == 0) {
        return std::nullopt;
    }
    return static_cast<double>(u->weight) * points / (counted * 100.0);
}

// Counts the active pupils at each level, index 0 being the highest; term 0 takes the year. Pupils
// without a level are not counted, so the sum can be less than the class size, and with three
// levels the last two places stay 0.
std::array<int, 5> TalliesByHand::levelCounts(int subject, int term) const {
    std::array<int, 5> counts{};
    for (const Pupil& p : activePupils()) {
        const auto r = term == 0 ? yearResult(p.id, subject) : termResult(p.id, subject, term);
        if (r && r->level >= 0) {
            ++counts[static_cast<size_t>(r->level)];
        }
    }
    return counts;
}

}  // namespace tests::awkward
