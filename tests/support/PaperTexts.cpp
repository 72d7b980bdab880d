#include "tests/support/PaperTexts.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tests {

namespace {

// How far the ink of a text may reach past its clip before it is cut: antialiasing, not a glyph.
constexpr double kInkSlackMm = 0.25;
// On a screen scaled down, a glyph cut by a pixel is its rounding.
constexpr double kScreenSlackPixels = 1.5;
// The band along the paper's edges most printers cannot print on.
constexpr double kUnprintableMm = 4;
// Two texts overlap when they share more than this part of the smaller one's box.
constexpr double kOverlapShare = 0.2;

// The marks of a line graph's points: two series of the same value put theirs on one place.
bool isPointMark(const QString& text) {
    return text.size() == 1 && QStringLiteral("●▲■◆▼◎★").contains(text);
}

double areaOf(const QRectF& r) {
    return r.isValid() ? r.width() * r.height() : 0;
}

QRectF visiblePart(const platform::paint::DrawnText& text) {
    return text.clip.isNull() ? text.ink : text.ink.intersected(text.clip);
}

bool cutByClip(const platform::paint::DrawnText& text, double slack) {
    return !text.clip.isNull() && !text.clip.adjusted(-slack, -slack, slack, slack).contains(text.ink);
}

}  // namespace

PaperTexts::PaperTexts() {
    m_before = platform::paint::installDrawnTextObserver(this);
}

PaperTexts::~PaperTexts() {
    platform::paint::installDrawnTextObserver(m_before);
}

void PaperTexts::BeginScreen() {
    m_screen.clear();
    m_screenDrawn.clear();
    m_capturing = true;
}

QStringList PaperTexts::EndScreen() {
    m_capturing = false;
    return m_screen;
}

void PaperTexts::PaintBegan(const QPaintDevice* device) {
    if (device && device->devType() == QInternal::Printer) {
        PrintedSheet sheet;
        sheet.paper = QSizeF(device->width(), device->height());
        sheet.dotsPerMm = device->logicalDpiX() / 25.4;
        m_sheets.push_back(std::move(sheet));
    }
}

void PaperTexts::TextDrawn(const platform::paint::DrawnText& text) {
    if (m_capturing) {
        m_screen << text.text;
        m_screenDrawn.push_back(text);
    } else if (text.device && text.device->devType() == QInternal::Printer && !m_sheets.empty()) {
        m_sheets.back().texts.push_back(text);
    }
}

namespace {

QStringList faultsOf(const PrintedSheet& sheet, bool paper) {
    // On a screen the texts are only looked at for cuts, a pixel of rounding allowed.
    QStringList faults;
    const double slack = paper ? kInkSlackMm * sheet.dotsPerMm : kScreenSlackPixels;
    const double edge = kUnprintableMm * sheet.dotsPerMm;
    const QRectF printable = QRectF(QPointF(0, 0), sheet.paper).adjusted(edge, edge, -edge, -edge);
    const auto named = [](const platform::paint::DrawnText& t) { return u"「"_qs + t.text + u"」"_qs; };
    std::vector<QRectF> visible;
    for (const platform::paint::DrawnText& text : sheet.texts) {
        visible.push_back(visiblePart(text));
        if (cutByClip(text, slack)) {
            const double over = std::max({text.clip.left() - text.ink.left(), text.ink.right() - text.clip.right(),
                                          text.clip.top() - text.ink.top(), text.ink.bottom() - text.clip.bottom()});
            faults << u"cut: "_qs + named(text) + u" by %1 mm"_qs.arg(over / sheet.dotsPerMm, 0, 'f', 1);
        }
        if (paper && !visible.back().isEmpty() && !printable.contains(visible.back())) {
            faults << u"at the paper's edge: "_qs + named(text);
        }
    }
    for (size_t i = 0; paper && i < sheet.texts.size(); ++i) {
        for (size_t j = i + 1; j < sheet.texts.size(); ++j) {
            const QRectF shared = visible[i].intersected(visible[j]);
            const double smaller = std::min(areaOf(visible[i]), areaOf(visible[j]));
            const bool points = isPointMark(sheet.texts[i].text) && isPointMark(sheet.texts[j].text);
            // A glyph that reaches under the one before it in the same run ("Yj") is the face's design; one that
            // starts before the middle of its neighbour stands over it.
            const bool neighbours = j == i + 1 && sheet.texts[i].fontHeight == sheet.texts[j].fontHeight &&
                                    sheet.texts[j].ink.left() > sheet.texts[i].ink.center().x();
            if (smaller > 0 && areaOf(shared) > kOverlapShare * smaller && !points && !neighbours &&
                !(sheet.texts[i].text == sheet.texts[j].text && visible[i] == visible[j])) {
                faults << u"overlap: "_qs + named(sheet.texts[i]) + u" "_qs + named(sheet.texts[j]);
            }
        }
    }
    faults.removeDuplicates();
    return faults;
}

}  // namespace

QStringList SheetFaults(const PrintedSheet& sheet) {
    return faultsOf(sheet, true);
}

