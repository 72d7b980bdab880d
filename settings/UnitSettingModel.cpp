/*
 * Keeps an editable copy of one subject's units and their viewpoint records. Configure must come
 * before Load, because the term system decides which units are read and in what order. m_units and
 * m_lists run in parallel, so an insert, removal or move is done on both and followed by Renumber.
 * The edits do not touch the class: m_deleted and m_replaced collect the codes whose stored data
 * they give up. StoreRows rebuilds the records that the viewpoint grid hides, and the two default
 * methods merge the master units into the copy.
 */
#include "settings/UnitSettingModel.h"

#include "classcontext/CClassContext.h"
#include "classcontext/CUnitList.h"
#include "classcontext/ClassTestList.h"
#include "platform/text/WholeCharacters.h"
#include "settings/NewUnitThresholds.h"
#include "settings/TestDataNames.h"
#include "settings/UnitTables.h"
#include "settings/ViewpointShape.h"
#include "store/ClassValues.h"

#include <algorithm>
#include <map>

namespace settings {

using classcontext::_stClassUnit;

namespace {

constexpr int kSubTestJapanese = 15;
constexpr int kSubTestArithmetic = 35;
constexpr int kArithmetic = 30;
constexpr int kNewUnitWeight = 100;
// Taken from the format in SelfMadeCode: two zeros, two subject digits, a zero, the grade and a
// zero make seven characters before the serial.
constexpr int kSerialStart = 7;
constexpr int kSerialDigits = 3;
// The half-width forms of Unicode from the ideographic full stop to the semi-voiced mark, so
// half-width Japanese punctuation is caught along with the letters.
constexpr char16_t kHalfKanaFirst = 0xFF61;
constexpr char16_t kHalfKanaLast = 0xFF9F;
// 言語 of 国語: the sum of 言葉 and 漢字, never shown nor offered.
using store::classxml::kLanguageViewpoint;
const QString& kLanguageName = store::classxml::kLanguageViewpointName;
const QString& kKanjiName = store::classxml::kKanjiViewpointName;
const QString& kWordsName = store::classxml::kWordsViewpointName;

// The subject whose viewpoint kinds a subject uses: the review prints take those of their subject.
int kindSubject(int subjectCode) {
    if (subjectCode == kSubTestJapanese) {
        return kJapaneseSubject;
    }
    return subjectCode == kSubTestArithmetic ? kArithmetic : subjectCode;
}

void setThresholds(_stUnitViewpoint& v, int levels) {
    // The thresholds depend on the number of evaluation levels alone; the other fields of the
    // record stay untouched.
    const classdata::EvaluationThresholds t = NewUnitThresholds(levels);
    v.thresholdA = t.a, v.thresholdB = t.b, v.thresholdC = t.c, v.thresholdD = t.d;
}

// The record LoadMasterUnits puts first for the attitude viewpoint.
bool isLeadingEmpty(const UnitViewpointList& list, std::size_t i, int subjectCode) {
    // Code 0 alone does not prove a placeholder: the record must be first, have no name, and
    // belong to a subject with an attitude viewpoint.
    return i == 0 && SubjectHasAttitude(subjectCode) && list[0].viewpointCode == 0 && list[0].viewpointName.isEmpty();
}

// A default list belongs to the unit whose code its first real record carries.
const UnitViewpointList* defaultListOf(const std::vector<UnitViewpointList>& lists, const QString& baseCode) {
    for (const UnitViewpointList& list : lists) {
        // The leading placeholder is passed over, so a list that holds nothing else, or nothing at
        // all, matches no unit.
        const auto real = std::find_if(list.begin(), list.end(), [](const _stUnitViewpoint& v) {
            return v.viewpointCode != 0 || !v.viewpointName.isEmpty();
        });
        if (real != list.end() && real->unitCode == baseCode) {
            return &list;
        }
    }
    return nullptr;
}

bool sameShape(const _stUnitViewpoint& a, const _stUnitViewpoint& b) {
    return ShapeOf(a) == ShapeOf(b);
}

// Works on its own copy, so the default list can serve several units.
UnitViewpointList rekeyed(UnitViewpointList list, const QString& code) {
    for (_stUnitViewpoint& v : list) {
        v.unitCode = code;
    }
    return list;
}

// A grid cell's 満点 or 期待得点: an empty cell is none (-1), as the grid shows none, never 0, which would be a
// figure to mark against.
int FigureOfCell(const QString& cell) {
    return cell.trimmed().isEmpty() ? -1 : cell.toInt();
}

// 言語's figure of its halves: the sum of those that have one; none when neither has.
int SumOfFigures(int first, int second) {
    // 20 and 30 give 50, 30 and none give 30, none and none give -1. Without the max, a missing
    // half would take one off the sum.
    return first < 0 && second < 0 ? -1 : std::max(0, first) + std::max(0, second);
}

}  // namespace

// The two review prints are the subjects without an attitude viewpoint; for the others it is the
// first record of a list built here.
bool SubjectHasAttitude(int subjectCode) {
    return subjectCode != kSubTestJapanese && subjectCode != kSubTestArithmetic;
}

bool HasHalfWidthKatakana(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= kHalfKanaFirst && c.unicode() <= kHalfKanaLast; });
}

