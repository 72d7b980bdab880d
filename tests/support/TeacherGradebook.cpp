#include "tests/support/TeacherGradebook.h"

#include "classdata/DocumentAccess.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace tests {

namespace {

constexpr int kYear = 0;
constexpr int kMostWeight = 999;

int number(const ClassTableRow& row, const QString& field, int none = -1) {
    return RowNumber(row, field, none);
}

bool on(const ClassTableRow& row, const QString& field) {
    return RowFlag(row, field);
}

std::array<int, 4> thresholdsOf(const ClassTableRow& row) {
    return {number(row, u"A評価"_qs, 0), number(row, u"B評価"_qs, 0), number(row, u"C評価"_qs, 0),
            number(row, u"D評価"_qs, 0)};
}

bool isLanguageHalf(int viewpoint) {
    return viewpoint == kKanjiCode || viewpoint == kWordsCode;
}

// The unit's expected score (rule 16), unweighted: its viewpoints' 期待得点, 言語 counted and never its halves beside
// it; none when not one of them has a 期待得点.
std::optional<int> unitExpected(const TeacherGradebook::Unit& u) {
    int expected = 0;
    bool any = false;
    for (const TeacherGradebook::Allotment& a : u.allotments) {
        if (!isLanguageHalf(a.viewpoint)) {
            expected += a.expected;
            any = any || a.expectedSet;
        }
    }
    return any ? std::optional{expected} : std::nullopt;
}

// Points of a mark on the class's scale: five levels A 5 to E 1, three levels A 3 to C 1; anything else 0.
int markPoints(const QString& mark, int levels) {
    static const QString kMarks = u"ABCDE"_qs;
    const qsizetype index = mark.size() == 1 ? kMarks.indexOf(mark) : -1;
    if (index < 0 || index >= levels) {
        return 0;
    }
    return levels - static_cast<int>(index);
}

// Adds to a total that is -1 while nothing was added.
void addTo(int& total, int value) {
    total = std::max(total, 0) + value;
}

}  // namespace

int RowNumber(const ClassTableRow& row, const QString& field, int none) {
    bool ok = false;
    const int value = row.value(field).trimmed().toInt(&ok);
    return ok ? value : none;
}

bool RowFlag(const ClassTableRow& row, const QString& field) {
    return row.value(field) == u"1";
}

QString WeightedText(std::int64_t hundredths) {
    // Two decimals, then the zeros and the point a whole figure does not need.
    QString text = QString::number(static_cast<double>(hundredths) / 100.0, 'f', 2);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.'))) {
        text.chop(1);
    }
    return text;
}

std::vector<ClassTableRow> ReadClassTable(const QString& archive, const QString& table) {
    return ReadDocumentTable(archive, u"class.xml"_qs, table);
}

