// The moral questionnaire's answers of a generated class, on a random stream of their own.

#include "tests/support/MoralAnswerRows.h"

#include "tests/support/SplitMix.h"

#include <algorithm>

namespace tests {

namespace {

// Mixed into the class's seed: the answers' own stream, apart from the one the rest of the class is drawn from.
constexpr quint64 kMoralStream = 0x4D6F72616C416E73ULL;
constexpr int kSlots = 60;
constexpr int kNeverAskedLesson = 19;  // 問19_2 and 問19_3 exist but are never asked
constexpr int kTries = 20000;
// Values another tool or a hand may leave in an answer's element.
const QString kOutOfDomain[] = {u"0"_qs, u"4"_qs, u""_qs, u"はい"_qs, u"-2"_qs, u"12"_qs};

int slot(int lesson, int question) {
    return 3 * (lesson - 1) + question - 1;
}

QString outOfDomain(SplitMix& random) {
    return kOutOfDomain[random.below(static_cast<int>(std::size(kOutOfDomain)))];
}

// The lesson's shares (percent of the best code 8) of the answers, understanding and action; -1 none.
std::array<int, 2> shares(const MoralLesson& lesson, int a1, int a2, int a3) {
    const int u = a1 > 0 ? static_cast<int>(lesson.Points(1, a1).Whole()) : -1;
    const int k = a2 > 0 && a3 > 0 ? static_cast<int>((lesson.Points(2, a2) * lesson.Points(3, a3)).Whole()) : -1;
    return {u < 0 ? -1 : u * 100 / 8, k < 0 ? -1 : k * 100 / 8};
}

// A sum of shares over n pupils is a whole percent and a half exactly.
bool onAHalf(int sum, int n) {
    return (2 * sum) % n == 0 && ((2 * sum) / n) % 2 == 1;
}

}  // namespace

std::optional<std::vector<MoralAnswerRow>> DrawMoralAnswers(quint64 seed, const std::vector<MoralPupil>& pupils,
                                                            const std::map<int, MoralLesson>& lessons, QString& error) {
    SplitMix random(seed ^ kMoralStream);
    std::vector<size_t> active;
    for (size_t i = 0; i < pupils.size(); ++i) {
        if (!pupils[i].transferred) {
            active.push_back(i);
        }
    }
    for (size_t i = active.size(); i > 1; --i) {
        std::swap(active[i - 1], active[static_cast<size_t>(random.below(static_cast<int>(i)))]);
    }
    if (active.size() < 4) {
        error = u"too few pupils for the questionnaire's shapes"_qs;
        return std::nullopt;
    }
    // The first of them has no row at all.
    const size_t allOutOfDomain = active[1];
    std::vector<size_t> answering(active.begin() + 2, active.end());
    std::optional<size_t> onlyBlanks;
    if (answering.size() % 2 == 1) {
        onlyBlanks = answering.back();
        answering.pop_back();
    }
    const int n = static_cast<int>(answering.size());

    // Lessons whose items no later lesson names again, so that what is drawn for them is what the items show.
    std::vector<int> own;
    for (const auto& [number, lesson] : lessons) {
        const bool asks = number != kNeverAskedLesson &&
                          std::any_of(lesson.items.begin(), lesson.items.end(), [](int i) { return i >= 1; });
        bool namedLater = false;
        for (const auto& [later, other] : lessons) {
            for (const int item : lesson.items) {
                namedLater =
                    namedLater || (later > number && item >= 1 &&
                                   std::find(other.items.begin(), other.items.end(), item) != other.items.end());
            }
        }
        if (asks && !namedLater) {
            own.push_back(number);
        }
    }
    if (own.size() < 2) {
        error = u"the grade's lessons name too few items"_qs;
        return std::nullopt;
    }
    const int alike = own[static_cast<size_t>(random.below(static_cast<int>(own.size())))];
    int half = alike;
    while (half == alike) {
        half = own[static_cast<size_t>(random.below(static_cast<int>(own.size())))];
    }

    std::map<size_t, MoralAnswerRow> rows;
    const auto rowOf = [&](size_t i) -> MoralAnswerRow& {
        MoralAnswerRow& row = rows[i];
        row.pupil = pupils[i];
        row.answers.fill(u"-1"_qs);
        return row;
    };
    // Each lesson leans to an answer of its own, so that the items' rates spread.
    std::array<int, 21> lean{};
    for (int& l : lean) {
        l = 1 + random.below(3);
    }
    const auto draw = [&](int lesson) {
        const int roll = random.below(100);
        return roll < 45 ? lean[static_cast<size_t>(lesson)] : 1 + random.below(3);
    };
    for (size_t i : answering) {
        MoralAnswerRow& row = rowOf(i);
        for (int lesson = 1; lesson <= kMoralLessons; ++lesson) {
            for (int q = 1; q <= 3; ++q) {
                if (lesson == kNeverAskedLesson && q > 1) {
                    continue;
                }
                const int roll = random.below(100);
                row.answers[static_cast<size_t>(slot(lesson, q))] = roll < 7    ? u"-1"_qs
                                                                    : roll < 10 ? outOfDomain(random)
                                                                                : QString::number(draw(lesson));
            }
        }
    }
    for (size_t i = 0; i < pupils.size(); ++i) {
        if (pupils[i].transferred) {
            MoralAnswerRow& row = rowOf(i);
            for (int s = 0; s < kSlots; ++s) {
                row.answers[static_cast<size_t>(s)] = QString::number(1 + random.below(3));
            }
        }
    }
    MoralAnswerRow& junk = rowOf(allOutOfDomain);
    for (QString& a : junk.answers) {
        a = outOfDomain(random);
    }
    if (onlyBlanks) {
        rowOf(*onlyBlanks);
    }

    // Every pupil who answered answers one lesson alike.
    const std::array<int, 3> same{1 + random.below(3), 1 + random.below(3), 1 + random.below(3)};
    for (size_t i : answering) {
        for (int q = 1; q <= 3; ++q) {
            rows[i].answers[static_cast<size_t>(slot(alike, q))] = QString::number(same[static_cast<size_t>(q - 1)]);
        }
    }
    // Another lands on a half: the action rate always, the understanding rate too where the shares of 100, 50 and
    // 0 can (a count of pupils divisible by 4).
    const MoralLesson& lesson = lessons.at(half);
    bool found = false;
    for (int tried = 0; tried < kTries && !found; ++tried) {
        std::vector<std::array<int, 3>> drawn;
        int understanding = 0;
        int action = 0;
        for (int p = 0; p < n; ++p) {
            std::array<int, 3> a{};
            for (int& v : a) {
                v = random.below(100) < 15 ? -1 : 1 + random.below(3);
            }
            const std::array<int, 2> s = shares(lesson, a[0], a[1], a[2]);
            understanding += std::max(s[0], 0);
            action += std::max(s[1], 0);
            drawn.push_back(a);
        }
        found = onAHalf(action, n) && (n % 4 != 0 || onAHalf(understanding, n));
        if (found) {
            for (int p = 0; p < n; ++p) {
                for (int q = 1; q <= 3; ++q) {
                    rows[answering[static_cast<size_t>(p)]].answers[static_cast<size_t>(slot(half, q))] =
                        QString::number(drawn[static_cast<size_t>(p)][static_cast<size_t>(q - 1)]);
                }
            }
        }
    }
    if (!found) {
        error = u"no answers put lesson %1 on a half"_qs.arg(half);
        return std::nullopt;
    }
    rows[answering[static_cast<size_t>(random.below(n))]].locked = true;

    std::vector<MoralAnswerRow> out;
    for (auto& [i, row] : rows) {
        out.push_back(std::move(row));
    }
    return out;
}

QStringList MoralAnswerShapes() {
    return {u"moral: a transferred pupil's answers"_qs,
            u"moral: a pupil without a row"_qs,
            u"moral: a pupil of answers out of domain only"_qs,
            u"moral: unanswered questions"_qs,
            u"moral: answers out of domain"_qs,
            u"moral: a lesson answered alike"_qs,
            u"moral: a rate on a half"_qs};
}

}  // namespace tests