QString UnitSettingModel::SelfMadeCode(int subjectCode, int grade, int serial) {
    // Subject 15, grade 4 and serial 3 give 001504000301. The code keeps its twelve characters
    // only with a two-digit subject, a one-digit grade and a serial up to 999; SerialOf relies on
    // these positions.
    return QString::asprintf("00%2d0%1d0%03d01", subjectCode, grade, serial);
}

int UnitSettingModel::SerialOf(const QString& unitCode) {
    // Reverses SelfMadeCode: characters 7 to 9 of 001504000301 are 003, so the result is 3. Text
    // that is no number gives 0.
    return unitCode.mid(kSerialStart, kSerialDigits).toInt();
}

void UnitSettingModel::Configure(int grade, int evaluationLevels, int termDivision) {
    m_grade = grade;
    m_levels = evaluationLevels;
    m_termDivision = termDivision;
}

std::vector<int> UnitSettingModel::Terms() const {
    // The two systems use separate, consecutive numbers, so adding or subtracting one gives the
    // neighbouring term of the same system.
    return twoTerms() ? std::vector<int>{4, 5} : std::vector<int>{1, 2, 3};
}

int UnitSettingModel::TermOf(const _stClassUnit& unit) const {
    // A unit carries a term for each system; only the one the class uses counts here.
    return twoTerms() ? unit.twoTermPeriod : unit.threeTermPeriod;
}

void UnitSettingModel::setTerm(_stClassUnit& unit, int term) const {
    (twoTerms() ? unit.twoTermPeriod : unit.threeTermPeriod) = term;
}

QString UnitSettingModel::TermLabel(int index) const {
    // Indexed by the term number, hence the empty entry at 0. A term outside 1 to 5 gets an empty
    // label instead of reading past the array.
    static const QString labels[] = {{}, u"１"_qs, u"２"_qs, u"３"_qs, u"前"_qs, u"後"_qs};
    const int term = TermOf(m_units[index]);
    return term >= 1 && term <= 5 ? labels[term] : QString();
}

void UnitSettingModel::Load(const classcontext::CClassContext& context, int subjectCode) {
    m_subject = subjectCode;
    m_units.clear();
    m_lists.clear();
    m_newUnits.clear();
    DropDeletions();
    m_serials.clear();
    // Reading term by term leaves the units grouped in rising term order, which MoveToTerm builds
    // on.
    for (const int term : Terms()) {
        classcontext::CUnitList::Units units;
        context.units().GetAllUnitsOfPeriod(units, subjectCode, term);
        for (const _stClassUnit* unit : units) {
            // A unit is taken only under its own term, so it cannot enter the list twice should
            // the query return it for another one.
            if (TermOf(*unit) != term) {
                continue;
            }
            m_units.push_back(*unit);
            // Only self-made units reserve a serial, as Insert draws new codes from that
            // numbering.
            if (unit->selfMade) {
                m_serials.insert(SerialOf(unit->unitCode));
            }
        }
    }
    // One list is added per unit, even an empty one, so that both vectors keep the same length and
    // index.
    for (const _stClassUnit& unit : m_units) {
        UnitViewpointList list;
        for (const classcontext::_stUnitPointEval* row :
             classcontext::FindCriteriaRowsOfUnit(context.criteria(), unit.unitCode)) {
            list.push_back(*row);
        }
        m_lists.push_back(std::move(list));
    }
}

void UnitSettingModel::addDeleted(const QString& code) {
    if (!m_deleted.contains(code)) {
        m_deleted << code;
    }
    // A deleted code is listed as replaced too. The reverse does not hold: UpdateToLatest lists a
    // unit as replaced while it stays in use.
    addReplaced(code);
}

void UnitSettingModel::addReplaced(const QString& code) {
    if (!m_replaced.contains(code)) {
        m_replaced << code;
    }
}

void UnitSettingModel::Renumber() {
    for (std::size_t i = 0; i < m_units.size(); ++i) {
        // The order is the position counted from 1, so it has to be redone after a change of
        // positions.
        m_units[i].order = static_cast<int>(i) + 1;
    }
}