std::vector<ClassTableRow> ReadDocumentTable(const QString& archive, const QString& document, const QString& table) {
    std::vector<ClassTableRow> rows;
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, archive, document) || !c.Select(table, {}, true)) {
        return rows;
    }
    for (; c.HasRow(); c.MoveNext()) {
        ClassTableRow row;
        for (int i = 0;; ++i) {
            const QString name = c.GetFieldNameAt(i);
            if (name.isEmpty()) {
                break;
            }
            if (!row.contains(name)) {
                row.insert(name, c.GetStringAt(i));
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<int> ReadScore(const QString& text, int fullMarks) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 0 || value > fullMarks) {
        return std::nullopt;
    }
    return value;
}

int ReadWeight(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= 0 && value <= kMostWeight ? value : 0;
}

std::optional<QString> ReadMark(const QString& text, int levels) {
    if (markPoints(text, levels == 5 ? 5 : 3) == 0) {
        return std::nullopt;
    }
    return text;
}

int ReadAnswer(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && (value == 1 || value == 2 || value == 3) ? value : -1;
}

Fraction ReadDecimal(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype dot = t.indexOf(u'.');
    bool ok = false;
    const QString digits = dot < 0 ? t : t.left(dot) + t.mid(dot + 1);
    const qint64 value = digits.toLongLong(&ok);
    if (!ok) {
        return {};
    }
    std::int64_t den = 1;
    for (qsizetype i = dot < 0 ? t.size() : dot + 1; i < t.size(); ++i) {
        den *= 10;
    }
    return {value, den};
}

bool TeacherGradebook::Unit::hasLanguageHalves() const {
    return std::any_of(allotments.begin(), allotments.end(),
                       [](const Allotment& a) { return isLanguageHalf(a.viewpoint); });
}

TeacherGradebook::TeacherGradebook(const QString& archive) : TeacherGradebook(archive, 0) {}

TeacherGradebook::TeacherGradebook(const QString& archive, int termDivision) {
    read(archive, termDivision);
    if (m_ok) {
        readEntries(archive);
        compute();
    }
}

std::vector<int> TeacherGradebook::termCodes() const {
    return m_terms == 3 ? std::vector<int>{1, 2, 3} : std::vector<int>{4, 5};
}

bool TeacherGradebook::inTerms(int term) const {
    const std::vector<int> codes = termCodes();
    return std::find(codes.begin(), codes.end(), term) != codes.end();
}

QString TeacherGradebook::termName(int code) const {
    const auto found = m_termNames.find(code);
    return found != m_termNames.end() ? found->second : QString();
}

void TeacherGradebook::read(const QString& archive, int termDivision) {
    const std::vector<ClassTableRow> setting = ReadClassTable(archive, u"クラス設定"_qs);
    if (setting.size() != 1) {
        return;
    }
    m_grade = number(setting[0], u"学年"_qs, 0);
    m_className = setting[0].value(u"組"_qs);
    m_teacher = setting[0].value(u"担任名"_qs);
    m_terms = termDivision != 0 ? termDivision : number(setting[0], u"期区分"_qs, 3);
    m_levels = number(setting[0], u"評価段階"_qs, 3);
    for (const ClassTableRow& row : ReadClassTable(archive, u"アプリケーション状態"_qs)) {
        m_absentAsZero = on(row, u"欠席の扱い"_qs);
        m_merged = on(row, u"言語と漢字言葉"_qs);
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"期種類"_qs)) {
        m_termNames[number(row, u"期コード"_qs)] = row.value(u"期名"_qs);
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"学級集計得点表示"_qs)) {
        const QString letters = u"ABCDE"_qs;
        for (int i = 0; i < 5; ++i) {
            m_marks[static_cast<size_t>(i)] = row.value(letters.mid(i, 1));
        }
        break;
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"名簿"_qs)) {
        if (row.value(u"得点入力順"_qs).isEmpty()) {
            continue;
        }
        m_roster.push_back({number(row, u"児童管理番号"_qs), number(row, u"出席番号"_qs), number(row, u"得点入力順"_qs),
                            row.value(u"氏名"_qs), on(row, u"転出フラグ"_qs)});
        m_pupilByNumber[number(row, u"出席番号"_qs)] = number(row, u"児童管理番号"_qs);
    }
    std::sort(m_roster.begin(), m_roster.end(), [](const Pupil& a, const Pupil& b) { return a.number < b.number; });

    for (const ClassTableRow& row : ReadClassTable(archive, u"教科種類"_qs)) {
        m_subjectNames[number(row, u"教科コード"_qs)] = row.value(u"教科名"_qs);
    }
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
    const QString gradeField = u"使用区分%1年"_qs.arg(m_grade);
    std::map<int, QString> gradeViewpoints;
    for (const ClassTableRow& row : ReadClassTable(archive, u"観点種類"_qs)) {
        const int subject = number(row, u"教科コード"_qs);
        const QString name = row.value(u"観点名"_qs);
        m_viewpointKinds.emplace_back(number(row, u"観点コード"_qs), name, subject);
        if (name == u"関意態" || name == u"態度") {
            m_attitude[subject] = number(row, u"観点コード"_qs);
        } else if (on(row, gradeField)) {
            m_kindViewpoints[subject].emplace_back(number(row, u"観点コード"_qs), name);
            gradeViewpoints[number(row, u"観点コード"_qs)] = name;
        }
    }
    for (auto& [subject, list] : m_kindViewpoints) {
        std::sort(list.begin(), list.end());
    }
    const bool threeSteps = m_levels != 5;
    for (const ClassTableRow& row : ReadClassTable(archive, u"期末教科評価"_qs)) {
        if (number(row, u"学年"_qs, m_grade) != m_grade) {
            continue;
        }
        std::array<int, 4> t = thresholdsOf(row);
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

    const QString periodField = m_terms == 3 ? u"実施時期三学期制"_qs : u"実施時期前後期制"_qs;
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元情報"_qs)) {
        Unit u;
        u.code = row.value(u"単元コード"_qs);
        u.name = row.value(u"単元名"_qs);
        u.count = row.value(u"回数"_qs);
        u.subject = number(row, u"教科コード"_qs);
        u.term = number(row, periodField);
        u.order = number(row, u"実施順"_qs);
        u.weight = ReadWeight(row.value(u"重み"_qs));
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
    std::set<std::tuple<QString, int, int>> parts;         // (unit, viewpoint, rank) read
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元観点評価"_qs)) {
        const auto found = m_units.find(row.value(u"単元コード"_qs));
        // A part stored again is the one part it was (rule 2).
        if (found == m_units.end() ||
            !parts.emplace(found->first, number(row, u"観点コード"_qs), number(row, u"ランク"_qs)).second) {
            continue;
        }
        Unit& u = found->second;
        const QString name = row.value(u"観点名"_qs);
        const int viewpoint = number(row, u"観点コード"_qs);
        if (name == u"関意態" || name == u"態度") {
            u.attitudeValues = {number(row, u"B評価"_qs), number(row, u"C評価"_qs), number(row, u"D評価"_qs)};
            continue;
        }
        partFullMarks[{u.code, number(row, u"ランク"_qs)}] = number(row, u"満点"_qs, 0);
        std::array<int, 4> t = thresholdsOf(row);
        if (threeSteps) {
            t[2] = t[3] = 0;
        }
        m_partRows[{u.code, number(row, u"ランク"_qs)}] = {viewpoint, number(row, u"満点"_qs, 0), t};
        const auto same = std::find_if(u.allotments.begin(), u.allotments.end(),
                                       [&](const Allotment& a) { return a.viewpoint == viewpoint; });
        // An empty cell, or -1, is a blank.
        const int expected = number(row, u"期待得点"_qs, -1);
        if (same == u.allotments.end()) {
            u.allotments.push_back({viewpoint, number(row, u"ランク"_qs, 0), number(row, u"満点"_qs, 0),
                                    std::max(0, expected), t, expected >= 0,
                                    expected >= 0 ? number(row, u"満点"_qs, 0) : 0});
        } else {
            same->rank = std::min(same->rank, number(row, u"ランク"_qs, 0));
            same->fullMarks += number(row, u"満点"_qs, 0);
            same->expected += std::max(0, expected);
            same->expectedSet = same->expectedSet || expected >= 0;
            same->expectedFullMarks += expected >= 0 ? number(row, u"満点"_qs, 0) : 0;
            for (size_t i = 0; i < 4; ++i) {
                same->thresholds[i] = std::min(same->thresholds[i], t[i]);
            }
        }
    }
    for (auto& [code, u] : m_units) {
        std::sort(u.allotments.begin(), u.allotments.end(), [](const Allotment& a, const Allotment& b) {
            return a.rank != b.rank ? a.rank < b.rank : a.viewpoint < b.viewpoint;
        });
        for (const Allotment& a : u.allotments) {
            u.totalFullMarks += a.viewpoint == kKanjiCode || a.viewpoint == kWordsCode ? 0 : a.fullMarks;
        }
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元別得点"_qs)) {
        const QString unit = row.value(u"単元コード"_qs);
        const auto found = partFullMarks.find({unit, number(row, u"ランク"_qs)});
        const int full = found != partFullMarks.end() ? found->second : 0;
        const std::optional<int> points = ReadScore(row.value(u"得点"_qs), full);
        if (!points) {
            continue;
        }
        m_parts[{number(row, u"児童管理番号"_qs), unit, number(row, u"観点コード"_qs)}].emplace_back(*points, full);
        m_partScores[{number(row, u"児童管理番号"_qs), unit}].emplace_back(number(row, u"観点コード"_qs),
                                                                           number(row, u"ランク"_qs), *points);
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元別出欠"_qs)) {
        if (on(row, u"欠席フラグ"_qs)) {
            m_absences.insert({number(row, u"児童管理番号"_qs), row.value(u"単元コード"_qs)});
        }
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元別関意態総評価"_qs)) {
        if (const std::optional<QString> mark = ReadMark(row.value(u"総評価"_qs), m_levels)) {
            m_unitAttitudes[{number(row, u"児童管理番号"_qs), row.value(u"単元コード"_qs)}] = {
                *mark, number(row, u"数値総評価"_qs)};
        }
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"標準期末所見文"_qs)) {
        m_standardSentences.try_emplace({number(row, u"教科コード"_qs), number(row, u"観点コード"_qs),
                                         number(row, u"期コード"_qs), row.value(u"評価区分"_qs)},
                                        row.value(u"所見"_qs));
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"標準単元所見文"_qs)) {
        m_unitSentences.try_emplace({row.value(u"単元コード"_qs), number(row, u"観点コード"_qs),
                                     number(row, u"ランク"_qs), row.value(u"評価区分"_qs)},
                                    row.value(u"所見"_qs));
    }
    std::map<int, bool> chosen;
    for (const ClassTableRow& row : ReadClassTable(archive, u"指導要録評価段階"_qs)) {
        const int levels = number(row, u"評価段階"_qs);
        m_gradeMinimums.try_emplace(levels, std::vector<Fraction>{ReadDecimal(row.value(u"評定2最小値"_qs)),
                                                                  ReadDecimal(row.value(u"評定3最小値"_qs)),
                                                                  ReadDecimal(row.value(u"評定4最小値"_qs)),
                                                                  ReadDecimal(row.value(u"評定5最小値"_qs))});
        chosen.try_emplace(levels, on(row, u"選択フラグ"_qs));
    }
    const auto selected = std::find_if(chosen.begin(), chosen.end(), [](const auto& level) { return level.second; });
    m_gradeLevels = selected != chosen.end() ? selected->first : m_levels;
    for (const ClassTableRow& row : ReadClassTable(archive, u"指導要録評定"_qs)) {
        m_handGrades[{number(row, u"児童管理番号"_qs), number(row, u"教科コード"_qs), number(row, u"期コード"_qs)}] =
            number(row, u"評定"_qs);
    }
    m_ok = true;
}

