// The moral portfolio (道徳総評価) of a generated class, on a random stream of its own.

#include "tests/support/MoralPortfolioRows.h"

#include "tests/support/SplitMix.h"

#include <algorithm>

namespace tests {

namespace {

// Mixed into the class's seed: apart from the class's stream and the questionnaire's.
constexpr quint64 kPortfolioStream = 0x4D6F72616C506F72ULL;
constexpr int kSentenceLimit = 512;
constexpr int kHighestMaterial = 45;  // beyond every publisher's count for a grade
constexpr int kPastEveryCount = 120;  // a material number no publisher has
const QString kOutOfDomain[] = {u"5"_qs, u"-1"_qs, u""_qs, u"よい"_qs, u"12"_qs};
const QString kPhrases[] = {u"友達の考えを聞いて，"_qs,
                            u"自分の生活を振り返り，"_qs,
                            u"登場人物の気持ちを考え，"_qs,
                            u"進んで発言し，"_qs,
                            u"いろいろな立場から考えを深め，"_qs,
                            u"これからの自分に生かそうとしていました。"_qs,
                            u"思いやりの大切さに気付きました。"_qs,
                            u"きまりを守る意味を考えていました。"_qs};

// 8 in 100 marks are out of the domain, the others spread evenly over 0 to 4.
QString mark(SplitMix& random) {
    const int roll = random.below(100);
    return roll < 8 ? kOutOfDomain[random.below(static_cast<int>(std::size(kOutOfDomain)))]
                    : QString::number(random.below(5));
}

// A line feed may follow each phrase, the last one included, so a sentence can end in one.
QString sentence(SplitMix& random, int phrases) {
    QString text;
    for (int i = 0; i < phrases; ++i) {
        text += kPhrases[random.below(static_cast<int>(std::size(kPhrases)))];
        if (random.percent(10)) {
            text += u'\n';
        }
    }
    return text;
}

// A text of the length, of the phrases.
QString ofLength(SplitMix& random, int length) {
    QString text;
    while (text.size() < length) {
        text += kPhrases[random.below(static_cast<int>(std::size(kPhrases)))];
    }
    // The cut may fall inside a phrase; the length counts QString's UTF-16 units.
    return text.left(length);
}

}  // namespace

// Everything comes from one stream in a fixed order, so the same arguments give the same rows, and
// a draw added or moved changes all that follow it. Rows come out term by term, within a term in
// the order of `pupils`.
std::optional<MoralPortfolioDraw> DrawMoralPortfolio(quint64 seed, const std::vector<MoralPupil>& pupils,
                                                     const std::vector<int>& termCodes, QString& error) {
    SplitMix random(seed ^ kPortfolioStream);
    std::vector<size_t> active;
    for (size_t i = 0; i < pupils.size(); ++i) {
        if (!pupils[i].transferred) {
            active.push_back(i);
        }
    }
    // Six pupils for the six roles given out below; two terms because the last one stays empty.
    if (active.size() < 6 || termCodes.size() < 2) {
        error = u"too few pupils or terms for the portfolio's shapes"_qs;
        return std::nullopt;
    }
    // Shuffles the indices, so that the first six are different pupils picked at random;
    // transferred pupils cannot get a role.
    for (size_t i = active.size(); i > 1; --i) {
        std::swap(active[i - 1], active[static_cast<size_t>(random.below(static_cast<int>(i)))]);
    }
    const size_t withoutAny = active[0];
    const size_t withoutOne = active[1];
    const size_t atTheLimit = active[2];
    const size_t pastTheLimit = active[3];
    const size_t materialWithoutD = active[4];
    const size_t dWithoutMaterial = active[5];
    // With three terms this is 0 or 1: term 2 has no rows anyway, so a gap there would not show.
    const int termWithout = random.below(static_cast<int>(termCodes.size()) - 1);

    MoralPortfolioDraw draw;
    draw.shortSentence = random.percent(50);
    // The last term is not reached yet: nobody has a row of it.
    for (size_t t = 0; t + 1 < termCodes.size(); ++t) {
        // Goes over all pupils, not just the active ones, so transferred pupils get their rows
        // too.
        for (size_t i = 0; i < pupils.size(); ++i) {
            if (i == withoutAny || (i == withoutOne && static_cast<int>(t) == termWithout)) {
                continue;
            }
            MoralPortfolioRow row;
            row.pupil = pupils[i];
            row.termCode = termCodes[t];
            // Index 3 is the material number, which has a domain of its own and is drawn below.
            for (const size_t v : {0u, 1u, 2u, 4u}) {
                row.values[v] = mark(random);
            }
            const int roll = random.below(100);
            // Of 100 rolls, 15 give no material, 5 the number past every count, 3 a negative one
            // and 77 a number from 1 to 45.
            row.values[3] = roll < 15   ? u"0"_qs
                            : roll < 20 ? QString::number(kPastEveryCount)
                            : roll < 23 ? u"-3"_qs
                                        : QString::number(1 + random.below(kHighestMaterial));
            // Overwrites the random values, so both mismatches occur in each term that has rows,
            // whatever was drawn.
            if (i == materialWithoutD) {
                row.values[3] = QString::number(1 + random.below(10));
                row.values[4] = u"0"_qs;
            } else if (i == dWithoutMaterial) {
                row.values[3] = u"0"_qs;
                row.values[4] = QString::number(1 + random.below(4));
            }
            row.sentence1 = random.percent(10) ? QString() : sentence(random, 2 + random.below(3));
            row.sentence2 = random.percent(10) ? QString() : sentence(random, 3 + random.below(3));
            // These two pupils also carry a value of each kind out of its domain, whatever the draw gave the others.
            if (i == atTheLimit) {
                // Both are 512 long, the second as 511 characters and a closing line feed, so a
                // reader that trims or converts line ends shows a difference.
                row.sentence1 = ofLength(random, kSentenceLimit);
                row.sentence2 = ofLength(random, kSentenceLimit - 1) + u'\n';
                row.values[0] = u"5"_qs;
                row.values[3] = QString::number(kPastEveryCount);
            } else if (i == pastTheLimit) {
                // 552 and 513 characters: one well past the limit, one past it by a single
                // character.
                row.sentence1 = ofLength(random, kSentenceLimit + 40);
                row.sentence2 = ofLength(random, kSentenceLimit + 1);
                row.values[2] = u"よい"_qs;
                row.values[3] = u"-3"_qs;
            }
            row.lock1 = random.percent(20);
            row.lock2 = random.percent(20);
            draw.rows.push_back(row);
        }
    }
    return draw;
}

// A hand-kept list: a shape added to the draw must be named here as well.
QStringList MoralPortfolioShapes() {
    return {u"portfolio: a transferred pupil's rows"_qs,
            u"portfolio: a pupil without a row"_qs,
            u"portfolio: a term without a row"_qs,
            u"portfolio: marks of every value and out of domain"_qs,
            u"portfolio: material numbers none, past the count, below 0"_qs,
            u"portfolio: a mark D without a material, a material without D"_qs,
            u"portfolio: sentences at 512 characters and past them"_qs};
}

}  // namespace tests