// Puts a self-made unit behind the current one and returns its index, or nothing when the subject
// is full. The new unit starts as a copy of the current one to inherit its term; what identifies
// the old unit or describes its scores is then cleared.
std::optional<int> UnitSettingModel::Insert(int current) {
    if (m_units.size() >= kMaxUnitsPerSubject) {
        return std::nullopt;
    }
    _stClassUnit unit;
    int at = 0;
    if (m_units.empty()) {
        unit.threeTermPeriod = 1;
        unit.twoTermPeriod = 4;
    } else {
        // Without a current row (-1) the first unit serves as the pattern, and the new one lands
        // at index 1.
        current = std::clamp(current, 0, static_cast<int>(m_units.size()) - 1);
        unit = m_units[current];
        at = current + 1;
    }
    // The code of a unit deleted in these edits still names that unit's rows in the class until the save.
    int serial = 1;
    // Takes the lowest free serial. With 1, 2 and 4 in use it is 3; if the unit with serial 3 was
    // deleted in these edits, it is 5.
    while (m_serials.contains(serial) || m_deleted.contains(SelfMadeCode(m_subject, m_grade, serial))) {
        ++serial;
    }
    m_serials.insert(serial);
    unit.unitCode = SelfMadeCode(m_subject, m_grade, serial);
    unit.baseUnitCode.clear();
    unit.unitName.clear();
    // Self-made with an empty test code is how ResetToDefaults recognises a unit to drop, so both
    // must be set like this.
    unit.testCode.clear();
    unit.count.clear();
    unit.imageFile.clear();
    unit.imageA.clear(), unit.imageB.clear(), unit.imageC.clear(), unit.imageD.clear(), unit.imageE.clear();
    unit.subjectCode = m_subject;
    unit.subTest = !SubjectHasAttitude(m_subject);
    unit.print = false;
    unit.order += 1;
    unit.used = unit.selfMade = unit.tallied = true;
    unit.scoreLocked = unit.attitudeLocked = unit.scoresEntered = unit.attitudeEntered = unit.pointsLocked = false;
    unit.weight = kNewUnitWeight;
    _stUnitViewpoint thresholds;
    setThresholds(thresholds, m_levels);
    unit.thresholdA = thresholds.thresholdA, unit.thresholdB = thresholds.thresholdB;
    unit.thresholdC = thresholds.thresholdC, unit.thresholdD = thresholds.thresholdD;
    (twoTerms() ? unit.threeTermPeriod : unit.twoTermPeriod) = 0;
    // Has to come before the next line, which moves the unit and its code away. The set tells
    // Delete and MarkViewpointsChanged that the class holds no data under this code.
    m_newUnits.insert(unit.unitCode);
    m_units.insert(m_units.begin() + at, std::move(unit));
    m_lists.insert(m_lists.begin() + at, UnitViewpointList{});
    Renumber();
    return at;
}

int UnitSettingModel::Delete(int index) {
    // A copy, since the unit it comes from is erased before the method ends.
    const QString code = m_units[index].unitCode;
    // A unit inserted in these edits disappears without a trace; any other leaves its code behind
    // as deleted.
    if (!m_newUnits.contains(code)) {
        addDeleted(code);
    }
    m_newUnits.erase(code);
    m_serials.erase(SerialOf(code));
    m_units.erase(m_units.begin() + index);
    m_lists.erase(m_lists.begin() + index);
    Renumber();
    // The row to select next: the one before, or 0 when the first unit went. It is also 0 when no
    // unit is left, so the caller must not take it as proof that a row exists.
    return std::max(index - 1, 0);
}

// The target counts positions after the unit was taken out: moving index 1 to 3 turns A B C D into
// A C D B.
void UnitSettingModel::moveUnit(int from, int to) {
    _stClassUnit unit = std::move(m_units[from]);
    UnitViewpointList list = std::move(m_lists[from]);
    m_units.erase(m_units.begin() + from);
    m_lists.erase(m_lists.begin() + from);
    m_units.insert(m_units.begin() + to, std::move(unit));
    m_lists.insert(m_lists.begin() + to, std::move(list));
    Renumber();
}

std::optional<int> UnitSettingModel::MoveWithinTerm(int index, int step) {
    const int other = index + step;
    // The bounds are tested before the terms are read. A neighbour of another term is refused,
    // because a swap would break the grouping by term.
    if (index < 0 || other < 0 || other >= static_cast<int>(m_units.size()) ||
        TermOf(m_units[index]) != TermOf(m_units[other])) {
        return std::nullopt;
    }
    std::swap(m_units[index], m_units[other]);
    std::swap(m_lists[index], m_lists[other]);
    Renumber();
    return other;
}

