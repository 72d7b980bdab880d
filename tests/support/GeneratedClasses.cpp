// The classes of the figure comparisons, drawn from a seed: every shape a teacher's data takes is in them, and the
// fixed seeds together set every switch of a class both ways.

#include "tests/support/FullClass.h"
#include "tests/support/MoralAnswerRows.h"
#include "tests/support/MoralPortfolioRows.h"
#include "tests/support/SplitMix.h"

#include <algorithm>
#include <numeric>

namespace tests {

namespace {

constexpr int kJapanese = 10;
constexpr int kSocial = 20;
constexpr int kArithmetic = 30;
constexpr int kScience = 40;
constexpr int kEnglish = 50;
constexpr int kLife = 48;
constexpr int kHighestNumber = 100;
constexpr int kKanji = 151;     // 国語's 漢字, a half of 言語
constexpr int kThinking = 302;  // 算数's 思・判・表

// The subjects of the grade whose tests a class may make its own: never 国語 or 算数, whose units the shapes pick.
std::vector<int> otherSubjects(int grade) {
    if (grade <= 2) {
        return {kLife};
    }
    if (grade <= 4) {
        return {kSocial, kScience};
    }
    return {kSocial, kScience, kEnglish};
}

// Draws n distinct entry orders (1 to pupils) in a drawn order.
std::vector<int> drawPupils(SplitMix& random, int pupils) {
    std::vector<int> orders(static_cast<size_t>(pupils));
    std::iota(orders.begin(), orders.end(), 1);
    for (size_t i = orders.size(); i > 1; --i) {
        std::swap(orders[i - 1], orders[static_cast<size_t>(random.below(static_cast<int>(i)))]);
    }
    return orders;
}

// A class drawn from the seed; a grade, term division or class size other than 0 is taken instead of the drawn one,
// before the picks that depend on them are drawn (a class of a grade lies in the grade's terms).
FullClassOptions drawClass(quint64 seed, int grade, int termDivision, int pupils = 0) {
    SplitMix random(seed);
    FullClassOptions o;
    o.seed = seed;
    o.grade = 1 + random.below(6);
    o.grade = grade > 0 ? grade : o.grade;
    o.pupils = 9 + random.below(5);
    o.pupils = pupils > 0 ? pupils : o.pupils;
    o.termDivision = random.percent(50) ? 3 : 2;
    o.termDivision = termDivision > 0 ? termDivision : o.termDivision;
    o.evaluationLevels = random.percent(50) ? 5 : 3;
    o.absentCountsAsZero = random.percent(50);
    o.languageMerged = random.percent(50);
    o.absencePercent = 2;
    o.missingScorePercent = 2;
    const int terms = o.termDivision;

    // Numbers out of order, up to 100: distinct, 100 in every other class, given in a drawn entry order.
    std::vector<int> numbers;
    if (random.percent(50)) {
        numbers.push_back(kHighestNumber);
    }
    while (static_cast<int>(numbers.size()) < o.pupils) {
        const int number = 1 + random.below(kHighestNumber);
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
            numbers.push_back(number);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    // Mostly in order, as a roster grows; two pupils swapped, as one who joined late took a freed number.
    const int a = random.below(o.pupils);
    const int b = random.below(o.pupils);
    std::swap(numbers[static_cast<size_t>(a)], numbers[static_cast<size_t>(b)]);
    o.attendanceNumbers = numbers;

    // Each awkward part its own pupil, so that every pupil's shape is one a teacher can name.
    const std::vector<int> who = drawPupils(random, o.pupils);
    size_t next = 0;
    const auto pupil = [&] { return who[next++ % who.size()]; };
    const auto subject = [&] { return random.percent(50) ? kJapanese : kArithmetic; };
    const auto term = [&] { return random.below(terms); };
    const auto unit = [&](int s) { return UnitPick{s, term(), random.below(2)}; };

    // Transferred out during the year (転出, the rows up to that unit kept), and one who joined during it.
    const int leaver = pupil();
    o.transferred = {leaver};
    o.left = {{leaver, unit(subject())}};
    o.joined = {{pupil(), UnitPick{kArithmetic, terms - 1, 1}}};
    // Blanks at every level and absences.
    const int blankPart = pupil();
    o.blanks = {{{blankPart, {kJapanese, 0, 0}}, kKanji}, {{blankPart, unit(kArithmetic)}, kThinking}};
    o.blankUnits = {{pupil(), unit(subject())}};
    o.blankTerms = {{pupil(), {subject(), term()}}};
    o.blankSubjects = {{pupil(), subject()}};
    o.absences = {{pupil(), unit(subject())}};
    o.absentTerms = {{pupil(), {subject(), term()}}};
    o.evaluatedOnly = {{kArithmetic, terms - 1, -1}};

    // Weights: 0 for one unit and for every unit of a term, 50, 200, and one outside 0-999.
    const int weighedWhole = subject();
    const int weighedOne = weighedWhole == kJapanese ? kArithmetic : kJapanese;
    const int zeroTerm = term();
    o.termWeights = {{{weighedWhole, zeroTerm}, 0}};
    o.weights = {{{weighedOne, 0, 0}, 0},
                 {{weighedOne, terms - 1, 0}, 50},
                 {{weighedOne, 0, 1}, 200},
                 {{weighedWhole, (zeroTerm + 1) % terms, 0}, random.percent(50) ? 1000 : -50}};

    if (random.percent(50)) {
        const std::vector<int> others = otherSubjects(o.grade);
        o.ownTestsSubject = others[static_cast<size_t>(random.below(static_cast<int>(others.size())))];
    }
    // 評定 set by hand: a pupil's year and a term with marks, and the year of the subject the blank pupil has no mark
    // in, where the grade has nothing to stand for.
    const int graded = pupil();
    o.handGrades = {
        {graded, kJapanese, true, 0, 1 + random.below(3)},
        {graded, kArithmetic, false, term(), 1 + random.below(3)},
        {o.blankSubjects.front().entryOrder, o.blankSubjects.front().subject, true, 0, 1 + random.below(3)}};
    o.thresholdsOnMeans = true;
    // 期待得点 left blank: 算数's 思・判・表 of a test whose other parts expect something, and every part of a 国語
    // test. Drawn on a stream of their own, so that the picks above keep what the seed gave them.
    SplitMix expectations(seed ^ 0x6b1d'e7a5'0c3f'9e21u);
    o.blankExpected = {{{kArithmetic, expectations.below(terms), 0}, kThinking},
                       {{kJapanese, expectations.below(terms), 0}, 0}};
    // Drawn on a stream of their own: the picks above stay what the seed gave them before.
    o.moralAnswers = true;
    o.moralPortfolio = true;
    return o;
}

}  // namespace

FullClassOptions GeneratedClass(quint64 seed) {
    return drawClass(seed, 0, 0);
}

FullClassOptions GeneratedClass(quint64 seed, int grade, int termDivision) {
    return drawClass(seed, grade, termDivision);
}

std::vector<FullClassOptions> GeneratedGrade(quint64 seed) {
    // Classes of a real grade's size, with the absences and the tests not yet entered of the middle of a year: the
    // pupils' full marks differ pupil by pupil, and the grade's exact means outgrow every machine word. Drawn on a
    // stream of their own, so that every other pick stays what the seed gave it.
    SplitMix sizes(seed ^ 0x3c5a'91e7'd402'b86fu);
    std::vector<FullClassOptions> classes;
    for (int k = 0; k < 3; ++k) {
        const int pupils = 42 + sizes.below(7);
        FullClassOptions o =
            drawClass(k == 0 ? seed : seed + static_cast<quint64>(k) * 7919, k == 0 ? 0 : classes.front().grade,
                      k == 0 ? 0 : classes.front().termDivision, pupils);
        o.absencePercent = 5;
        o.missingScorePercent = 6;
        o.className = QString::number(k + 1);
        // Set differently: 欠席の扱い on in the first class and off in the others, where the pupils' full marks
        // differ; three levels in the first, five in the second, the third's as its seed draws them.
        o.absentCountsAsZero = k == 0;
        if (k == 0) {
            o.evaluationLevels = 3;
        } else if (k == 1) {
            o.evaluationLevels = 5;
        }
        // A subject's own tests differ between classes of a grade only by the teacher: keep the first's.
        o.ownTestsSubject = classes.empty() ? o.ownTestsSubject : classes.front().ownTestsSubject;
        classes.push_back(o);
    }
    return classes;
}

const std::vector<quint64>& FigureSeeds() {
    // Each pair of the switches (terms, levels, 欠席の扱い, 言語) takes its four settings among them, and their
    // grades run from 1 to 6.
    static const std::vector<quint64> seeds = {5, 24, 25, 26, 28, 32, 37, 44};
    return seeds;
}

QStringList ShapesOf(const FullClassOptions& o) {
    QStringList shapes;
    shapes << (o.termDivision == 3 ? u"three terms"_qs : u"two terms"_qs);
    shapes << (o.evaluationLevels == 5 ? u"five levels"_qs : u"three levels"_qs);
    shapes << (o.absentCountsAsZero ? u"absence counts 0"_qs : u"absence left out"_qs);
    shapes << (o.languageMerged ? u"言語 merged"_qs : u"言語 apart"_qs);
    if (o.ownTestsSubject > 0) {
        shapes << u"a subject of own tests"_qs;
    }
    const auto has = [&](bool present, const QString& name) {
        if (present) {
            shapes << name;
        }
    };
    has(!o.blanks.empty(), u"a blank part"_qs);
    has(!o.blankUnits.empty(), u"a blank unit"_qs);
    has(!o.blankTerms.empty(), u"a blank term"_qs);
    has(!o.blankSubjects.empty(), u"a blank subject"_qs);
    for (const auto& [pick, viewpoint] : o.blankExpected) {
        has(viewpoint != 0, u"a part without 期待得点"_qs);
        has(viewpoint == 0, u"a unit without 期待得点"_qs);
    }
    has(!o.absences.empty(), u"an absence"_qs);
    has(!o.absentTerms.empty(), u"a term absent"_qs);
    has(!o.joined.empty(), u"a pupil joined during the year"_qs);
    has(!o.left.empty() && !o.transferred.empty(), u"a pupil left during the year"_qs);
    has(std::find(o.attendanceNumbers.begin(), o.attendanceNumbers.end(), kHighestNumber) != o.attendanceNumbers.end(),
        u"number 100"_qs);
    has(!std::is_sorted(o.attendanceNumbers.begin(), o.attendanceNumbers.end()), u"numbers out of order"_qs);
    has(!o.evaluatedOnly.empty(), u"a unit evaluated before scored"_qs);
    has(o.thresholdsOnMeans, u"thresholds on exact means"_qs);
    has(!o.handGrades.empty(), u"評定 set by hand"_qs);
    if (o.moralAnswers) {
        shapes << MoralAnswerShapes();
    }
    if (o.moralPortfolio) {
        shapes << MoralPortfolioShapes();
    }
    for (const auto& [pick, weight] : o.weights) {
        has(weight == 0, u"weight 0 of a unit"_qs);
        has(weight == 50, u"weight 50"_qs);
        has(weight == 200, u"weight 200"_qs);
        has(weight < 0 || weight > 999, u"weight out of range"_qs);
    }
    for (const auto& [pick, weight] : o.termWeights) {
        has(weight == 0, u"weight 0 of a whole term"_qs);
    }
    shapes.removeDuplicates();
    return shapes;
}

}  // namespace tests