bool CutOnPaper(const platform::paint::DrawnText& text, const PrintedSheet& sheet) {
    return cutByClip(text, kInkSlackMm * sheet.dotsPerMm);
}

QStringList PaperFaults(const PaperTexts& paper) {
    QStringList faults;
    const std::vector<PrintedSheet>& sheets = paper.sheets();
    for (size_t s = 0; s < sheets.size(); ++s) {
        for (const QString& fault : SheetFaults(sheets[s])) {
            faults << u"sheet %1: "_qs.arg(s + 1) + fault;
        }
    }
    return faults;
}

QStringList ScreenFaults(const std::vector<platform::paint::DrawnText>& texts, double pixelsPerMm) {
    PrintedSheet screen;
    screen.dotsPerMm = pixelsPerMm;
    screen.texts = texts;
    return faultsOf(screen, false);
}

std::vector<PrintedLine> PrintedWordLines(const PrintedSheet& sheet) {
    std::vector<platform::paint::DrawnText> texts = sheet.texts;
    std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.ink.left() < b.ink.left(); });
    std::vector<std::vector<const platform::paint::DrawnText*>> lines;
    for (const platform::paint::DrawnText& t : texts) {
        // A small glyph drawn on its own (the point of "24.5" in a cell that squeezes its text) lies within the
        // line's height, however low its middle.
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& l) {
            const QRectF& first = l.front()->ink;
            return std::abs(first.center().y() - t.ink.center().y()) < sheet.dotsPerMm ||
                   (t.ink.top() >= first.top() && t.ink.bottom() <= first.bottom() + 1);
        });
        if (line == lines.end()) {
            lines.push_back({&t});
        } else {
            line->push_back(&t);
        }
    }
    std::vector<PrintedLine> out;
    for (const auto& line : lines) {
        QStringList words;
        double right = -1e9;
        for (const platform::paint::DrawnText* t : line) {
            if (words.isEmpty() || t->ink.left() - right > sheet.dotsPerMm) {
                words << t->text;
            } else {
                words.back() += t->text;
            }
            right = t->ink.right();
        }
        out.push_back({line.front()->ink.center().y(), words});
    }
    return out;
}

QStringList PrintedLineWords(const PrintedSheet& sheet, const QString& first) {
    for (const PrintedLine& line : PrintedWordLines(sheet)) {
        if (line.words.value(0) == first) {
            return line.words;
        }
    }
    return {};
}

QStringList DrawnLines(const std::vector<platform::paint::DrawnText>& texts) {
    QStringList lines;
    QString line;
    std::optional<QRectF> band;  // the ink of the line's first inked text
    double lastLeft = 0;
    for (const platform::paint::DrawnText& t : texts) {
        // A space leaves no ink: it goes with the line it is drawn in.
        if (t.ink.isEmpty()) {
            line += t.text;
            continue;
        }
        const bool sameLine =
            band && t.ink.left() >= lastLeft && t.ink.bottom() > band->top() && t.ink.top() < band->bottom();
        if (!sameLine && band) {
            lines << line;
            line.clear();
        }
        if (!sameLine) {
            band = t.ink;
        }
        line += t.text;
        lastLeft = t.ink.left();
    }
    if (!line.isEmpty()) {
        lines << line;
    }
    return lines;
}

std::optional<QRectF> DrawnRun(const std::vector<platform::paint::DrawnText>& texts, const QString& wanted) {
    std::vector<const platform::paint::DrawnText*> inked;
    for (const platform::paint::DrawnText& t : texts) {
        if (!Squeezed(t.text).isEmpty()) {
            inked.push_back(&t);
        }
    }
    for (size_t i = 0; i < inked.size(); ++i) {
        QString run;
        QRectF ink;
        for (size_t j = i; j < inked.size() && run.size() < wanted.size(); ++j) {
            run += Squeezed(inked[j]->text);
            ink = ink.isNull() ? inked[j]->ink : ink.united(inked[j]->ink);
        }
        if (run == wanted) {
            return ink;
        }
    }
    return std::nullopt;
}

QString Squeezed(QString text) {
    static const QRegularExpression space(u"\\s"_qs, QRegularExpression::UseUnicodePropertiesOption);
    // The PDF's text names some full-width signs by the code of the same glyph: ～ as 〜, － as −.
    // It also reads some kanji as their compatibility forms (radicals), folded here as on the PDF's side.
    return text.remove(space)
        .remove(QChar(0x3000))
        .replace(QChar(0xFF5E), QChar(0x301C))
        .replace(QChar(0xFF0D), QChar(0x2212))
        .normalized(QString::NormalizationForm_KC);
}

QStringList MissingTexts(const QStringList& texts, const QString& documentText) {
    const QString document = Squeezed(documentText);
    QStringList missing;
    for (const QString& text : texts) {
        const QString squeezed = Squeezed(text);
        if (!squeezed.isEmpty() && !document.contains(squeezed)) {
            missing << text;
        }
    }
    missing.removeDuplicates();
    return missing;
}

}  // namespace tests