// Moves a unit into the neighbouring term and returns its new index, or nothing at the first or
// last term. It becomes the last unit of an earlier term or the first of a later one, so the list
// stays grouped.
std::optional<int> UnitSettingModel::MoveToTerm(int index, int step) {
    const int size = static_cast<int>(m_units.size());
    if (index < 0 || index >= size) {
        return std::nullopt;
    }
    const int term = TermOf(m_units[index]);
    int to = 0;
    if (step < 0) {
        if (term <= firstTerm()) {
            return std::nullopt;
        }
        // Just after the last unit of the terms before.
        for (int i = 0; i < size; ++i) {
            // With terms 1 1 2 2, moving the last unit down finds index 1 as the last earlier
            // unit, so the target is 2 and the terms become 1 1 1 2.
            if (i != index && TermOf(m_units[i]) < term) {
                to = i + 1;
            }
        }
        to = std::min(to, size - 1);
    } else {
        if (term >= lastTerm()) {
            return std::nullopt;
        }
        // Just before the first unit of a later term; the end without one.
        to = size - 1;
        for (int i = 0; i < size; ++i) {
            if (TermOf(m_units[i]) > term) {
                // Taking the unit out shifts those behind it by one. With terms 1 1 2 2, moving
                // index 0 up finds the first later unit at 2, so the target is 1 and the terms
                // become 1 2 2 2.
                to = i > index ? i - 1 : i;
                break;
            }
        }
    }
    // The term is set first, because the index no longer points to this unit after the move.
    setTerm(m_units[index], term + step);
    moveUnit(index, to);
    return to;
}

bool UnitSettingModel::SetName(int index, const QString& name) {
    // A refused name leaves the old one in place; a name that is too long is not refused but cut.
    if (HasHalfWidthKatakana(name)) {
        return false;
    }
    m_units[index].unitName = platform::text::cutCharacters(name, kUnitNameLength);
    return true;
}

// ---- viewpoints

QStringList UnitSettingModel::ViewpointChoices(int subjectCode) const {
    const int code = kindSubject(subjectCode);
    QStringList choices;
    for (const _stViewpointKind& kind : m_kinds) {
        // The attitude viewpoint is not a choice, because StoreRows adds it by itself.
        if (kind.subjectCode != code || kind.name == AttitudeNameOf(kind.subjectCode)) {
            continue;
        }
        // 言語 is worked out from its halves in StoreRows, so choosing it by hand would duplicate
        // it.
        if (subjectCode == kJapaneseSubject && kind.name == kLanguageName) {
            continue;
        }
        // The review print goes the other way: the halves are left out and 言語 stays a choice.
        if (subjectCode == kSubTestJapanese && (kind.name == kKanjiName || kind.name == kWordsName)) {
            continue;
        }
        choices << kind.name;
    }
    return choices;
}

std::pair<int, unsigned> UnitSettingModel::KindOf(const QString& name, int subjectCode) const {
    const int code = kindSubject(subjectCode);
    for (const _stViewpointKind& kind : m_kinds) {
        if (kind.subjectCode == code && kind.name == name) {
            return {kind.viewpointCode, kind.backColor};
        }
    }
    // An unknown name gives code -1, not 0, since 0 with an empty name marks the placeholder
    // record.
    return {-1, 0};
}

void UnitSettingModel::thresholdsOf(const _stClassUnit* unit, _stUnitViewpoint& v) const {
    if (unit) {
        v.thresholdA = unit->thresholdA, v.thresholdB = unit->thresholdB;
        v.thresholdC = unit->thresholdC, v.thresholdD = unit->thresholdD;
    } else {
        setThresholds(v, m_levels);
    }
}

_stUnitViewpoint UnitSettingModel::EmptyViewpoint(int index) const {
    _stUnitViewpoint v;
    // An index outside the list still gives a usable record, with an empty unit code and the
    // thresholds for the current levels.
    const bool known = index >= 0 && index < static_cast<int>(m_units.size());
    v.unitCode = known ? m_units[index].unitCode : QString();
    thresholdsOf(known ? &m_units[index] : nullptr, v);
    v.fullMarks = -1;
    v.expectedScore = -1;
    v.subjectCode = m_subject;
    return v;
}

_stUnitViewpoint UnitSettingModel::attitudeViewpoint(const QString& unitCode, const _stClassUnit* unit) const {
    _stUnitViewpoint v;
    v.unitCode = unitCode;
    thresholdsOf(unit, v);
    // Attitude has neither full marks nor an expected score; -1 says none, where 0 would be a
    // figure.
    v.fullMarks = -1;
    v.expectedScore = -1;
    v.subjectCode = m_subject;
    v.viewpointName = AttitudeNameOf(m_subject);
    std::tie(v.viewpointCode, v.backColor) = KindOf(v.viewpointName, m_subject);
    return v;
}

