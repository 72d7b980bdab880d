#include "tests/reports/print/PaperTexts.h"

#include "platform/paint/PaintContext.h"
#include "reports/engine/CExReport.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>

namespace tests {

namespace {

// How far the ink of a text may reach past its clip before it is cut: antialiasing, not a glyph.
constexpr double kInkSlackMm = 0.25;
// The band along the paper's edges most printers cannot print on.
constexpr double kUnprintableMm = 4;
// Two texts overlap when they share more than this part of the smaller one's box.
constexpr double kOverlapShare = 0.2;
// A capture draws the page into a window this large, so that no cell falls outside it.
constexpr QSize kCaptureSize(4000, 6000);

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

}  // namespace

PaperTexts::PaperTexts() {
    m_before = platform::paint::installDrawnTextObserver(this);
}

PaperTexts::~PaperTexts() {
    platform::paint::installDrawnTextObserver(m_before);
}

QStringList PaperTexts::CaptureScreen(QWidget& screen) {
    m_screen.clear();
    for (QWidget* child : screen.findChildren<QWidget*>()) {
        auto* report = dynamic_cast<reports::CExReport*>(child);
        if (!report || !report->isVisible() || !report->book() || report->showsBlank()) {
            continue;
        }
        const QSize shown = report->size();
        report->resize(kCaptureSize);
        QPicture picture;
        {
            QPainter painter(&picture);
            platform::paint::PaintContext pc(painter);
            m_capturing = true;
            report->DrawSheet(pc, reports::kDrawScreen);
            m_capturing = false;
        }
        report->resize(shown);
    }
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
    } else if (text.device && text.device->devType() == QInternal::Printer && !m_sheets.empty()) {
        m_sheets.back().texts.push_back(text);
    }
}

QStringList SheetFaults(const PrintedSheet& sheet) {
    QStringList faults;
    const double slack = kInkSlackMm * sheet.dotsPerMm;
    const double edge = kUnprintableMm * sheet.dotsPerMm;
    const QRectF printable = QRectF(QPointF(0, 0), sheet.paper).adjusted(edge, edge, -edge, -edge);
    const auto named = [](const platform::paint::DrawnText& t) { return u"「"_qs + t.text + u"」"_qs; };
    std::vector<QRectF> visible;
    for (const platform::paint::DrawnText& text : sheet.texts) {
        visible.push_back(visiblePart(text));
        if (!text.clip.isNull() && !text.clip.adjusted(-slack, -slack, slack, slack).contains(text.ink)) {
            const double over = std::max({text.clip.left() - text.ink.left(), text.ink.right() - text.clip.right(),
                                          text.clip.top() - text.ink.top(), text.ink.bottom() - text.clip.bottom()});
            faults << u"cut: "_qs + named(text) + u" by %1 mm"_qs.arg(over / sheet.dotsPerMm, 0, 'f', 1);
        }
        if (!visible.back().isEmpty() && !printable.contains(visible.back())) {
            faults << u"at the paper's edge: "_qs + named(text);
        }
    }
    for (size_t i = 0; i < sheet.texts.size(); ++i) {
        for (size_t j = i + 1; j < sheet.texts.size(); ++j) {
            const QRectF shared = visible[i].intersected(visible[j]);
            const double smaller = std::min(areaOf(visible[i]), areaOf(visible[j]));
            const bool points = isPointMark(sheet.texts[i].text) && isPointMark(sheet.texts[j].text);
            if (smaller > 0 && areaOf(shared) > kOverlapShare * smaller && !points &&
                !(sheet.texts[i].text == sheet.texts[j].text && visible[i] == visible[j])) {
                faults << u"overlap: "_qs + named(sheet.texts[i]) + u" "_qs + named(sheet.texts[j]);
            }
        }
    }
    faults.removeDuplicates();
    return faults;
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
