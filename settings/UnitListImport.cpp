/*
 * Turns one subject's sheet into the units, viewpoints and sentences the class is to hold, without
 * writing anything. ReadUnitListSheet leads: it notes where self-made rows stand, reads and checks
 * the rows, pairs them with the class's own units by name, and merges them with the units that
 * stay. Only then does each imported row have a unit code, which its viewpoints and sentences
 * need. The first bad cell ends the work and is returned with its row and column for the message.
 */
#include "settings/UnitListImport.h"

#include "controls/grid/GridCellValidation.h"
#include "platform/text/Halfwidth.h"
#include "platform/text/WholeCharacters.h"
#include "settings/NewUnitThresholds.h"
#include "settings/TestDataNames.h"
#include "settings/UnitListWorkbookIds.h"
#include "settings/ViewpointShape.h"
#include "store/ClassValues.h"

#include <algorithm>
#include <set>

namespace settings::unitlist {

namespace {

// Columns count from 1, so the locks end at column 9 and the viewpoint blocks begin right after
// them at 10.
enum Column { kName = 1, kTerm, kCount, kWeight, kUsed, kSelfMade, kScoreLock, kAttitudeLock, kPointsLock };

constexpr int kMaxNameChars = 30;
// The count is held to two limits: this one on its size by byteCount, the next on the characters
// stored.
constexpr int kMaxCountUnits = 3;
constexpr int kMaxCountChars = 10;
constexpr int kMaxWeightChars = 3;
constexpr int kMaxHeadingChars = 13;
// Place and length of the serial within a code built by ImportedUnitCode.
constexpr int kSerialAt = 7;
constexpr int kSerialLength = 3;
constexpr char16_t kHalfKatakanaFirst = u'\uFF61';
constexpr char16_t kHalfKatakanaLast = u'\uFF9F';
constexpr char16_t kCellErrorFormat[] = u"読み込みに失敗しました。\n｢%1｣の値が不正です。\n%2行目";

// The codes of a class's terms. Their order also fixes which inner list of the row positions
// belongs to which term.
std::vector<int> classTerms(bool twoTerms) {
    return twoTerms ? std::vector<int>{4, 5} : std::vector<int>{1, 2, 3};
}

// A figure's cell as read: a teacher adding a unit may type its figures with the input method on.
QString figureCell(const SheetCells& cells, int row, int column) {
    return platform::text::toHalfwidthNumber(cells(row, column));
}

// Accepts only 0 to 9 of ASCII; QChar alone would also take digits of other scripts, so callers
// bring full-width text to half width first.
bool oneDigit(const QString& text) {
    return text.size() == 1 && text[0] >= u'0' && text[0] <= u'9';
}

// A flag cell: exactly one digit, 0 or 1.
std::optional<bool> flag(const QString& cell) {
    const QString text = platform::text::toHalfwidthAscii(cell);
    // An empty cell is not a 0: it gives no value, which the callers report as an error.
    if (!oneDigit(text) || text[0] > u'1') {
        return std::nullopt;
    }
    return text[0] == u'1';
}

bool hasHalfWidthKatakana(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= kHalfKatakanaFirst && c.unicode() <= kHalfKatakanaLast; });
}

// A unit has a period for each term system; the class's own system decides which one counts.
int termOf(const classcontext::_stClassUnit& unit, bool twoTerms) {
    return twoTerms ? unit.twoTermPeriod : unit.threeTermPeriod;
}

bool chosenTerm(const MergeInput& input, int term) {
    const auto& chosen = input.terms.chosen;
    return std::find(chosen.begin(), chosen.end(), term) != chosen.end();
}

// A unit of the merged list and the imported row it came from (-1: a unit the class keeps as it is).
struct MergedUnit {
    classcontext::_stClassUnit unit;
    int imported = -1;
};