std::vector<ViewpointGridRow> UnitSettingModel::ShownRows(int index) const {
    std::vector<ViewpointGridRow> rows;
    if (index < 0 || index >= static_cast<int>(m_lists.size())) {
        return rows;
    }
    const auto text = [](int value) { return value < 0 ? QString() : QString::number(value); };
    for (const _stUnitViewpoint& v : m_lists[index]) {
        if (rows.size() == kViewpointGridRows) {
            break;
        }
        // These records are hidden only. StoreRows makes them anew from the rows, so the grid need
        // not hand them back.
        if (v.viewpointName == AttitudeNameOf(v.subjectCode) ||
            (m_subject == kJapaneseSubject && v.viewpointCode == kLanguageViewpoint)) {
            continue;
        }
        rows.push_back({v.back, v.viewpointName, text(v.fullMarks), text(v.expectedScore)});
    }
    // Filler rows take the side of the last filled row, or the front when there is none, up to the
    // fixed number of grid rows.
    const bool back = !rows.empty() && rows.back().back;
    while (rows.size() < kViewpointGridRows) {
        rows.push_back({back, {}, {}, {}});
    }
    return rows;
}

void UnitSettingModel::StoreRows(int index, const std::vector<ViewpointGridRow>& rows) {
    if (index < 0 || index >= static_cast<int>(m_lists.size())) {
        return;
    }
    // The old list is kept aside because the rows carry no thresholds. Each new record takes them
    // from the first old record with the same viewpoint code, so they survive a change of order; a
    // viewpoint new to the unit keeps the unit's own.
    const UnitViewpointList old = std::move(m_lists[index]);
    UnitViewpointList& list = m_lists[index];
    list.clear();
    const auto oldThresholds = [&old](_stUnitViewpoint& v) {
        const auto found = std::find_if(old.begin(), old.end(),
                                        [&v](const _stUnitViewpoint& o) { return o.viewpointCode == v.viewpointCode; });
        if (found != old.end()) {
            v.thresholdA = found->thresholdA, v.thresholdB = found->thresholdB;
            v.thresholdC = found->thresholdC, v.thresholdD = found->thresholdD;
        }
    };
    const _stClassUnit& unit = m_units[index];
    // The attitude record goes to index 0 and the ranks start at 1 after it, so in such a subject
    // a record's rank equals its index.
    if (SubjectHasAttitude(m_subject)) {
        _stUnitViewpoint attitude = attitudeViewpoint(unit.unitCode, &unit);
        oldThresholds(attitude);
        list.push_back(attitude);
    }
    const bool japanese = m_subject == kJapaneseSubject;
    bool kanjiSeen = false, wordsSeen = false, languageMade = false;
    int rank = 1;
    for (std::size_t r = 0; r < rows.size() && r < kViewpointGridRows; ++r) {
        const ViewpointGridRow& row = rows[r];
        // Empty rows leave no gap, as the rank rises only with stored records.
        if (row.name.isEmpty()) {
            continue;
        }
        _stUnitViewpoint v = EmptyViewpoint(index);
        v.back = row.back;
        v.viewpointName = row.name;
        std::tie(v.viewpointCode, v.backColor) = KindOf(row.name, m_subject);
        v.fullMarks = FigureOfCell(row.points);
        v.expectedScore = FigureOfCell(row.expected);
        v.rank = rank;
        oldThresholds(v);
        if (japanese) {
            // True when a record other than attitude comes before this one and lies on the same
            // side. A change of side starts a new 言語, so halves on front and back are not added
            // together.
            const bool continues = rank != 1 && static_cast<int>(list.size()) >= rank && list.back().back == v.back;
            if (!continues) {
                kanjiSeen = wordsSeen = languageMade = false;
            }
            const bool words = v.viewpointName == kWordsName;
            const bool kanji = v.viewpointName == kKanjiName;
            if (!words && !kanji) {
                kanjiSeen = wordsSeen = languageMade = false;
            } else {
                bool& seen = words ? wordsSeen : kanjiSeen;
                // The same half twice in a row cannot make a pair, so the second one opens a 言語 of
                // its own.
                if (seen) {
                    languageMade = false;
                }
                seen = true;
                const bool otherSeen = words ? kanjiSeen : wordsSeen;
                // Front rows 言葉 20 and 漢字 30: the first row stores 言語 20 with rank 1 and 言葉 with
                // rank 2. At the second row the list ends in 言語, 言葉, so 言語 becomes 50 and 漢字 gets
                // rank 3. Clearing the flags then lets a further half open a new pair.
                if (otherSeen && continues && list.size() >= 2) {
                    // The 言語 record two places back carries the pair's sum.
                    _stUnitViewpoint& language = list[list.size() - 2];
                    language.fullMarks = SumOfFigures(list.back().fullMarks, v.fullMarks);
                    language.expectedScore = SumOfFigures(list.back().expectedScore, v.expectedScore);
                    kanjiSeen = wordsSeen = languageMade = false;
                } else if (!languageMade) {
                    // The copy takes side, figures and rank of the first half, so a half that
                    // stays alone gives 言語 its own figures. The half itself moves one rank down.
                    _stUnitViewpoint language = v;
                    language.viewpointName = kLanguageName;
                    language.viewpointCode = KindOf(kLanguageName, m_subject).first;
                    language.backColor = KindOf(kLanguageName, m_subject).second;
                    // The copy may carry the old thresholds of the half. They are put back to the
                    // unit's first, and then to those 言語 had before, if it had any.
                    thresholdsOf(&unit, language);
                    oldThresholds(language);
                    list.push_back(language);
                    ++rank;
                    v.rank = rank;
                    languageMade = true;
                }
            }
        }
        list.push_back(v);
        ++rank;
    }
}