std::vector<TeacherGradebook::Pupil> TeacherGradebook::activePupils() const {
    std::vector<Pupil> active;
    for (const Pupil& p : m_roster) {
        if (!p.transferred) {
            active.push_back(p);
        }
    }
    return active;
}

const TeacherGradebook::Pupil* TeacherGradebook::pupil(int id) const {
    for (const Pupil& p : m_roster) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

std::vector<const TeacherGradebook::Unit*> TeacherGradebook::units(int subject, int term) const {
    std::vector<const Unit*> held;
    for (const auto& [code, u] : m_units) {
        if (u.used && u.subject == subject && u.term == term) {
            held.push_back(&u);
        }
    }
    std::stable_sort(held.begin(), held.end(), [](const Unit* a, const Unit* b) { return a->order < b->order; });
    return held;
}

const TeacherGradebook::Unit* TeacherGradebook::unit(const QString& code) const {
    const auto found = m_units.find(code);
    return found != m_units.end() ? &found->second : nullptr;
}

std::vector<int> TeacherGradebook::subjects() const {
    return {m_subjectsWithSettings.begin(), m_subjectsWithSettings.end()};
}

QString TeacherGradebook::subjectName(int subject) const {
    const auto found = m_subjectNames.find(subject);
    return found != m_subjectNames.end() ? found->second : QString();
}

std::vector<std::pair<int, QString>> TeacherGradebook::viewpoints(int subject) const {
    const auto found = m_viewpoints.find(subject);
    return found != m_viewpoints.end() ? found->second : std::vector<std::pair<int, QString>>{};
}

std::vector<std::pair<int, QString>> TeacherGradebook::kindViewpoints(int subject) const {
    const auto found = m_kindViewpoints.find(subject);
    return found != m_kindViewpoints.end() ? found->second : std::vector<std::pair<int, QString>>{};
}

QString TeacherGradebook::viewpointName(int subject, int viewpoint) const {
    for (const auto& [code, name] : viewpoints(subject)) {
        if (code == viewpoint) {
            return name;
        }
    }
    return {};
}

int TeacherGradebook::attitudeViewpoint(int subject) const {
    const auto found = m_attitude.find(subject);
    return found != m_attitude.end() ? found->second : 0;
}

QString TeacherGradebook::mark(int level) const {
    return level >= 0 && level < 5 ? m_marks[static_cast<size_t>(level)] : QString();
}

int TeacherGradebook::levelOf(Fraction rate, const std::array<int, 4>& thresholds) const {
    const int steps = m_levels == 5 ? 4 : 2;
    int k = 0;
    while (k < steps && Fraction(thresholds[static_cast<size_t>(k)], 100) > rate) {
        ++k;
    }
    return k;
}

std::optional<std::array<int, 4>> TeacherGradebook::subjectThresholds(int subject, int term) const {
    const auto found = m_subjectThresholds.find({subject, term});
    return found != m_subjectThresholds.end() ? std::optional{found->second} : std::nullopt;
}

std::optional<std::array<int, 4>> TeacherGradebook::viewpointThresholds(int subject, int term, int viewpoint) const {
    const auto found = m_viewpointThresholds.find({subject, term, viewpoint});
    return found != m_viewpointThresholds.end() ? std::optional{found->second} : std::nullopt;
}

int TeacherGradebook::subjectFullMarks(int subject, int term) const {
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

int TeacherGradebook::viewpointFullMarks(int subject, int term, int viewpoint) const {
    int sum = -1;
    for (const auto& [code, u] : m_units) {
        // A unit weighted 0 adds 0 full marks: a term of such units only has full marks of 0.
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

int TeacherGradebook::PupilId(int attendanceNo) const {
    const auto found = m_pupilByNumber.find(attendanceNo);
    return found == m_pupilByNumber.end() ? -1 : found->second;
}

std::vector<std::pair<int, QString>> TeacherGradebook::Viewpoints(int subject) const {
    std::vector<std::pair<int, QString>> out;
    for (const auto& [code, name, kindSubject] : m_viewpointKinds) {
        if (kindSubject == subject) {
            out.emplace_back(code, name);
        }
    }
    return out;
}

bool TeacherGradebook::noScores(int pupil, const QString& unit) const {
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

void TeacherGradebook::compute() {
    for (const Pupil& p : activePupils()) {
        for (const auto& [code, u] : m_units) {
            if (!u.counts() || !u.scored || !inTerms(u.term)) {
                continue;
            }
            const bool halvesEntered = u.hasLanguageHalves() && (m_parts.count({p.id, code, kKanjiCode}) ||
                                                                 m_parts.count({p.id, code, kWordsCode}));
            int points = 0;
            int fullMarks = 0;
            // Where absences count as 0, every part of a unit the pupil sat (a score in any part) or was marked
            // absent from counts with its full marks, entered or not (a part without a row is not entered as much as
            // one of -1), its blanks 0 points. A unit neither sat nor missed (the pupil not yet in the class, the
            // test not entered) stays blanks: neither points nor full marks.
            const bool sat = !noScores(p.id, code) || absent(p.id, code);
            for (const Allotment& a : u.allotments) {
                Entry e;
                e.viewpoint = a.viewpoint;
                // 言語 is its halves: the points and full marks of those entered, a blank half left out.
                const std::vector<int> sources = a.viewpoint == kLanguageCode && halvesEntered
                                                     ? std::vector<int>{kKanjiCode, kWordsCode}
                                                     : std::vector<int>{a.viewpoint};
                for (const int source : sources) {
                    const auto parts = m_parts.find({p.id, code, source});
                    if (parts == m_parts.end()) {
                        continue;
                    }
                    e.noScore = false;
                    for (const auto& [score, full] : parts->second) {
                        e.points += score;
                        e.fullMarks += full;
                    }
                    e.enteredFullMarks = e.fullMarks;
                }
                if (m_absentAsZero && sat) {
                    e.fullMarks = a.fullMarks;
                }
                e.counted = (m_absentAsZero && sat) || e.fullMarks >= 1;
                e.zero = m_absentAsZero && e.noScore && sat;
                e.rate = e.fullMarks > 0 ? Fraction(e.points, e.fullMarks) : Fraction();
                e.level = levelOf(e.rate, a.thresholds);
                m_entries[{p.id, code, a.viewpoint}] = e;
                if (!isLanguageHalf(a.viewpoint)) {
                    points += e.points;
                    fullMarks += e.fullMarks;
                }
            }
            // The unit's own rate whatever its weight; the weight scales its points and full marks.
            HandRate r;
            r.fullMarks = u.weight * fullMarks;
            if (!noScores(p.id, code)) {
                r.score = u.weight * points;
                r.rate = fullMarks > 0 ? Fraction(points, fullMarks) : Fraction();
                r.level = levelOf(r.rate, u.thresholds);
            }
            m_unitResults[{p.id, code}] = r;
            m_ownUnitFigures[{p.id, code}] = {points, fullMarks};
        }
        computeTotals(p);
        computeAttitude(p);
    }
}

void TeacherGradebook::computeTotals(const Pupil& p) {
    // A total of blanks only has no rate and no mark, whatever 欠席の扱い says.
    const auto rated = [this](HandRate& r, const std::optional<std::array<int, 4>>& thresholds) {
        if (r.score >= 0) {
            r.rate = r.fullMarks > 0 ? Fraction(r.score, r.fullMarks) : Fraction();
            r.level = thresholds ? levelOf(r.rate, *thresholds) : -1;
        }
    };
    for (const int subject : subjects()) {
        HandRate year;
        bool anyTerm = false;
        for (const int term : termCodes()) {
            const auto thresholds = subjectThresholds(subject, term);
            if (!thresholds) {
                continue;
            }
            HandRate t;
            bool any = false;
            for (const Unit* u : units(subject, term)) {
                // A unit evaluated before its test is scored makes the term's result, adding nothing; so does a unit
                // weighted 0, whose attitude counts as any other's.
                any = any || (u->counts() && (u->evaluated || u->scored));
                // A weight of 0 leaves the unit out of every total.
                if (u->weight == 0) {
                    continue;
                }
                const auto r = m_unitResults.find({p.id, u->code});
                if (r == m_unitResults.end()) {
                    continue;
                }
                any = true;
                addTo(t.fullMarks, r->second.fullMarks);
                if (r->second.score >= 0) {
                    addTo(t.score, r->second.score);
                } else if (m_absentAsZero && absent(p.id, u->code)) {
                    addTo(t.score, 0);
                }
            }
            if (!any) {
                continue;
            }
            rated(t, thresholds);
            m_termResults[{p.id, subject, term}] = t;
            anyTerm = true;
            addTo(year.fullMarks, std::max(t.fullMarks, 0));
            if (t.score >= 0) {
                addTo(year.score, t.score);
            }
        }
        const auto yearThresholds = subjectThresholds(subject, kYear);
        if (anyTerm && yearThresholds) {
            rated(year, yearThresholds);
            m_termResults[{p.id, subject, kYear}] = year;
        }
    }
    // Every viewpoint of the units, in its term and the year.
    for (const auto& [code, u] : m_units) {
        if (!u.counts() || !u.scored || !inTerms(u.term) || u.weight == 0) {
            continue;
        }
        for (const Allotment& a : u.allotments) {
            const auto e = m_entries.find({p.id, code, a.viewpoint});
            if (e == m_entries.end() || !e->second.counted) {
                continue;
            }
            for (const int period : {u.term, kYear}) {
                auto& [total, count] = m_viewpointTotals[{p.id, u.subject, period, a.viewpoint}];
                addTo(total.fullMarks, u.weight * e->second.fullMarks);
                ++count;
                if (!e->second.noScore || e->second.zero) {
                    addTo(total.score, u.weight * e->second.points);
                }
            }
        }
    }
    for (auto& [key, total] : m_viewpointTotals) {
        const auto& [pupil, subject, period, viewpoint] = key;
        if (pupil == p.id) {
            rated(total.first, viewpointThresholds(subject, period, viewpoint));
        }
    }
}

void TeacherGradebook::computeAttitude(const Pupil& p) {
    const auto markOf = [this](int rate, const std::array<int, 4>& t) { return levelOf(Fraction(rate, 100), t); };
    for (const int subject : subjects()) {
        const int attitudeCode = attitudeViewpoint(subject);
        Attitude year;
        bool anyTerm = false;
        for (const int term : termCodes()) {
            const auto setting = viewpointThresholds(subject, term, attitudeCode);
            if (!setting || !m_termResults.count({p.id, subject, term})) {
                continue;
            }
            Attitude a;
            for (const Unit* u : units(subject, term)) {
                if (!u->counts() || !u->evaluated) {
                    continue;
                }
                const auto given = m_unitAttitudes.find({p.id, u->code});
                if (given == m_unitAttitudes.end() || u->attitudeValues[0] < 0) {
                    continue;
                }
                const QString& m = given->second.first;
                const auto& values = u->attitudeValues;
                const int value = m == u"A"   ? 100
                                  : m == u"B" ? values[0]
                                  : m == u"C" ? (m_levels == 5 ? values[1] : values[0] / 2)
                                  : m == u"D" ? values[2]
                                              : values[2] / 2;
                a.sum += value;
                a.numericSum += given->second.second;
                ++a.count;
            }
            if (a.count > 0) {
                a.rate = static_cast<int>(Fraction(a.sum, a.count).Whole());
                a.level = markOf(a.rate, *setting);
            }
            m_attitudes[{p.id, subject, term}] = a;
            anyTerm = true;
            year.sum += a.sum;
            year.count += a.count;
            year.numericSum += a.numericSum;
        }
        const auto setting = viewpointThresholds(subject, kYear, attitudeCode);
        if (anyTerm && setting && m_termResults.count({p.id, subject, kYear})) {
            if (year.count > 0) {
                year.rate = static_cast<int>(Fraction(year.sum, year.count).Whole());
                year.level = markOf(year.rate, *setting);
            }
            m_attitudes[{p.id, subject, kYear}] = year;
        }
    }
}

std::optional<TeacherGradebook::Entry> TeacherGradebook::entry(int pupil, const QString& unit, int viewpoint) const {
    const auto found = m_entries.find({pupil, unit, viewpoint});
    return found != m_entries.end() ? std::optional{found->second} : std::nullopt;
}

std::optional<HandRate> TeacherGradebook::unitResult(int pupil, const QString& unit) const {
    const auto found = m_unitResults.find({pupil, unit});
    return found != m_unitResults.end() ? std::optional{found->second} : std::nullopt;
}

std::optional<TeacherGradebook::UnitLine> TeacherGradebook::unitLine(int pupil, const QString& unit) const {
    const Unit* u = this->unit(unit);
    if (!u || !u->counts() || !inTerms(u->term)) {
        return std::nullopt;
    }
    UnitLine line;
    if (!u->scored) {
        return line;
    }
    const std::optional<int> expected = unitExpected(*u);
    line.fullMarks = u->weight * u->totalFullMarks;
    line.expected = expected ? std::optional{u->weight * *expected} : std::nullopt;
    if (noScores(pupil, unit)) {
        return line;
    }
    int points = 0;
    int entered = 0;
    for (const Allotment& a : u->allotments) {
        if (const auto e = entry(pupil, unit, a.viewpoint); e && !isLanguageHalf(a.viewpoint)) {
            points += e->points;
            entered += e->enteredFullMarks;
        }
    }
    line.score = u->weight * points;
    line.enteredFullMarks = u->weight * entered;
    return line;
}

std::optional<int> TeacherGradebook::unitExpectedRate(const QString& unit) const {
    const Unit* u = this->unit(unit);
    if (!u || !u->counts() || !u->scored || u->totalFullMarks <= 0) {
        return std::nullopt;
    }
    const std::optional<int> expected = unitExpected(*u);
    return expected ? std::optional{Fraction(*expected, u->totalFullMarks).Percent()} : std::nullopt;
}

std::optional<int> TeacherGradebook::expectedRate(int subject, int term, int viewpoint) const {
    std::int64_t expected = 0;
    std::int64_t fullMarks = 0;
    for (const auto& [code, u] : m_units) {
        if (u.subject != subject || u.term != term || !u.counts() || !u.scored) {
            continue;
        }
        // 言語 of a test made of the halves is the halves summed (rule 4).
        const bool ownLanguage = std::any_of(u.allotments.begin(), u.allotments.end(),
                                             [](const Allotment& a) { return a.viewpoint == kLanguageCode; });
        // A part without a 期待得点 adds nothing to the viewpoint, its full marks neither; but a test that expects
        // something of one half of 言語 expects 0 of the other.
        std::int64_t expectedOfUnit = 0;
        std::int64_t fullMarksOfUnit = 0;
        bool any = false;
        for (const Allotment& a : u.allotments) {
            if (viewpoint == kLanguageCode && !ownLanguage && isLanguageHalf(a.viewpoint)) {
                expectedOfUnit += a.expected;
                fullMarksOfUnit += a.fullMarks;
                any = any || a.expectedSet;
            } else if (a.viewpoint == viewpoint) {
                expectedOfUnit += a.expected;
                fullMarksOfUnit += a.expectedFullMarks;
                any = any || a.expectedSet;
            }
        }
        if (any) {
            expected += static_cast<std::int64_t>(u.weight) * expectedOfUnit;
            fullMarks += static_cast<std::int64_t>(u.weight) * fullMarksOfUnit;
        }
    }
    return fullMarks > 0 ? std::optional{Fraction(expected, fullMarks).Percent()} : std::nullopt;
}

std::optional<HandRate> TeacherGradebook::termResult(int pupil, int subject, int term) const {
    const auto found = m_termResults.find({pupil, subject, term});
    return found != m_termResults.end() && term != kYear ? std::optional{found->second} : std::nullopt;
}

std::optional<HandRate> TeacherGradebook::yearResult(int pupil, int subject) const {
    const auto found = m_termResults.find({pupil, subject, kYear});
    return found != m_termResults.end() ? std::optional{found->second} : std::nullopt;
}

std::optional<HandRate> TeacherGradebook::viewpointResult(int pupil, int subject, int term, int viewpoint) const {
    if (!viewpointThresholds(subject, term, viewpoint)) {
        return std::nullopt;
    }
    const auto found = m_viewpointTotals.find({pupil, subject, term, viewpoint});
    return found != m_viewpointTotals.end() ? std::optional{found->second.first} : std::nullopt;
}

std::optional<TeacherGradebook::Attitude> TeacherGradebook::attitude(int pupil, int subject, int term) const {
    const auto found = m_attitudes.find({pupil, subject, term});
    return found != m_attitudes.end() ? std::optional{found->second} : std::nullopt;
}

std::pair<QString, int> TeacherGradebook::unitAttitude(int pupil, const QString& unit) const {
    const auto found = m_unitAttitudes.find({pupil, unit});
    return found != m_unitAttitudes.end() ? found->second : std::pair<QString, int>{QString(), -1};
}

QString TeacherGradebook::markByThresholds(int value, int subject, int viewpoint, int period) const {
    const auto t = viewpointThresholds(subject, period, viewpoint);
    // A mark graded against thresholds the class does not have would be no mark at all.
    if (!t) {
        return u"-"_qs;
    }
    return QString(QChar(u'A' + levelOf(Fraction(value, 100), *t)));
}

std::optional<HandTermResult> TeacherGradebook::Result(int pupil, int subject, int viewpoint, int period) const {
    if (viewpoint == attitudeViewpoint(subject)) {
        // The attitude: the units' overall marks of the period (their 数値総評価 summed as the score).
        HandTermResult r;
        int values = 0;
        for (const auto& [code, u] : m_units) {
            if (u.subject != subject || !u.counts() || !u.evaluated || !inTerms(u.term) ||
                (period != kYear && u.term != period)) {
                continue;
            }
            const auto given = m_unitAttitudes.find({pupil, code});
            const Pupil* who = this->pupil(pupil);
            if (given == m_unitAttitudes.end() || !who || who->transferred) {
                continue;
            }
            const QString& m = given->second.first;
            const auto& v = u.attitudeValues;
            const int b = std::max(v[0], 0);
            const int d = std::max(v[2], 0);
            values += m == u"A"   ? 100
                      : m == u"B" ? b
                      : m == u"C" ? (m_levels == 5 ? std::max(v[1], 0) : b / 2)
                      : m == u"D" ? d
                                  : d / 2;
            r.score = std::max(r.score, 0) + given->second.second;
            ++r.count;
        }
        if (r.count == 0) {
            return std::nullopt;
        }
        r.fullMarks = r.count * 100;
        // The rate printed beside the mark is the one the mark is earned by: the mean value of the units' marks.
        r.rate = static_cast<int>(Fraction(values, r.count).Whole());
        r.mark = markByThresholds(r.rate, subject, viewpoint, period);
        return r;
    }
    const auto found = m_viewpointTotals.find({pupil, subject, period, viewpoint});
    if (found == m_viewpointTotals.end()) {
        return std::nullopt;
    }
    const HandRate& t = found->second.first;
    HandTermResult r{found->second.second, t.score, std::max(t.fullMarks, 0), -1, u"-"_qs};
    if (t.score >= 0) {
        r.rate = t.percent();
        r.mark = markByThresholds(r.rate, subject, viewpoint, period);
    }
    return r;
}

QString TeacherGradebook::Mark(int pupil, int subject, int viewpoint, int period) const {
    const std::optional<HandTermResult> r = Result(pupil, subject, viewpoint, period);
    return r && !r->mark.isEmpty() ? r->mark : u"-"_qs;
}

QString TeacherGradebook::StandardOpinion(int pupil, int subject, int term) const {
    struct Candidate {
        int rate = 0;
        size_t listed = 0;
        int viewpoint = 0;
        QString mark;
    };
    std::vector<Candidate> candidates;
    const QString attitudeName = subject == kEnglishCode ? u"態度"_qs : u"関意態"_qs;
    for (size_t i = 0; i < m_viewpointKinds.size(); ++i) {
        const auto& [code, name, kindSubject] = m_viewpointKinds[i];
        if (kindSubject != subject || name == attitudeName) {
            continue;
        }
        if (subject == kJapaneseCode && (m_merged ? (name == u"漢字" || name == u"言葉") : name == u"言語")) {
            continue;
        }
        const QString mark = Mark(pupil, subject, code, term);
        if (mark == u"-") {
            continue;
        }
        const std::optional<HandTermResult> r = Result(pupil, subject, code, term);
        candidates.push_back({r && r->rate > 0 ? r->rate : 0, i, code, mark});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.rate != b.rate ? a.rate > b.rate : a.listed < b.listed;
    });
    const int searched = term == 5 ? 4 : term;
    QString text;
    for (size_t i = 0; i < std::min<size_t>(2, candidates.size()); ++i) {
        const auto found = m_standardSentences.find({subject, candidates[i].viewpoint, searched, candidates[i].mark});
        if (found != m_standardSentences.end()) {
            text += found->second + (i == 0 ? u"\r\n"_qs : QString());
        }
    }
    return text;
}

std::vector<TeacherGradebook::PartMark> TeacherGradebook::PartMarks(int pupil, const QString& unit) const {
    std::vector<PartMark> marked;
    const Unit* u = this->unit(unit);
    const Pupil* who = this->pupil(pupil);
    const auto scores = m_partScores.find({pupil, unit});
    if (!u || !u->used || !u->tallied || !u->scored || !who || who->transferred || scores == m_partScores.end()) {
        return marked;
    }
    for (const auto& [viewpoint, rank, score] : scores->second) {
        const auto part = m_partRows.find({unit, rank});
        if (part == m_partRows.end() || part->second.viewpoint != viewpoint) {
            continue;
        }
        // The part's own rate whatever the unit's weight; a part of no full marks rates 0.
        const int full = part->second.fullMarks;
        const Fraction rate = full > 0 ? Fraction(score, full) : Fraction();
        marked.push_back({viewpoint, rank, rate, QString(QChar(u'A' + levelOf(rate, part->second.thresholds)))});
    }
    std::stable_sort(marked.begin(), marked.end(), [](const PartMark& a, const PartMark& b) {
        if (a.mark != b.mark) {
            return a.mark < b.mark;
        }
        if (!(a.rate == b.rate)) {
            return b.rate < a.rate;
        }
        return a.rank < b.rank;
    });
    return marked;
}

TeacherGradebook::UnitSentences TeacherGradebook::StandardUnitSentences(int pupil, const QString& unit) const {
    constexpr qsizetype kLongest = 255;
    UnitSentences out;
    const Unit* u = this->unit(unit);
    if (!u) {
        return out;
    }
    const bool apart = u->subject == kJapaneseCode && !m_merged;
    std::vector<QString> sentences;
    for (const PartMark& m : PartMarks(pupil, unit)) {
        if (u->subject == kJapaneseCode && (apart ? m.viewpoint == kLanguageCode : isLanguageHalf(m.viewpoint))) {
            continue;
        }
        const auto found = m_unitSentences.find({unit, m.viewpoint, m.rank, m.mark});
        if (found != m_unitSentences.end()) {
            sentences.push_back(found->second);
        }
    }
    if (!sentences.empty()) {
        out.oneExample = sentences[0].left(kLongest);
        out.twoExamples = sentences[0].left(kLongest);
    }
    if (sentences.size() > 1) {
        out.twoExamples = (out.twoExamples + u"\r\n"_qs + sentences[1]).left(kLongest);
    }
    return out;
}

QString TeacherGradebook::ViewpointSentence(int pupil, int subject, int viewpoint, int period) const {
    const QString mark = Mark(pupil, subject, viewpoint, period);
    if (mark == u"-") {
        return {};
    }
    // The year reads the sentences of the last term.
    const int searched = period == kYear ? termCodes().back() : period;
    const auto found = m_standardSentences.find({subject, viewpoint, searched, mark});
    return found != m_standardSentences.end() ? found->second : QString();
}

std::optional<Fraction> TeacherGradebook::GuideAverage(int pupil, int subject, const std::vector<int>& viewpoints,
                                                       int period) const {
    // 国語's 言語 is one viewpoint of the grade whichever way the screen lists it (rule 13): its halves listed stand
    // for it.
    std::vector<int> counted;
    for (const int viewpoint : viewpoints) {
        const bool half = subject == kJapaneseCode && (viewpoint == kKanjiCode || viewpoint == kWordsCode);
        const int code = half ? kLanguageCode : viewpoint;
        if (std::find(counted.begin(), counted.end(), code) == counted.end()) {
            counted.push_back(code);
        }
    }
    int sum = 0;
    int count = 0;
    for (const int viewpoint : counted) {
        const int points = markPoints(Mark(pupil, subject, viewpoint, period), m_levels);
        if (points > 0) {
            sum += points;
            ++count;
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    return Fraction(sum, count) * Fraction(m_gradeLevels, m_levels);
}

std::vector<int> TeacherGradebook::GradedViewpoints(int subject) const {
    std::set<int> used;
    for (const auto& [code, name] : kindViewpoints(subject)) {
        used.insert(code);
    }
    std::vector<int> out;
    for (const auto& [code, name] : Viewpoints(subject)) {
        if (!used.count(code) && code != attitudeViewpoint(subject)) {
            continue;
        }
        if (subject == kJapaneseCode && (m_merged ? code == kKanjiCode || code == kWordsCode : code == kLanguageCode)) {
            continue;
        }
        out.push_back(code);
    }
    return out;
}

QString TeacherGradebook::GuideGrade(int pupil, int subject, const std::vector<int>& viewpoints, int period) const {
    const std::optional<Fraction> mean = GuideAverage(pupil, subject, viewpoints, period);
    if (!mean) {
        return u"-"_qs;
    }
    // Set by hand, it stands in place of the earned one; without a counted mark it has nothing to stand for.
    if (const auto hand = m_handGrades.find({pupil, subject, period}); hand != m_handGrades.end() && hand->second > 0) {
        return QString::number(hand->second);
    }
    const Fraction average = *mean;
    const auto found = m_gradeMinimums.find(m_gradeLevels);
    const std::vector<Fraction> minimums = found == m_gradeMinimums.end() ? std::vector<Fraction>(4) : found->second;
    const int top = m_gradeLevels == 5 ? 5 : 3;
    int grade = 1;
    while (grade < top && average >= minimums[static_cast<size_t>(grade - 1)]) {
        ++grade;
    }
    return QString::number(grade);
}

std::optional<HandMean> TeacherGradebook::classMean(const std::vector<ClassShare>& shares) const {
    HandMean m;
    Fraction points;
    Fraction rates;
    std::int64_t ratedPoints = 0;
    std::int64_t ratedFullMarks = 0;
    for (const ClassShare& s : shares) {
        if (s.value && s.value->score >= 0) {
            ++m.counted;
            points += s.value->score;
            rates += s.value->rate;
            ratedPoints += s.rated.first;
            ratedFullMarks += s.rated.second;
        } else if (m_absentAsZero && s.absent) {
            // Absent and counted as 0: no points out of the full marks he missed.
            ++m.counted;
            ratedFullMarks += s.rated.second;
        }
    }
    if (m.counted == 0) {
        return std::nullopt;
    }
    m.mean = points / m.counted;
    // With absences as 0 the class's points over the full marks its pupils were rated on (rule 10); else the mean of
    // the pupils' own rates.
    m.percentage =
        m_absentAsZero ? (ratedFullMarks > 0 ? Fraction(ratedPoints, ratedFullMarks) : Fraction()) : rates / m.counted;
    return m;
}

TeacherGradebook::ClassShare TeacherGradebook::share(int pupil, const std::optional<HandRate>& value, bool absent) {
    ClassShare s{pupil, value, absent, {0, 0}};
    if (value) {
        s.rated = {std::max(value->score, 0), std::max(value->fullMarks, 0)};
    }
    return s;
}

namespace {

// The pupil missed a scored unit of the subject that counts, in the term (0 any term), with the viewpoint (0 any).
bool missed(const TeacherGradebook& hand, int pupil, int subject, int term, int viewpoint) {
    for (const int t : hand.termCodes()) {
        if (term != 0 && t != term) {
            continue;
        }
        for (const TeacherGradebook::Unit* u : hand.units(subject, t)) {
            if (!u->counts() || !u->scored || u->weight == 0 || !hand.absent(pupil, u->code)) {
                continue;
            }
            for (const TeacherGradebook::Allotment& a : u->allotments) {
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

std::optional<HandMean> TeacherGradebook::classTerm(int subject, int term) const {
    std::vector<ClassShare> shares;
    bool any = false;
    for (const Pupil& p : activePupils()) {
        const auto r = termResult(p.id, subject, term);
        any = any || r.has_value();
        shares.push_back(share(p.id, r, missed(*this, p.id, subject, term, 0)));
    }
    return any ? classMean(shares) : std::nullopt;
}

std::optional<HandMean> TeacherGradebook::classYear(int subject) const {
    std::vector<ClassShare> shares;
    bool any = false;
    for (const Pupil& p : activePupils()) {
        const auto r = yearResult(p.id, subject);
        any = any || r.has_value();
        shares.push_back(share(p.id, r, missed(*this, p.id, subject, 0, 0)));
    }
    return any ? classMean(shares) : std::nullopt;
}

std::optional<HandMean> TeacherGradebook::classViewpoint(int subject, int term, int viewpoint) const {
    std::vector<ClassShare> shares;
    bool any = false;
    for (const Pupil& p : activePupils()) {
        const auto r = viewpointResult(p.id, subject, term, viewpoint);
        any = any || r.has_value();
        shares.push_back(share(p.id, r, missed(*this, p.id, subject, term, viewpoint)));
    }
    return any ? classMean(shares) : std::nullopt;
}

std::optional<HandMean> TeacherGradebook::classAttitude(int subject, int term) const {
    std::vector<ClassShare> shares;
    bool any = false;
    for (const Pupil& p : activePupils()) {
        std::optional<HandRate> value;
        if (const auto a = attitude(p.id, subject, term); a && a->count > 0) {
            HandRate r;
            r.score = a->sum;
            r.fullMarks = a->count * 100;
            r.rate = Fraction(r.score, r.fullMarks);
            value = r;
            any = true;
        }
        shares.push_back(share(p.id, value, false));
    }
    return any ? classMean(shares) : std::nullopt;
}

std::optional<HandMean> TeacherGradebook::classUnit(const QString& unit) const {
    std::vector<ClassShare> shares;
    bool any = false;
    for (const Pupil& p : activePupils()) {
        const auto r = unitResult(p.id, unit);
        any = any || r.has_value();
        ClassShare s = share(p.id, r, absent(p.id, unit));
        // The unit's own rate whatever its weight (rule 7): a unit weighted 0 keeps its class rate too.
        const auto own = m_ownUnitFigures.find({p.id, unit});
        if (own != m_ownUnitFigures.end()) {
            s.rated = {r && r->score >= 0 ? own->second.first : 0, own->second.second};
        }
        shares.push_back(s);
    }
    return any ? classMean(shares) : std::nullopt;
}

std::optional<Fraction> TeacherGradebook::classUnitViewpoint(const QString& unit, int viewpoint) const {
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
    return Fraction(static_cast<std::int64_t>(u->weight) * points, counted * 100);
}

std::array<int, 5> TeacherGradebook::levelCounts(int subject, int term) const {
    std::array<int, 5> counts{};
    for (const Pupil& p : activePupils()) {
        const auto r = term == 0 ? yearResult(p.id, subject) : termResult(p.id, subject, term);
        if (r && r->level >= 0) {
            ++counts[static_cast<size_t>(r->level)];
        }
    }
    return counts;
}

}  // namespace tests
