#include "platform/paint/TextFormat.h"

#include "platform/paint/DrawnTexts.h"
#include "platform/paint/PaintConstants.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace platform::paint {

namespace {

QString withoutPrefixes(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
        } else if (i + 1 < text.size()) {
            out += text[++i];  // "&&" shows one "&", "&x" shows "x"
        }
    }
    return out;
}

QStringList paragraphsOf(const QString& text) {
    QString normalised = text;
    normalised.replace(u"\r\n"_qs, u"\n"_qs);
    normalised.replace(u'\r', u'\n');
    return normalised.split(u'\n');
}

struct Line {
    QString text;
    double width = 0;
};

std::vector<Line> breakLines(const QStringList& paragraphs, const QFont& font, QPaintDevice* device, bool wrap,
                             double width) {
    std::vector<Line> lines;
    const QFontMetricsF metrics(font, device);
    for (const QString& paragraph : paragraphs) {
        if (!wrap || paragraph.isEmpty()) {
            lines.push_back({paragraph, metrics.horizontalAdvance(paragraph)});
            continue;
        }
        QTextLayout layout(paragraph, font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(width, 1.0));
            const QString segment = paragraph.mid(line.textStart(), line.textLength());
            lines.push_back({segment, line.naturalTextWidth()});
        }
        layout.endLayout();
    }
    return lines;
}

}  // namespace

QFont withCharacterExtra(QFont font, int extra) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, extra);
    return font;
}

TextBlock formatText(QPainter* painter, QPaintDevice* device, const QFont& font, const QString& text, const QRect& rect,
                     unsigned format) {
    const QFontMetricsF metrics(font, device);
    const int lineHeight = static_cast<int>(std::lround(metrics.ascent() + metrics.descent()));
    QString shown = (format & DT_NOPREFIX) ? text : withoutPrefixes(text);

    std::vector<Line> lines;
    if (format & DT_SINGLELINE) {
        shown.remove(u'\r');
        shown.remove(u'\n');
        lines.push_back({shown, metrics.horizontalAdvance(shown)});
    } else {
        lines = breakLines(paragraphsOf(shown), font, device, format & DT_WORDBREAK, rect.width());
    }
    double widest = 0;
    for (const Line& line : lines) {
        widest = std::max(widest, line.width);
    }
    const int height = lineHeight * static_cast<int>(lines.size());

    TextBlock block;
    block.height = height;
    block.bounds = QRect(rect.left(), rect.top(), static_cast<int>(std::ceil(widest)), height);

    if (!painter || (format & DT_CALCRECT)) {
        return block;
    }
    int top = rect.top();
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) {
            top = rect.top() + (rect.height() - lineHeight) / 2;
        } else if (format & DT_BOTTOM) {
            top = rect.bottom() + 1 - lineHeight;
        }
    }
    painter->save();
    if (!(format & DT_NOCLIP)) {
        painter->setClipRect(rect, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    painter->setFont(font);
    for (const Line& line : lines) {
        double x = rect.left();
        if (format & DT_CENTER) {
            x = rect.left() + (rect.width() - line.width) / 2.0;
        } else if (format & DT_RIGHT) {
            x = rect.left() + rect.width() - line.width;
        }
        drawObservedText(*painter, QPointF(std::floor(x), top + metrics.ascent()), line.text);
        top += lineHeight;
    }
    painter->restore();
    return block;
}

}  // namespace platform::paint
