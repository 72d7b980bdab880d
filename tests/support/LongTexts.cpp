#include "tests/support/LongTexts.h"

#include "tests/support/PaperTexts.h"

#include <algorithm>

namespace tests {

namespace {

// The characters a text is drawn from: those of a report's sentences, none that a PDF's text reads as another.
constexpr char16_t kKanji[] =
    u"学習計算工夫考友達分説明物語登場人物気持想像音読自発表観察図言葉記録実験結果"
    u"地域願調新聞漢字練毎日丁寧書形性質見付確問題最後粘強解話合相手意見聞"
    u"身近生育方興味継続世話取組進取様子理解深授業中積極的活動";
constexpr char16_t kKana[] =
    u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん";
constexpr qsizetype kPunctuationEvery = 13;

}  // namespace

QString TeacherText(int seed, int length, TextKind kind) {
    // A text drawn character by character: two texts share no run of more than a few characters.
    const QString characters =
        kind == TextKind::Kana ? QString::fromUtf16(kKana) : QString::fromUtf16(kKanji) + QString::fromUtf16(kKana);
    quint64 state = 0x9E3779B97F4A7C15ULL * static_cast<quint64>(seed + 1);
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 33;
    };
    QString text;
    while (text.size() < length) {
        // A comma or a full stop now and then, never at the start: the lines break around them as in a sentence.
        if (kind == TextKind::Sentence && !text.isEmpty() && next() % kPunctuationEvery == 0) {
            text += next() % 2 ? u'、' : u'。';
        } else {
            text += characters[static_cast<qsizetype>(next() % static_cast<quint64>(characters.size()))];
        }
    }
    return text;
}

int CharactersOnPaper(const QString& typed, const QString& paperText) {
    const QString paper = Squeezed(paperText);
    const QString text = Squeezed(typed);
    // A beginning the paper holds has every shorter beginning on it too.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (paper.contains(text.left(middle))) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return static_cast<int>(low);
}

int FewestCharactersOnPaper(const QString& typed, const QString& paperText, int shown) {
    const QString paper = Squeezed(paperText);
    const QString text = Squeezed(typed);
    const QString beginning = text.left(shown);
    int fewest = -1;
    for (qsizetype at = paper.indexOf(beginning); !beginning.isEmpty() && at >= 0;
         at = paper.indexOf(beginning, at + 1)) {
        int same = 0;
        while (same < text.size() && at + same < paper.size() && paper[at + same] == text[same]) {
            ++same;
        }
        fewest = fewest < 0 ? same : std::min(fewest, same);
    }
    return fewest;
}

QString ReadableDrawnText(const PaperTexts& paper) {
    QString text;
    for (const PrintedSheet& sheet : paper.sheets()) {
        for (const platform::paint::DrawnText& drawn : sheet.texts) {
            if (!CutOnPaper(drawn, sheet)) {
                text += drawn.text;
            }
        }
    }
    return text;
}

}  // namespace tests