// Call it when a unit's viewpoints change in a way its scores cannot follow. The unit stays in the
// list under the same code, but the code is listed as deleted and the unit counts as one without
// scores from then on. A unit inserted in these edits needs neither.
void UnitSettingModel::MarkViewpointsChanged(int index) {
    _stClassUnit& unit = m_units[index];
    if (m_newUnits.contains(unit.unitCode)) {
        return;
    }
    addDeleted(unit.unitCode);
    unit.scoresEntered = false;
}

// ---- defaults

void UnitSettingModel::ResetToDefaults(std::vector<_stClassUnit> defaults,
                                       const std::vector<UnitViewpointList>& defaultLists) {
    // The defaults become the new list. An old unit passes its code and score flags to the default
    // with the same base code if its viewpoints still match that default; otherwise its code is
    // listed as deleted. The old units and lists are copied because both members are replaced
    // further down.
    const std::vector<_stClassUnit> before = m_units;
    const std::vector<UnitViewpointList> kept = m_lists;
    const auto ownListOf = [&kept](const QString& code) -> const UnitViewpointList* {
        for (const UnitViewpointList& list : kept) {
            if (!list.empty() && list.front().unitCode == code) {
                return &list;
            }
        }
        return nullptr;
    };
    // A base code taken, with or without scores, and the class unit whose code its default unit took.
    std::map<QString, std::pair<bool, QString>> taken;
    // Only one unit can keep each base, and one with scores wins. If the first has none and the
    // second has, the second takes over and the first is listed as deleted; if both have scores,
    // the first keeps it.
    for (const _stClassUnit& unit : before) {
        const bool scores = unit.scoresEntered;
        const auto found = taken.find(unit.baseUnitCode);
        const bool takenWithScores = found != taken.end() && found->second.first;
        if (scores && takenWithScores) {
            addDeleted(unit.unitCode);
            continue;
        }
        if (unit.selfMade && unit.testCode.isEmpty()) {
            addDeleted(unit.unitCode);
            continue;
        }
        const UnitViewpointList* own = ownListOf(unit.unitCode);
        const UnitViewpointList* def = defaultListOf(defaultLists, unit.baseUnitCode);
        // The lists match when they are equally long and each default record has a counterpart of
        // the same shape and expected score at any position. A unit without records of its own
        // does not match and is given up.
        bool same = own && def && own->size() == def->size();
        for (std::size_t i = 0; same && i < def->size(); ++i) {
            const _stUnitViewpoint& d = (*def)[i];
            same = isLeadingEmpty(*def, i, m_subject) ||
                   std::any_of(own->begin(), own->end(), [&d](const _stUnitViewpoint& o) {
                       return sameShape(o, d) && o.expectedScore == d.expectedScore;
                   });
        }
        const auto target = std::find_if(defaults.begin(), defaults.end(), [&unit](const _stClassUnit& d) {
            return d.baseUnitCode == unit.baseUnitCode;
        });
        // A unit whose base was taken already (by a unit with scores, when it has none) goes with its data: no
        // unit is left to carry them.
        if (!same || target == defaults.end() || (found != taken.end() && (!scores || takenWithScores))) {
            addDeleted(unit.unitCode);
            continue;
        }
        if (found != taken.end()) {
            // A unit without scores gave its code before: it goes now.
            addDeleted(found->second.second);
        }
        // Keeping the class's code keeps the data stored under it attached to the unit. Locks and
        // entry flags come along, while name, weight and thresholds are those of the default.
        target->unitCode = unit.unitCode;
        target->scoreLocked = unit.scoreLocked;
        target->attitudeLocked = unit.attitudeLocked;
        target->scoresEntered = unit.scoresEntered;
        target->attitudeEntered = unit.attitudeEntered;
        target->tallied = unit.tallied;
        taken[unit.baseUnitCode] = {scores, unit.unitCode};
    }
    m_units = std::move(defaults);
    m_lists.clear();
    for (_stClassUnit& unit : m_units) {
        // Review print units start out of use after a reset, whatever the defaults say.
        if (unit.subTest) {
            unit.used = false;
        }
        const UnitViewpointList* def = defaultListOf(defaultLists, unit.baseUnitCode);
        UnitViewpointList list = def ? rekeyed(*def, unit.unitCode) : UnitViewpointList{};
        if (SubjectHasAttitude(m_subject)) {
            // A unit without master viewpoints gets its attitude viewpoint only.
            if (list.empty() || !isLeadingEmpty(list, 0, m_subject)) {
                list.insert(list.begin(), _stUnitViewpoint{});
            }
            list.front() = attitudeViewpoint(unit.unitCode, &unit);
        }
        m_lists.push_back(std::move(list));
    }
    for (const _stClassUnit& unit : before) {
        if (std::none_of(m_units.begin(), m_units.end(),
                         [&unit](const _stClassUnit& u) { return u.unitCode == unit.unitCode; })) {
            addReplaced(unit.unitCode);
        }
    }
    m_newUnits.clear();
    Renumber();
    m_opinionPending = true;
}