// Builds one term's final list from the units the class has and the imported rows. Existing units
// 1, 2, 3 and imported rows a, b with positions 2 and 5 give 1, a, 2, 3, b.
std::vector<MergedUnit> mergeTerm(const MergeInput& input, int term, const std::vector<ImportedUnit>& imported,
                                  const std::vector<int>& positions) {
    std::vector<MergedUnit> existing;
    for (classcontext::_stClassUnit& unit : input.classUnits(term)) {
        existing.push_back({std::move(unit)});
    }
    // The sheet has no say in a term the user did not choose, so even its self-made units stay.
    if (!chosenTerm(input, term)) {
        return existing;
    }
    // The sheet's rows replace the class's self-made units. Those matched by name come back
    // through the imported rows, with their codes.
    std::erase_if(existing, [](const MergedUnit& entry) { return entry.unit.selfMade; });
    std::vector<MergedUnit> mine;
    for (std::size_t i = 0; i < imported.size(); ++i) {
        if (termOf(imported[i].unit, input.terms.twoTerms) == term) {
            mine.push_back({imported[i].unit, static_cast<int>(i)});
        }
    }
    // No self-made row for a chosen term means that only the units which are not self-made remain.
    if (mine.empty()) {
        return existing;
    }
    // Without a maker test in the term, the units that are not self-made go as well and the
    // imported ones make up the whole list.
    if (!input.makerTerm(term)) {
        return mine;
    }
    std::vector<MergedUnit> merged;
    std::size_t next = 0;
    std::size_t kept = 0;
    for (int position = 1; next < mine.size() || kept < existing.size(); ++position) {
        const bool importedHere = next < mine.size() && next < positions.size() && positions[next] == position;
        // When the kept units run out, the remaining imported ones follow in their order whatever
        // their positions. An imported unit without a position waits until then.
        if (kept >= existing.size() || (importedHere && next < mine.size())) {
            merged.push_back(mine[next++]);
        } else {
            merged.push_back(existing[kept++]);
        }
    }
    return merged;
}

// What a row carries of its unit replaces the matched unit's own values. The row's term is the unit's already; the
// other term system's period, which the sheet does not carry, stays.
void takeSheetValues(classcontext::_stClassUnit& unit, const classcontext::_stClassUnit& row) {
    // The code, the thresholds and the entered flags are left alone, so the unit stays tied to its
    // scores.
    unit.unitName = row.unitName;
    unit.count = row.count;
    unit.weight = row.weight;
    unit.used = row.used;
    unit.selfMade = true;
    unit.scoreLocked = row.scoreLocked;
    unit.attitudeLocked = row.attitudeLocked;
    unit.pointsLocked = row.pointsLocked;
}

}  // namespace

// Subject 10, grade 3 and serial 7 give "001003000701". The serial is at places 7 to 9, where
// MergeImportedUnits reads it back; this holds for subjects up to 99, one-digit grades and serials
// up to 999.
QString ImportedUnitCode(int subjectCode, int grade, int serial) {
    return QString::asprintf("00%2d0%1d0%03d01", subjectCode, grade, serial);
}

// Gives for each term the places of the self-made rows among all rows of that term. Rows of terms
// 1, 1, 1, 2, 2 with self-made flags 0, 1, 0, 1, 0 give {2}, {1} and, for term 3, an empty list.
// Nothing is reported from here; ReadUnitRows judges the cells.
std::vector<std::vector<int>> ReadSelfMadeRowPositions(const SheetCells& cells, bool twoTerms) {
    const std::vector<int> terms = classTerms(twoTerms);
    std::vector<std::vector<int>> positions(terms.size());
    QChar previous;
    int position = 0;
    for (int row = kFirstUnitRow;; ++row) {
        const QString term = figureCell(cells, row, kTerm);
        if (term.isEmpty()) {
            break;
        }
        // Counting starts again whenever the term differs from the row above.
        position = term[0] == previous ? position + 1 : 1;
        previous = term[0];
        // A term the class does not have gives an index one past the end, and the row is then not
        // noted.
        const auto index = std::find(terms.begin(), terms.end(), term[0].digitValue()) - terms.begin();
        if (figureCell(cells, row, kSelfMade).left(1) == u"1"_qs && index < static_cast<qsizetype>(terms.size())) {
            positions[index].push_back(position);
        }
    }
    return positions;
}

