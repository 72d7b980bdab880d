/*
 * Turns pupils' questionnaire answers into an understanding and an action code per content item,
 * and from these works out class rates, comment texts, chart averages and marks. The constructor
 * reads the tables, then computes only if the reading succeeded; the other public results are
 * lookups or texts built on what it stored. A code of -1 means no answer, and the pupils with at
 * least one code are the divisor of the rates. TendencyOf is the exception: it goes back to the
 * raw answers. Lessons and items are numbered from 1 but stored from 0.
 */
#include "tests/support/TeacherMoral.h"

#include <algorithm>
#include <cmath>

namespace tests {

namespace {

constexpr int kBestCode = 8;
// These two index the pair of codes, sums, variances and rates alike, so understanding comes first
// wherever a pair is built.
constexpr int kUnderstanding = 0;
constexpr int kAction = 1;
// The first item of each viewpoint A to D.
constexpr int kFirstItem[4] = {1, 7, 12, 19};
constexpr int kItemsOfC = 7;

int number(const ClassTableRow& row, const QString& field, int none = -1) {
    bool ok = false;
    const int value = row.value(field).trimmed().toInt(&ok);
    return ok ? value : none;
}

QString bandField(int grade) {
    // The band names a column of the item table; grades 1 and 2 share one, 3 and 4 the next, and
    // higher grades the last.
    return grade <= 2 ? u"低学年"_qs : grade <= 4 ? u"中学年"_qs : u"高学年"_qs;
}

// The words of the grade the per-pupil sheet prints: a first grade's are the item's name.
QString gradeTextField(int grade) {
    static const char16_t* const kFields[] = {u"内容項目名", u"二年文言", u"三年文言",
                                              u"四年文言",   u"五年文言", u"六年文言"};
    // The clamp keeps the index inside the six names: a grade of 0 reads as 1 and 7 as 6.
    return QString::fromUtf16(kFields[std::clamp(grade, 1, 6) - 1]);
}

// A code as the rates count it: its share of the best code in whole percent, cut.
int percentOf(int code) {
    // Code 3 gives 300 / 8 = 37 and code 1 gives 12. The cut happens per pupil, before the rates
    // are summed.
    return code * 100 / kBestCode;
}

QString withoutLineFeeds(QString text) {
    return text.remove(u'\n');
}

// An item's spread for the comments' order: the two variances whose roots' mean it is (the understanding's twice for
// item 21).
struct Spread {
    Fraction a;
    Fraction b;
    long double value() const {
        return (std::sqrt(static_cast<long double>(a.num()) / static_cast<long double>(a.den())) +
                std::sqrt(static_cast<long double>(b.num()) / static_cast<long double>(b.den()))) /
               2;
    }
};
// -1, 0, 1 as the first spread is smaller, equal or larger: equal when made of the same variances, else by their
// roots' sums (which then differ by far more than the precision they are worked out in).
int compare(const Spread& x, const Spread& y) {
    // Tested on exact fractions, free of root rounding: variances (4, 9) and (9, 4) both mean a
    // spread of (2 + 3) / 2 = 2.5 and tie, leaving the item number to decide.
    if ((x.a == y.a && x.b == y.b) || (x.a == y.b && x.b == y.a)) {
        return 0;
    }
    const long double dx = x.value();
    const long double dy = y.value();
    return dx < dy ? -1 : dx > dy ? 1 : 0;
}

}  // namespace

// Keeps the lessons of one grade, keyed by lesson number; a later row with the same number
// replaces the earlier.
std::map<int, MoralLesson> ReadMoralLessons(const QString& masterArchive, int grade) {
    std::map<int, MoralLesson> lessons;
    for (const ClassTableRow& row : ReadDocumentTable(masterArchive, u"BaseXML.xml"_qs, u"道徳配点表"_qs)) {
        if (number(row, u"学年"_qs) != grade) {
            continue;
        }
        MoralLesson lesson;
        lesson.number = number(row, u"設問番号"_qs);
        lesson.items = {number(row, u"内容項目1"_qs), number(row, u"内容項目2"_qs)};
        for (int q = 1; q <= 3; ++q) {
            for (int a = 1; a <= 3; ++a) {
                // Three points per question, laid end to end: question 2, answer 3 lands at 3 * 1
                // + 3 - 1 = 5.
                lesson.points[static_cast<size_t>(3 * (q - 1) + a - 1)] =
                    ReadDecimal(row.value(u"設問%1回答%2"_qs.arg(q).arg(a)));
            }
        }
        // The number later serves to index a pupil's 60 answers in compute, so one out of range
        // must not enter the map.
        if (lesson.number >= 1 && lesson.number <= kMoralLessons) {
            lessons[lesson.number] = lesson;
        }
    }
    return lessons;
}

QString ShippedMasterArchive() {
    // The macro must expand to a string literal, because it is joined to the file name at compile
    // time.
    return QStringLiteral(TALLIARD_SHIPPED_ARCHIVES "/BaseXML.zip");
}

TeacherMoral::TeacherMoral(const TeacherGradebook& book, const QString& classArchive, const QString& masterArchive,
                           int publisher) {
    read(book, classArchive, masterArchive, publisher);
    if (m_ok) {
        compute();
    }
}

// The grade has to be set first, since it picks the item columns, the lessons and the materials.
// m_ok is set last, so an early return leaves compute unrun.
void TeacherMoral::read(const TeacherGradebook& book, const QString& classArchive, const QString& masterArchive,
                        int publisher) {
    if (!book.ok()) {
        return;
    }
    m_grade = book.grade();
    const QString master = u"BaseXML.xml"_qs;
    for (const ClassTableRow& row : ReadDocumentTable(masterArchive, master, u"道徳内容項目"_qs)) {
        const int item = number(row, u"内容項目番号"_qs);
        const QString band = row.value(bandField(m_grade));
        // An item marked neither "1" nor "0" goes into neither list: eligible() accepts it, but
        // itemName() is empty for it. That is why compute checks both.
        if (band == u"1") {
            m_items.push_back(
                {item, row.value(u"内容項目名"_qs).replace(u"\\n"_qs, u"\n"_qs), row.value(gradeTextField(m_grade))});
        } else if (band == u"0") {
            m_excluded.push_back(item);
        }
    }
    m_lessons = ReadMoralLessons(masterArchive, m_grade);
    for (const ClassTableRow& row : ReadDocumentTable(masterArchive, master, u"ハートチェック内容項目文言"_qs)) {
        // A blank code reads as -1 and so can match a missing answer in TendencyOf.
        m_wording.push_back({number(row, u"理解"_qs), number(row, u"行動"_qs), row.value(u"画像ファイル名"_qs),
                             row.value(u"コメント"_qs)});
    }
    QString publisherName;
    for (const ClassTableRow& row : ReadDocumentTable(masterArchive, master, u"道徳教科書会社"_qs)) {
        // The test for a negative publisher matters because a blank company number also reads as
        // -1 and would match it.
        if (publisher >= 0 && number(row, u"会社管理番号"_qs) == publisher) {
            publisherName = row.value(u"会社名"_qs);
            m_hasPublisher = true;
        }
    }
    if (m_hasPublisher) {
        for (const ClassTableRow& row : ReadDocumentTable(masterArchive, master, u"教科書内容"_qs)) {
            // Materials are tied to the publisher by its name, not its number, so the name has to
            // be found in the loop above first.
            if (row.value(u"準拠"_qs) == publisherName && number(row, u"学年"_qs) == m_grade) {
                m_materials.push_back(
                    {number(row, u"内容項目番号"_qs), number(row, u"教材番号"_qs), row.value(u"教材名"_qs)});
            }
        }
    }

    // Rule 17: the answers of the pupils still in the class; a later row of a pupil replaces an earlier one.
    std::map<int, bool> inClass;
    for (const TeacherGradebook::Pupil& p : book.roster()) {
        inClass[p.id] = !p.transferred;
    }
    for (const ClassTableRow& row : ReadClassTable(classArchive, u"ポートフォリオ所見"_qs)) {
        const int id = number(row, u"児童管理番号"_qs);
        // Skips pupils missing from the roster as well as transferred ones. The count test comes
        // first so that the lookup by [] does not insert an entry.
        if (!inClass.count(id) || !inClass[id]) {
            continue;
        }
        std::array<int, 60> answers{};
        for (int q = 1; q <= kMoralLessons; ++q) {
            for (int m = 1; m <= 3; ++m) {
                // Three answers per lesson: lesson 19, question 1 sits at 3 * 18 + 1 - 1 = 54.
                // compute and TendencyOf rely on the same layout.
                answers[static_cast<size_t>(3 * (q - 1) + m - 1)] = ReadAnswer(row.value(u"問%1_%2"_qs.arg(q).arg(m)));
            }
        }
        m_answers[id] = answers;
    }
    // Having no answers is not a failure; the comments handle that case through m_answered.
    m_ok = !m_items.empty() && !m_lessons.empty();
}

// How many items A to D have in the grade, counted from kFirstItem. In grades 1 and 2, A covers
// items 1 to 5 and B starts at 7 all the same, so item 6 is passed over.
std::array<int, 4> TeacherMoral::viewpointCounts() const {
    if (m_grade <= 2) {
        return {5, 4, 7, 3};
    }
    if (m_grade <= 4) {
        return {5, 5, 7, 3};
    }
    return {6, 5, 7, 4};
}

std::array<int, 60> TeacherMoral::answers(int pupil) const {
    const auto found = m_answers.find(pupil);
    if (found != m_answers.end()) {
        return found->second;
    }
    std::array<int, 60> none{};
    // -1 rather than 0-filled, though either reads as unanswered, since answers count from 1 up.
    none.fill(-1);
    return none;
}

// Meant to run once, as m_answered and the three lists are added to and not cleared. Codes come
// first, then rates over the final count, then the lists, which need the rates.
void TeacherMoral::compute() {
    // Rule 16: the codes of each lesson, the later lesson's where two name the same item.
    for (const auto& [pupil, answers] : m_answers) {
        std::array<Codes, kMoralContentItems> codes{};
        // 0 is a real code, the lowest, so a missing one has to be told apart as -1.
        codes.fill({-1, -1});
        bool any = false;
        for (const auto& [n, lesson] : m_lessons) {
            const auto answer = [&](int question) { return answers[static_cast<size_t>(3 * (n - 1) + question - 1)]; };
            const int understanding = answer(1) > 0 ? static_cast<int>(lesson.Points(1, answer(1)).Whole()) : -1;
            const int action =
                answer(2) > 0 && answer(3) > 0
                    ? static_cast<int>((lesson.Points(2, answer(2)) * lesson.Points(3, answer(3))).Whole())
                    : -1;
            for (const int item : lesson.items) {
                // Drops a blank second item, which reads as -1. The assignment below happens even
                // if the later lesson is unanswered, so its -1 replaces a code from an earlier
                // lesson.
                if (item >= 1 && item <= kMoralContentItems) {
                    codes[static_cast<size_t>(item - 1)] = {understanding, action};
                }
            }
        }
        for (const Codes& c : codes) {
            any = any || c[0] != -1 || c[1] != -1;
        }
        // Pupils without a single code are left out of m_codes, which keeps m_answered equal to
        // its size.
        if (any) {
            m_codes[pupil] = codes;
            ++m_answered;
        }
    }

    // Rule 17: each item's rates over every pupil who answered, half up.
    const int count = std::max(1, m_answered);
    std::array<Spread, kMoralContentItems> spreads{};
    std::array<Fraction, kMoralContentItems> differences{};
    for (int item = 1; item <= kMoralContentItems; ++item) {
        const size_t at = static_cast<size_t>(item - 1);
        std::array<Fraction, 2> variance{};
        std::array<std::int64_t, 2> sums{};
        for (const int kind : {kUnderstanding, kAction}) {
            std::vector<int> values;
            for (const auto& [pupil, codes] : m_codes) {
                const int code = codes[at][static_cast<size_t>(kind)];
                if (code != -1) {
                    values.push_back(percentOf(code));
                    sums[static_cast<size_t>(kind)] += percentOf(code);
                }
            }
            // Divides by all who answered anything, not by those with a code for this item. Codes
            // 8 and -1 give 100 / 2 = 50.
            const Fraction mean(sums[static_cast<size_t>(kind)], count);
            m_exactRates[at][static_cast<size_t>(kind)] = mean;
            Fraction squares;
            for (const int v : values) {
                squares += (Fraction(v) - mean) * (Fraction(v) - mean);
            }
            // Only pupils with a code add a square, yet the divisor is again the full count: for
            // codes 8 and -1 that is 50 * 50 / 2 = 1250.
            variance[static_cast<size_t>(kind)] = squares / Fraction(count);
            const std::int64_t sum = sums[static_cast<size_t>(kind)];
            // Half up in whole numbers: codes 8 and 2 give 100 + 25 = 125 over 2 pupils, (250 + 2)
            // / 4 = 63.
            m_rates[at][static_cast<size_t>(kind)] = sum == 0 ? 0 : static_cast<int>((2 * sum + count) / (2 * count));
        }
        // Built from the rounded rates and then cut: 63 and 50 give 56. Item 21 stands on its
        // understanding alone.
        m_combined[at] = item == kUnderstandingOnlyItem ? m_rates[at][0] : (m_rates[at][0] + m_rates[at][1]) / 2;
        spreads[at] =
            item == kUnderstandingOnlyItem ? Spread{variance[0], variance[0]} : Spread{variance[0], variance[1]};
        // Taken from the exact sums, so the gap list can tell apart items whose rounded rates are
        // equal.
        differences[at] = Fraction(sums[0] - sums[1], count);
    }

    // Rule 19: the three lists of the comments.
    std::vector<int> order(kMoralContentItems);
    for (int i = 0; i < kMoralContentItems; ++i) {
        order[static_cast<size_t>(i)] = i + 1;
    }
    const auto at = [](int item) { return static_cast<size_t>(item - 1); };
    std::vector<int> picked;
    // Appends up to three items. The low list takes the lowest combined rate, then the wider
    // spread, then the higher item number; the high list turns all three around.
    const auto fill = [&](std::vector<int>& list, bool low) {
        std::sort(order.begin(), order.end(), [&](int x, int y) {
            if (m_combined[at(x)] != m_combined[at(y)]) {
                return low ? m_combined[at(x)] < m_combined[at(y)] : m_combined[at(x)] > m_combined[at(y)];
            }
            const int spread = compare(spreads[at(x)], spreads[at(y)]);
            if (spread != 0) {
                return low ? spread > 0 : spread < 0;
            }
            // Item numbers differ, so this last step leaves no ties and the result does not depend
            // on how the previous sort left the order.
            return low ? x > y : x < y;
        });
        for (const int item : order) {
            if (list.size() == 3) {
                break;
            }
            if (item != kUnderstandingOnlyItem && eligible(item) && !itemName(item).isEmpty()) {
                list.push_back(item);
                // Remembered for the gap list, which leaves these items out. The low and high
                // lists do not check each other, so with few items one may stand in both.
                picked.push_back(item);
            }
        }
    };
    if (m_answered > 0) {
        fill(m_low, true);
        fill(m_high, false);
        std::sort(order.begin(), order.end(), [&](int x, int y) {
            return differences[at(x)] != differences[at(y)] ? differences[at(x)] > differences[at(y)] : x > y;
        });
        for (const int item : order) {
            const bool listed =
                std::any_of(m_items.begin(), m_items.end(), [&](const Item& i) { return i.number == item; });
            // The difference must be above zero, so the list can hold fewer than three items or
            // none, which GapComment reports as ありません.
            if (m_gap.size() < 3 && listed && std::find(picked.begin(), picked.end(), item) == picked.end() &&
                differences[at(item)] > Fraction(0) && item != kUnderstandingOnlyItem && eligible(item)) {
                m_gap.push_back(item);
            }
        }
    }
}

QString TeacherMoral::itemName(int item) const {
    for (const Item& i : m_items) {
        if (i.number == item) {
            return i.name;
        }
    }
    // An empty name also tells fill that the item does not belong to the grade.
    return {};
}

bool TeacherMoral::eligible(int item) const {
    return std::find(m_excluded.begin(), m_excluded.end(), item) == m_excluded.end();
}

// No value means the pupil gave no usable answer at all; a pupil with some answers gets the array,
// with -1 where a code is missing.
std::optional<std::array<TeacherMoral::Codes, kMoralContentItems>> TeacherMoral::codes(int pupil) const {
    const auto found = m_codes.find(pupil);
    if (found == m_codes.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::array<int, 2> TeacherMoral::rates(int item) const {
    // The item is not range-checked here or in the two lookups below: callers must pass 1 to
    // kMoralContentItems.
    return m_rates[static_cast<size_t>(item - 1)];
}

std::array<Fraction, 2> TeacherMoral::exactRates(int item) const {
    return m_exactRates[static_cast<size_t>(item - 1)];
}

int TeacherMoral::combined(int item) const {
    return m_combined[static_cast<size_t>(item - 1)];
}

QString TeacherMoral::comment(const QString& lead, const std::vector<int>& items, bool explain) const {
    if (m_answered == 0) {
        return lead + u"アンケートの回答が入力されていないため,わかりません。"_qs;
    }
    QString text = lead;
    if (items.empty()) {
        return text + u"ありません。\r\n\r\n"_qs;
    }
    for (const int item : items) {
        text += u'「' + withoutLineFeeds(itemName(item)) + u'」';
    }
    text += u"です。"_qs;
    if (explain) {
        text += u"これは,良い行為と知っていながら,行う自信がなかったり,迷いがあったりすることを表しています。"_qs;
    }
    text += u"\r\n\r\n"_qs;
    // The heading appears whenever a publisher was found, even if none of the items has a
    // material.
    if (m_hasPublisher) {
        text += u"・教科書との関連…"_qs;
        int appended = 0;
        for (const int item : items) {
            for (const Material& m : m_materials) {
                if (appended < 3 && m.item == item) {
                    text += u'「' + withoutLineFeeds(m.name) + u'」';
                    ++appended;
                    // One material per item, the first in table order, so three items show up to
                    // three different titles.
                    break;
                }
            }
        }
    }
    return text;
}

QString TeacherMoral::HighComment() const {
    return comment(u"道徳的価値の理解が高く,道徳的行為の実践意欲が高い内容項目は,"_qs, m_high, false);
}

QString TeacherMoral::LowComment() const {
    return comment(u"道徳的価値の理解が低く,道徳的行為の実践意欲が低い内容項目は,"_qs, m_low, false);
}

QString TeacherMoral::GapComment() const {
    return comment(u"道徳的価値の理解が高いのにも関わらず,道徳的行為の実践意欲が低い内容項目は,"_qs, m_gap, true);
}

QString TeacherMoral::ViewpointComment() const {
    if (m_answered == 0) {
        return u"アンケートの回答が入力されていないため,視点による傾向はわかりません。"_qs;
    }
    static const char16_t* const kNames[4] = {u"A 主として自分自身に関すること", u"Ｂ 主として人との関わりに関すること",
                                              u"Ｃ 主として集団や社会との関わりに関すること",
                                              u"Ｄ 主として生命や自然，崇高なものとの関わりに関すること"};
    const std::array<int, 4> counts = viewpointCounts();
    std::vector<std::pair<Fraction, QString>> means;
    for (int v = 0; v < 4; ++v) {
        std::int64_t sum = 0;
        for (int k = 0; k < counts[static_cast<size_t>(v)]; ++k) {
            sum += combined(kFirstItem[v] + k);
        }
        // Kept as fractions so that the test for equal means below is exact. These are means of
        // the combined rates, already rounded and cut.
        means.emplace_back(Fraction(sum, v == 2 ? kItemsOfC : counts[static_cast<size_t>(v)]),
                           QString::fromUtf16(kNames[v]));
    }
    std::sort(means.begin(), means.end(), [](const auto& x, const auto& y) {
        // Equal means fall back on the text order: if A and B tie for lowest, A is named, and if C
        // and D tie for highest, D is.
        return x.first != y.first ? x.first < y.first : x.second < y.second;
    });
    // After sorting, equal ends mean that all four are equal.
    if (means.front().first == means.back().first) {
        return u"道徳的価値の理解や,道徳的行為の実践意欲について, 視点による偏りは見られません。"_qs;
    }
    return u"全体として「%1」の意識が高く,「%2」の意識がやや低いようです。"_qs.arg(means.back().second,
                                                                                   means.front().second);
}

std::array<std::array<Fraction, 2>, 4> TeacherMoral::ChartAverages() const {
    const std::array<int, 4> counts = viewpointCounts();
    std::array<std::array<Fraction, 2>, 4> averages{};
    for (int v = 0; v < 4; ++v) {
        const int n = counts[static_cast<size_t>(v)];
        std::int64_t understanding = 0;
        std::int64_t action = 0;
        for (int k = 0; k < n; ++k) {
            understanding += rates(kFirstItem[v] + k)[0];
            action += rates(kFirstItem[v] + k)[1];
        }
        // Item 21 of D has no action rate.
        averages[static_cast<size_t>(v)] = {Fraction(understanding, n), Fraction(action, v == 3 ? n - 1 : n)};
    }
    return averages;
}

QString TeacherMoral::UnderstandingMark(int code) {
    static const std::map<int, QString> kMarks = {{8, u"◎"_qs}, {4, u"○"_qs}, {0, u"▲"_qs}};
    const auto found = kMarks.find(code);
    // A code outside the table gives an empty mark.
    return found == kMarks.end() ? QString() : found->second;
}

QString TeacherMoral::ActionMark(int code) {
    static const std::map<int, QString> kMarks = {{8, u"◎+"_qs}, {6, u"◎0"_qs}, {2, u"◎-"_qs}, {4, u"○+"_qs},
                                                  {3, u"○0"_qs}, {1, u"○-"_qs}, {0, u"▲"_qs}};
    const auto found = kMarks.find(code);
    return found == kMarks.end() ? QString() : found->second;
}

std::array<QString, 2> TeacherMoral::Marks(int pupil, int item) const {
    const auto found = m_codes.find(pupil);
    if (found == m_codes.end()) {
        return {};
    }
    const Codes& c = found->second[static_cast<size_t>(item - 1)];
    // A pupil with at least one code gets ▲ where a code is missing, since -1 is raised to 0; a
    // pupil with none gets two empty marks above.
    return {UnderstandingMark(std::max(c[0], 0)), ActionMark(std::max(c[1], 0))};
}

std::optional<TeacherMoral::Tendency> TeacherMoral::TendencyOf(int pupil, int item) const {
    // Rule 20: the values of the last question asking about the item; item 21's action is question 19's.
    const std::array<int, 60> a = answers(pupil);
    std::optional<Codes> values;
    Codes question19{-1, -1};
    for (int n = 1; n <= kMoralLessons; ++n) {
        const auto found = m_lessons.find(n);
        // A lesson missing from the master gets items 0 and 0, so it matches no real item, while
        // the loop still runs through all lesson numbers.
        const MoralLesson lesson = found != m_lessons.end() ? found->second : MoralLesson{n, {0, 0}, {}};
        const auto answer = [&](int q) { return a[static_cast<size_t>(3 * (n - 1) + q - 1)]; };
        const int u = answer(1) > 0 ? static_cast<int>(lesson.Points(1, answer(1)).Whole()) : -1;
        const int k = answer(2) > 0 && answer(3) > 0
                          ? static_cast<int>((lesson.Points(2, answer(2)) * lesson.Points(3, answer(3))).Whole())
                          : -1;
        for (const int i : lesson.items) {
            if (i == item) {
                // No break, so the last lesson naming the item wins, even with -1 values.
                values = Codes{u, k};
            }
        }
        if (n == 19) {
            question19 = {u, k};
        }
    }
    if (item == kUnderstandingOnlyItem) {
        // Item 21 keeps its own understanding, or 0 if no lesson names it, and takes its action
        // from lesson 19.
        values = Codes{values ? (*values)[0] : 0, question19[1]};
    }
    if (!values) {
        return std::nullopt;
    }
    // Item 21 needs just one of the two values, other items both.
    const bool shown = item == kUnderstandingOnlyItem ? ((*values)[0] != -1 || (*values)[1] != -1)
                                                      : ((*values)[0] != -1 && (*values)[1] != -1);
    if (!shown) {
        return std::nullopt;
    }
    QString gradeText;
    for (const Item& i : m_items) {
        if (i.number == item) {
            gradeText = i.gradeText;
        }
    }
    for (const Wording& w : m_wording) {
        if (w.understanding == (*values)[0] && w.action == (*values)[1]) {
            return Tendency{gradeText + w.comment, w.picture};
        }
    }
    // With no wording for the pair of codes, the grade's text stands alone without a picture.
    return Tendency{gradeText, {}};
}

QString TeacherMoral::LessonsOf(int item) const {
    // Rule 21: the first three materials of the item, each on its line; a long title is cut to 19 and "…".
    QStringList lines;
    for (const Material& m : m_materials) {
        if (m.item == item && lines.size() < 3) {
            // A title of 20 characters stays whole; one of 21 becomes 19 and the "…", 20 in all.
            const QString title = m.name.size() > 20 ? m.name.left(19) + u'…' : m.name;
            lines << QString::number(m.number) + u'「' + title + u'」';
        }
    }
    return lines.join(u'\n').trimmed();
}

}  // namespace tests