// Brings the units up to the master without losing scores. A unit without scores has differing
// viewpoints replaced in place; one with scores keeps them and a second version is added. Missing
// units are added too.
UnitUpdateOutcome UnitSettingModel::UpdateToLatest(const std::vector<_stClassUnit>& defaults,
                                                   const std::vector<UnitViewpointList>& defaultLists) {
    // The work is done on copies, so giving up halfway with TooManyUnits or NoFreeCode leaves the
    // model as it was.
    std::vector<_stClassUnit> units = m_units;
    std::vector<UnitViewpointList> lists = m_lists;
    QStringList replaced;
    bool changed = false;
    const bool five = m_levels == kFiveLevels;
    const bool attitude = SubjectHasAttitude(m_subject);

    const auto attitudeRecord = [&](const QString& code) {
        _stUnitViewpoint v;
        v.unitCode = code;
        // Unlike attitudeViewpoint, this takes the thresholds for the current levels and not those
        // of the unit.
        setThresholds(v, m_levels);
        v.fullMarks = -1;
        v.expectedScore = -1;
        v.subjectCode = m_subject;
        v.viewpointName = AttitudeNameOf(m_subject);
        v.viewpointCode = KindOf(v.viewpointName, m_subject).first;
        return v;
    };
    const auto listFor = [&](const UnitViewpointList* v, const QString& code) {
        UnitViewpointList list = v ? rekeyed(*v, code) : UnitViewpointList{};
        if (attitude) {
            if (list.empty() || list.front().viewpointCode != 0) {
                list.insert(list.begin(), _stUnitViewpoint{});
            }
            list.front() = attitudeRecord(code);
        }
        return list;
    };
    // Adds a default unit: a new one after the last unit of its term or before, a second version right after the
    // units of its base.
    const auto add = [&](_stClassUnit unit, const UnitViewpointList* v, bool second) -> UnitUpdateOutcome {
        // Counts the working copy, so units added earlier in the same run use up room as well.
        if (units.size() >= kMaxUnitsPerSubject) {
            return UnitUpdateOutcome::TooManyUnits;
        }
        int at = 0;
        for (int i = static_cast<int>(units.size()) - 1; i >= 0; --i) {
            // The search runs from the end. With terms 1 1 2 3, a new unit of term 2 stops at
            // index 2 and goes in at 3; if nothing fits, it goes to the front.
            const bool place = second ? units[i].baseUnitCode == unit.baseUnitCode : TermOf(units[i]) <= TermOf(unit);
            if (place) {
                at = i + 1;
                break;
            }
        }
        if (second) {
            // The codes are gathered afresh from the working copy, so a code given out earlier in
            // this run is not used again.
            std::set<QString> codes;
            for (const _stClassUnit& u : units) {
                codes.insert(u.unitCode);
            }
            const std::optional<QString> code = classcontext::MakeUniqueUnitCode(unit.baseUnitCode, codes);
            if (!code) {
                return UnitUpdateOutcome::NoFreeCode;
            }
            unit.unitCode = *code;
        }
        // The list comes first because it needs the unit's code, which the next line moves away.
        lists.insert(lists.begin() + at, listFor(v, unit.unitCode));
        units.insert(units.begin() + at, std::move(unit));
        changed = true;
        return UnitUpdateOutcome::Changed;
    };

    for (const _stClassUnit& m : defaults) {
        const UnitViewpointList* v = defaultListOf(defaultLists, m.baseUnitCode);
        bool matched = false;
        for (std::size_t i = 0; i < units.size(); ++i) {
            if (units[i].baseUnitCode != m.baseUnitCode) {
                continue;
            }
            matched = true;
            _stClassUnit& u = units[i];
            UnitViewpointList& l = lists[i];
            const bool scores = u.scoresEntered;
            bool structural = false;
            bool replace = false;
            if (v && l.size() == v->size()) {
                // Records are compared position by position here, not in any order as in
                // ResetToDefaults.
                for (std::size_t p = 0; p < v->size() && !structural && !replace; ++p) {
                    if (isLeadingEmpty(*v, p, m_subject)) {
                        continue;
                    }
                    const _stUnitViewpoint& d = (*v)[p];
                    if (!sameShape(l[p], d)) {
                        (scores ? structural : replace) = true;
                    } else if (l[p].expectedScore != d.expectedScore) {
                        // A new expected score does not invalidate scores already entered, so it
                        // is taken over in place.
                        if (scores) {
                            l[p].expectedScore = d.expectedScore;
                            changed = true;
                        } else {
                            replace = true;
                        }
                    }
                }
            } else if (v) {
                (scores ? structural : replace) = true;
            }
            if (structural) {
                // Only the last unit of a base may bring forth a new version. An older one with
                // outdated viewpoints is skipped, or each update would add another copy although
                // the latest version already follows it.
                const bool later =
                    std::any_of(units.begin() + static_cast<long>(i) + 1, units.end(),
                                [&m](const _stClassUnit& o) { return o.baseUnitCode == m.baseUnitCode; });
                if (later) {
                    continue;
                }
                _stClassUnit version = m;
                // The new version stays in the term where the class has put the old one.
                version.threeTermPeriod = u.threeTermPeriod;
                version.twoTermPeriod = u.twoTermPeriod;
                // The insertion can invalidate u, l and the positions in the loop, so neither may
                // be used after it; the loop ends here.
                if (const UnitUpdateOutcome outcome = add(version, v, true); outcome != UnitUpdateOutcome::Changed) {
                    return outcome;
                }
                break;
            }
            if (replace) {
                // The unit keeps its code and gets the default viewpoints. The code waits in a
                // local list until the whole update has succeeded.
                l = listFor(v, u.unitCode);
                replaced << u.unitCode;
                changed = true;
            } else if (v && l.size() == v->size()) {
                for (std::size_t p = 0; p < v->size(); ++p) {
                    if (isLeadingEmpty(*v, p, m_subject)) {
                        continue;
                    }
                    const _stUnitViewpoint& d = (*v)[p];
                    _stUnitViewpoint& o = l[p];
                    const auto take = [&changed](int& mine, int theirs) {
                        if (mine != theirs) {
                            mine = theirs;
                            changed = true;
                        }
                    };
                    take(o.expectedScore, d.expectedScore);
                    take(o.thresholdA, d.thresholdA);
                    take(o.thresholdB, d.thresholdB);
                    // With other level counts C and D are not compared, so a difference there does
                    // not count as a change.
                    if (five) {
                        take(o.thresholdC, d.thresholdC);
                        take(o.thresholdD, d.thresholdD);
                    }
                }
            }
            // Name and count follow the master; term, weight and the use mark stay as the class
            // has set them.
            if (u.unitName != m.unitName || u.count != m.count) {
                u.unitName = m.unitName;
                u.count = m.count;
                changed = true;
            }
            if (u.thresholdA != m.thresholdA || u.thresholdB != m.thresholdB) {
                u.thresholdA = m.thresholdA;
                u.thresholdB = m.thresholdB;
                changed = true;
            }
            if (five && (u.thresholdC != m.thresholdC || u.thresholdD != m.thresholdD)) {
                u.thresholdC = m.thresholdC;
                u.thresholdD = m.thresholdD;
                changed = true;
            }
        }
        // No unit of the class has this base code, so the default comes in as a new unit under its
        // own code.
        if (!matched) {
            if (const UnitUpdateOutcome outcome = add(m, v, false); outcome != UnitUpdateOutcome::Changed) {
                return outcome;
            }
        }
    }
    // Nothing differed, so neither the order nor the lists of codes are touched.
    if (!changed) {
        return UnitUpdateOutcome::Unchanged;
    }
    m_units = std::move(units);
    m_lists = std::move(lists);
    // Replaced units are not listed as deleted, since only units without scores get here.
    for (const QString& code : replaced) {
        addReplaced(code);
    }
    Renumber();
    m_opinionPending = true;
    return UnitUpdateOutcome::Changed;
}

}  // namespace settings