// Returns only the self-made rows of the chosen terms. Other rows are still checked up to the
// point where they are passed over, so a bad cell in one of them can refuse the sheet.
std::variant<std::vector<ImportedUnit>, CellError> ReadUnitRows(const SheetCells& cells, int subjectCode,
                                                                const ImportTerms& terms) {
    const std::vector<int> classTermList = classTerms(terms.twoTerms);
    std::vector<ImportedUnit> units;
    for (int row = kFirstUnitRow; row <= kLastUnitRow; ++row) {
        classcontext::_stClassUnit unit;
        unit.unitName = cells(row, kName);
        // The name is checked before the term, so a bad name is an error even in a row whose empty
        // term would have ended the list.
        if (platform::text::countCharacters(unit.unitName) > kMaxNameChars || hasHalfWidthKatakana(unit.unitName)) {
            return CellError{row, kName};
        }
        const QString termText = figureCell(cells, row, kTerm);
        if (termText.isEmpty()) {
            break;
        }
        // 0 stands for unreadable text; it is no term of a class, so the next test refuses it.
        const int term = oneDigit(termText) ? termText[0].digitValue() : 0;
        if (std::find(classTermList.begin(), classTermList.end(), term) == classTermList.end()) {
            return CellError{row, kTerm};
        }
        if (std::find(terms.chosen.begin(), terms.chosen.end(), term) == terms.chosen.end()) {
            continue;
        }
        (terms.twoTerms ? unit.twoTermPeriod : unit.threeTermPeriod) = term;
        const QString count = cells(row, kCount);
        if (controls::byteCount(count) > kMaxCountUnits) {
            return CellError{row, kCount};
        }
        unit.count = platform::text::cutCharacters(count, kMaxCountChars);
        const QString weight = figureCell(cells, row, kWeight);
        // An empty weight passes this test and becomes 0.
        if (weight.size() > kMaxWeightChars ||
            !std::all_of(weight.begin(), weight.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
            return CellError{row, kWeight};
        }
        unit.weight = weight.toInt();
        const std::optional<bool> used = flag(cells(row, kUsed));
        if (!used) {
            return CellError{row, kUsed};
        }
        const std::optional<bool> selfMade = flag(cells(row, kSelfMade));
        if (!selfMade) {
            return CellError{row, kSelfMade};
        }
        // A row that is not self-made needs a valid count, weight and used flag, but its lock
        // cells are never looked at.
        if (!*selfMade) {
            continue;
        }
        std::optional<bool> locks[3];
        const int lockColumns[] = {kScoreLock, kAttitudeLock, kPointsLock};
        for (int i = 0; i < 3; ++i) {
            locks[i] = flag(cells(row, lockColumns[i]));
            if (!locks[i]) {
                return CellError{row, lockColumns[i]};
            }
        }
        unit.used = *used;
        unit.selfMade = true;
        unit.scoreLocked = *locks[0];
        unit.attitudeLocked = *locks[1];
        unit.pointsLocked = *locks[2];
        unit.subjectCode = subjectCode;
        unit.tallied = true;
        // The row number goes along because the viewpoints and sentences are read later from the
        // same row, when the list no longer shows where the unit came from.
        units.push_back({unit, row});
    }
    return units;
}

// Pairs the imported rows with the class's self-made units of the same term and name, and changes
// the rows in place. A matched row becomes the class's unit with the sheet's values put in.
// Returned are the class's self-made units of the chosen terms that no row stands for.
std::vector<classcontext::_stClassUnit> MatchImportedUnits(const MergeInput& input,
                                                           std::vector<ImportedUnit>& imported) {
    std::vector<classcontext::_stClassUnit> unmatched;
    const classdata::EvaluationThresholds fresh = NewUnitThresholds(input.evaluationLevels);
    for (const int term : classTerms(input.terms.twoTerms)) {
        if (!chosenTerm(input, term)) {
            continue;
        }
        std::vector<classcontext::_stClassUnit> own = input.classUnits(term);
        // The caller's function may give units of other kinds or terms; only self-made ones of
        // this term can be matched.
        std::erase_if(own, [&](const classcontext::_stClassUnit& unit) {
            return !unit.selfMade || termOf(unit, input.terms.twoTerms) != term;
        });
        std::vector<bool> taken(own.size(), false);
        for (ImportedUnit& row : imported) {
            if (termOf(row.unit, input.terms.twoTerms) != term) {
                continue;
            }
            std::size_t i = 0;
            // A unit is used once, so equal names pair up in order: with two class units and three
            // rows of one name, the third row is a new unit.
            while (i < own.size() && (taken[i] || own[i].unitName != row.unit.unitName)) {
                ++i;
            }
            if (i < own.size()) {
                taken[i] = true;
                classcontext::_stClassUnit unit = own[i];
                takeSheetValues(unit, row.unit);
                row.unit = std::move(unit);
            } else {
                // An empty code marks a new unit. MergeImportedUnits gives it one, and
                // ReadUnitListSheet tells new from kept by it.
                row.unit.unitCode.clear();
                row.unit.thresholdA = fresh.a, row.unit.thresholdB = fresh.b;
                row.unit.thresholdC = fresh.c, row.unit.thresholdD = fresh.d;
            }
        }
        for (std::size_t i = 0; i < own.size(); ++i) {
            if (!taken[i]) {
                unmatched.push_back(own[i]);
            }
        }
    }
    return unmatched;
}

// Joins the merged lists of all terms, numbers the units and gives the new ones their codes. When
// asked, it also reports in codes, at the index of each imported row, the code that row's unit
// ended up with.
std::vector<classcontext::_stClassUnit> MergeImportedUnits(const MergeInput& input,
                                                           const std::vector<ImportedUnit>& imported,
                                                           const std::vector<std::vector<int>>& positions,
                                                           std::vector<QString>* codes) {
    std::vector<MergedUnit> merged;
    const std::vector<int> terms = classTerms(input.terms.twoTerms);
    for (std::size_t i = 0; i < terms.size(); ++i) {
        const std::vector<int> none;
        std::vector<MergedUnit> part = mergeTerm(input, terms[i], imported, i < positions.size() ? positions[i] : none);
        merged.insert(merged.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
    // Gathered over all terms before any code is given, since a new unit in the first term must
    // not take a serial used in a later one. Units that dropped out are not in the list, so their
    // serials are free again.
    std::set<int> serials;
    for (const MergedUnit& entry : merged) {
        if (entry.unit.selfMade && entry.unit.unitCode.startsWith(u"00"_qs)) {
            serials.insert(entry.unit.unitCode.mid(kSerialAt, kSerialLength).toInt());
        }
    }
    if (codes) {
        codes->assign(imported.size(), QString());
    }
    std::vector<classcontext::_stClassUnit> units;
    int order = 0;
    for (MergedUnit& entry : merged) {
        classcontext::_stClassUnit& unit = entry.unit;
        // The order runs on across the terms: three units in term 1 make the first unit of term 2
        // number 4.
        unit.order = ++order;
        if (unit.selfMade && unit.unitCode.isEmpty()) {
            int serial = 1;
            // Takes the lowest free serial: with 1, 2 and 4 in use, the first new unit gets 3 and
            // the next 5.
            while (serials.contains(serial)) {
                ++serial;
            }
            serials.insert(serial);
            unit.unitCode = ImportedUnitCode(input.subjectCode, input.grade, serial);
        }
        // Has to be done before the unit is moved into the result, after which its code can no
        // longer be read here.
        if (codes && entry.imported >= 0) {
            (*codes)[static_cast<std::size_t>(entry.imported)] = unit.unitCode;
        }
        units.push_back(std::move(unit));
    }
    return units;
}

// The column is named by the sheet's own heading. Line breaks inside the heading cell are taken
// out so that it fits into one line of the message.
QString CellErrorMessage(const SheetCells& cells, const CellError& error) {
    QString heading = platform::text::cutCharacters(cells(kHeadingRow, error.column), kMaxHeadingChars);
    heading.remove(u'\r').remove(u'\n');
    return QString::fromUtf16(kCellErrorFormat).arg(heading).arg(error.row);
}

namespace {

constexpr int kBlockCount = 5;
// Five blocks of seven columns take 10 to 44, and the 言語 blocks start right after them. A block
// holds name, back flag, full marks and expected score, then from offset 4 the sentences for A, B
// and C.
constexpr int kFirstBlockColumn = 10;  // J
constexpr int kBlockWidth = 7;
constexpr int kSentenceOffset = 4;
constexpr int kFirstLanguageColumn = 45;  // AS
// An order number, then the three sentences.
constexpr int kLanguageBlockWidth = 4;
constexpr int kMaxMarksDigits = 3;
// What the class stores of a standard sentence (the sentence screen keeps 52 characters), so that a sheet the class
// wrote reads back.
constexpr int kMaxSentenceChars = 52;
constexpr int kJapaneseSubject = 10;
constexpr int kAttitudeViewpoint = 101;
using store::classxml::kKanjiViewpoint;
using store::classxml::kLanguageViewpoint;
using store::classxml::kWordsViewpoint;
// The sign of a place not in use, which ends a series of blocks; an empty cell is a value and does
// not end it.
const QString kNoValue = u"-"_qs;
const QString kGrades[] = {u"A"_qs, u"B"_qs, u"C"_qs};

// Up to three digits: "100" gives 100 and "1000" is refused. An empty cell gives 0, so a caller to
// whom empty means something else must test for it first.
std::optional<int> marks(const QString& cell) {
    const QString text = platform::text::toHalfwidthAscii(cell);
    if (text.size() > kMaxMarksDigits ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return std::nullopt;
    }
    return text.toInt();
}

// The thresholds of a unit's viewpoints, which the sheet does not carry: a viewpoint the class's unit has keeps its
// own; any other takes the unit's, as the unit settings screen gives a viewpoint it adds.
class ViewpointThresholds {
public:
    ViewpointThresholds(const classcontext::_stClassUnit& unit, std::vector<classcontext::_stUnitPointEval> own)
        : m_unit{unit.thresholdA, unit.thresholdB, unit.thresholdC, unit.thresholdD}, m_own(std::move(own)) {}

    // Sets only the thresholds, looking up the record by its viewpoint code, which must therefore
    // be filled in already.
    void Give(classcontext::_stUnitPointEval& record) const {
        const auto found = std::find_if(m_own.begin(), m_own.end(), [&](const classcontext::_stUnitPointEval& v) {
            return v.viewpointCode == record.viewpointCode;
        });
        const classdata::EvaluationThresholds t = found == m_own.end() ? m_unit : classdata::ThresholdsOf(*found);
        record.thresholdA = t.a, record.thresholdB = t.b, record.thresholdC = t.c, record.thresholdD = t.d;
    }

private:
    classdata::EvaluationThresholds m_unit;
    std::vector<classcontext::_stUnitPointEval> m_own;
};

// The names, the back flag and the thresholds are left for the caller to fill in.
classcontext::_stUnitPointEval viewpointRecord(const QString& unitCode, int subjectCode, int code, int rank) {
    classcontext::_stUnitPointEval record;
    record.unitCode = unitCode;
    record.subjectCode = subjectCode;
    record.viewpointCode = code;
    record.rank = rank;
    record.fullMarks = 0;
    record.expectedScore = 0;
    return record;
}

// The pair 151 and 152 stands in the list as one 言語 record before them, which carries their marks.
void addLanguageViewpoint(std::vector<classcontext::_stUnitPointEval>& unitRecords,
                          const classcontext::_stUnitPointEval& current, int& rank,
                          const ViewpointThresholds& thresholds) {
    // Called before the part itself is added. A first part with 50 marks, 40 expected, makes a 言語
    // record with the same figures; the second part with 30 and 20 raises it to 80 and 60.
    const std::size_t n = unitRecords.size();
    const int other = current.viewpointCode == kKanjiViewpoint ? kWordsViewpoint : kKanjiViewpoint;
    // The other part must stand directly before this one and on the same side; otherwise a new 言語
    // record begins. At least three records are needed, as the attitude viewpoint is always the
    // first.
    if (n >= 3 && unitRecords[n - 2].viewpointCode == kLanguageViewpoint && unitRecords[n - 1].viewpointCode == other &&
        unitRecords[n - 1].back == current.back) {
        classcontext::_stUnitPointEval& language = unitRecords[n - 2];
        language.fullMarks += current.fullMarks;
        // 言語 expects what its parts expect; a part without an expected score adds nothing.
        if (current.expectedScore >= 0) {
            // A 言語 record starts at -1 when its first part expects nothing, and that must not be
            // counted: -1 and then 20 give 20. If both parts have -1, it stays -1.
            language.expectedScore = std::max(language.expectedScore, 0) + current.expectedScore;
        }
        return;
    }
    classcontext::_stUnitPointEval language =
        viewpointRecord(current.unitCode, kJapaneseSubject, kLanguageViewpoint, rank++);
    language.viewpointName = store::classxml::kLanguageViewpointName;
    language.back = current.back;
    language.fullMarks = current.fullMarks;
    language.expectedScore = current.expectedScore;
    thresholds.Give(language);
    unitRecords.push_back(language);
}

// Fills unitRecords with the attitude viewpoint at rank 0, followed by the row's blocks ranked
// from 1 without gaps. readOpinions relies on this layout when it starts at index 1.
std::optional<CellError> readViewpoints(const SheetCells& cells, const SheetInput& input, int row,
                                        const QString& unitCode, const ViewpointThresholds& thresholds,
                                        std::vector<classcontext::_stUnitPointEval>& unitRecords) {
    const int subject = input.merge.subjectCode;
    classcontext::_stUnitPointEval attitude = viewpointRecord(unitCode, subject, 0, 0);
    attitude.viewpointName = AttitudeNameOf(subject);
    attitude.viewpointCode = input.viewpointCode(attitude.viewpointName);
    // The attitude viewpoint has no marks, as the unit settings screen makes it.
    attitude.expectedScore = -1;
    thresholds.Give(attitude);
    unitRecords.push_back(attitude);
    int rank = 1;
    bool backSeen = false;
    for (int block = 0; block < kBlockCount; ++block) {
        const int first = kFirstBlockColumn + block * kBlockWidth;
        QString texts[4];
        for (int i = 0; i < 4; ++i) {
            texts[i] = cells(row, first + i);
            // The sign in any of the four cells ends the viewpoints without an error. All four are
            // looked at first, so a block that is not in use is never judged by its other cells.
            if (texts[i] == kNoValue) {
                return std::nullopt;
            }
        }
        classcontext::_stUnitPointEval record = viewpointRecord(unitCode, subject, input.viewpointCode(texts[0]), 0);
        record.viewpointName = texts[0];
        // -1 means that the subject has no viewpoint of this name.
        if (record.viewpointCode == -1) {
            return CellError{row, first};
        }
        const std::optional<bool> back = flag(texts[1]);
        // Blocks of the front side must come before those of the back: flags 0, 0, 1 pass, while
        // 0, 1, 0 are refused at the third block.
        if (!back || (backSeen && !*back)) {
            return CellError{row, first + 1};
        }
        backSeen = backSeen || *back;
        record.back = *back;
        const std::optional<int> fullMarks = marks(texts[2]);
        if (!fullMarks) {
            return CellError{row, first + 2};
        }
        // An empty cell is a viewpoint without an expected score, as the sheet writes one.
        const std::optional<int> expected = texts[3].isEmpty() ? std::optional<int>(-1) : marks(texts[3]);
        // The -1 of a missing expected score is below any full marks and passes.
        if (!expected || *expected > *fullMarks) {
            return CellError{row, first + 3};
        }
        record.fullMarks = *fullMarks;
        record.expectedScore = *expected;
        thresholds.Give(record);
        if (subject == kJapaneseSubject &&
            (record.viewpointCode == kKanjiViewpoint || record.viewpointCode == kWordsViewpoint)) {
            addLanguageViewpoint(unitRecords, record, rank, thresholds);
        }
        // The rank is taken only now, because a 言語 record added just above has used one up.
        record.rank = rank++;
        unitRecords.push_back(record);
    }
    return std::nullopt;
}

// The order number a 言語 record is known by: one more than the viewpoints before it other than the attitude and
// the 言語 records.
int languageOrder(const std::vector<classcontext::_stUnitPointEval>& unitRecords, std::size_t index) {
    // For the attitude viewpoint, one plain viewpoint and then a 言語 record, the order is 2. A
    // further 言語 record after that one's two parts would have 4.
    int order = 1;
    for (std::size_t i = 0; i < index; ++i) {
        const int code = unitRecords[i].viewpointCode;
        order += unitRecords[i].rank > 0 && code != kAttitudeViewpoint && code != kLanguageViewpoint ? 1 : 0;
    }
    return order;
}

// Adds the row's sentences to opinions, each tied to the rank and code of its viewpoint. The
// records must be the complete ones from readViewpoints for the same row, since the blocks are
// matched to them by position.
std::optional<CellError> readOpinions(const SheetCells& cells, int row, int subject,
                                      const std::vector<classcontext::_stUnitPointEval>& unitRecords,
                                      std::vector<UnitOpinion>& opinions) {
    const auto add = [&](const classcontext::_stUnitPointEval& record, int column,
                         int grade) -> std::optional<CellError> {
        const QString text = cells(row, column);
        if (platform::text::countCharacters(text) > kMaxSentenceChars) {
            return CellError{row, column};
        }
        // An empty sentence is added as well and not passed over.
        opinions.push_back({record.unitCode, record.rank, record.viewpointCode, kGrades[grade], text, subject});
        return std::nullopt;
    };
    std::vector<std::size_t> language;
    std::size_t next = 1;  // the records after the attitude viewpoint, in rank order
    for (int block = 0; block < kBlockCount; ++block) {
        const int first = kFirstBlockColumn + block * kBlockWidth + kSentenceOffset;
        if (cells(row, first) == kNoValue) {
            break;
        }
        // 言語 records have no block among the first five, so they are stepped over here and
        // remembered for the blocks further right. As each stands before its parts, the step also
        // brings next to the viewpoint the block belongs to.
        while (next < unitRecords.size() && unitRecords[next].viewpointCode == kLanguageViewpoint) {
            language.push_back(next++);
        }
        if (next >= unitRecords.size()) {
            break;  // sentences of a block without a viewpoint mean nothing
        }
        for (int grade = 0; grade < 3; ++grade) {
            // The sign in a sentence cell ends the whole row, the 言語 blocks included; sentences
            // already added stay.
            if (cells(row, first + grade) == kNoValue) {
                return std::nullopt;
            }
            if (const auto error = add(unitRecords[next], first + grade, grade)) {
                return error;
            }
        }
        ++next;
    }
    // The 言語 blocks follow when the unit has 言語 records; one past them is refused.
    for (std::size_t i = 0; !language.empty() && i < static_cast<std::size_t>(kBlockCount); ++i) {
        const int first = kFirstLanguageColumn + static_cast<int>(i) * kLanguageBlockWidth;
        if (cells(row, first) == kNoValue) {
            break;
        }
        const QString order = figureCell(cells, row, first);
        // The block must carry the order number of the 言語 record it is matched to, which catches
        // blocks that are shifted or out of order.
        if (i >= language.size() || !oneDigit(order) || order.toInt() != languageOrder(unitRecords, language[i])) {
            return CellError{row, first};
        }
        for (int grade = 0; grade < 3; ++grade) {
            if (const auto error = add(unitRecords[language[i]], first + 1 + grade, grade)) {
                return error;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// The steps depend on each other: matching gives known rows their codes, merging gives the new
// rows theirs, and only then can viewpoints and sentences be tied to a unit.
SheetRead ReadUnitListSheet(const SheetCells& cells, const SheetInput& input) {
    const std::vector<std::vector<int>> positions = ReadSelfMadeRowPositions(cells, input.merge.terms.twoTerms);
    auto rows = ReadUnitRows(cells, input.merge.subjectCode, input.merge.terms);
    if (const CellError* error = std::get_if<CellError>(&rows)) {
        return *error;
    }
    // Refers into rows and is changed by the matching below; everything after that sees the
    // matched units.
    std::vector<ImportedUnit>& imported = std::get<std::vector<ImportedUnit>>(rows);
    const std::vector<classcontext::_stClassUnit> unmatched = MatchImportedUnits(input.merge, imported);
    SubjectImport result;
    std::vector<QString> codes;
    result.units = MergeImportedUnits(input.merge, imported, positions, &codes);
    // Counts the subject's whole merged list, with the units of unchosen terms and those not
    // self-made.
    if (static_cast<int>(result.units.size()) > kMaxUnitsPerSubject) {
        return UnitLimitReached{};
    }
    EnteredUnitsMissing missing;
    for (const classcontext::_stClassUnit& unit : unmatched) {
        // A class unit missing from the sheet simply drops out, unless scores or attitude were
        // entered for it; then the whole sheet is refused.
        if (unit.scoresEntered || unit.attitudeEntered) {
            missing.units.push_back(unit);
        }
    }
    if (!missing.units.empty()) {
        return missing;
    }
    // Used at the end to tell imported units from the rest of the list.
    std::set<QString> importedCodes(codes.begin(), codes.end());
    for (const ImportedUnit& row : imported) {
        // The merge gave new codes only to its own copies, so a code found here means the row was
        // matched to a unit of the class.
        if (!row.unit.unitCode.isEmpty()) {
            result.kept << row.unit.unitCode;
        }
    }
    // First every row's viewpoints, then every row's sentences; each row describes the unit it stands for.
    std::vector<std::vector<classcontext::_stUnitPointEval>> records(imported.size());
    for (std::size_t n = 0; n < imported.size(); ++n) {
        // Looked up by code because the merged list has another order, and more units, than the
        // imported rows.
        const auto unit = std::find_if(result.units.begin(), result.units.end(),
                                       [&](const classcontext::_stClassUnit& u) { return u.unitCode == codes[n]; });
        // A new unit may have received the serial of a unit that dropped out. Asking for held
        // viewpoints by code alone could then bring up the old unit's, so only matched units ask.
        const bool kept = result.kept.contains(codes[n]);
        const std::vector<classcontext::_stUnitPointEval> held =
            kept ? input.keptViewpoints(codes[n]) : std::vector<classcontext::_stUnitPointEval>{};
        const ViewpointThresholds thresholds(unit == result.units.end() ? imported[n].unit : *unit, held);
        if (const auto error = readViewpoints(cells, input, imported[n].row, codes[n], thresholds, records[n])) {
            return *error;
        }
        if (kept && unit != result.units.end() && !ScoresStillFit(held, records[n])) {
            // The copy is taken while the flag is still set; the caller needs it to see whether
            // scores would be lost.
            result.rescored.push_back(*unit);
            unit->scoresEntered = false;
        }
    }
    for (std::size_t n = 0; n < imported.size(); ++n) {
        if (const auto error =
                readOpinions(cells, imported[n].row, input.merge.subjectCode, records[n], result.opinions)) {
            return *error;
        }
        result.viewpoints.insert(result.viewpoints.end(), records[n].begin(), records[n].end());
    }
    // Units not imported bring the viewpoints they already have, so that the result covers every
    // unit in its list.
    for (const classcontext::_stClassUnit& unit : result.units) {
        if (!importedCodes.contains(unit.unitCode)) {
            const std::vector<classcontext::_stUnitPointEval> kept = input.keptViewpoints(unit.unitCode);
            result.viewpoints.insert(result.viewpoints.end(), kept.begin(), kept.end());
        }
    }
    return result;
}

namespace {

// The units by term and name, one a line, the list cut after a few.
QString unitLines(const std::vector<classcontext::_stClassUnit>& units, bool twoTerms) {
    QStringList lines;
    for (const classcontext::_stClassUnit& unit : units) {
        // Tested before a line is added, so a list of exactly the limit is shown whole. Two units
        // beyond it give one last line that tells of 2 more.
        if (lines.size() == kListedMissingUnits) {
            lines << QString::fromUtf16(kMoreMissingUnits).arg(units.size() - kListedMissingUnits);
            break;
        }
        const int term = termOf(unit, twoTerms);
        const QString termName = twoTerms ? QString::fromUtf16(term == kTwoTermFirst ? kFirstHalf : kSecondHalf)
                                          : QString::fromUtf16(kTermNameFormat).arg(QChar(kFullWidthZero + term));
        lines << QString::fromUtf16(kMissingUnitFormat).arg(termName, unit.unitName);
    }
    return lines.join(u'\n');
}

}  // namespace

QString EnteredUnitsMissingMessage(const EnteredUnitsMissing& missing, bool twoTerms) {
    return QString::fromUtf16(kEnteredUnitsMissingMessage).arg(unitLines(missing.units, twoTerms));
}

QString RescoredUnitsQuestion(const std::vector<classcontext::_stClassUnit>& units, bool twoTerms) {
    return QString::fromUtf16(kRescoredUnitsQuestion).arg(unitLines(units, twoTerms));
}

}  // namespace settings::unitlist
