// The moral sheets' pictures. A tendency picture shows the pupil's understanding as a heart (full, half or empty)
// and the action code as its mark ("◎+", "○0", "▲" …) on a badge coloured by how sure the pupil is to act, so a
// child reads the same marks as on the class analysis.
#include "resources/tools/moralpictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace {

const QString kFace = QStringLiteral("IPAPGothic");

QFont face(int pixels, int weight = QFont::Normal) {
    QFont f(kFace);
    f.setPixelSize(pixels);
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

QImage canvas(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// A heart within the rectangle, its point at the bottom.
QPainterPath heart(const QRectF& r) {
    QPainterPath path;
    const double x = r.left();
    const double y = r.top();
    const double w = r.width();
    const double h = r.height();
    path.moveTo(x + w / 2, y + h);
    path.cubicTo(x + w * 0.1, y + h * 0.62, x - w * 0.05, y + h * 0.25, x + w * 0.25, y + h * 0.08);
    path.cubicTo(x + w * 0.38, y, x + w * 0.48, y + h * 0.08, x + w / 2, y + h * 0.22);
    path.cubicTo(x + w * 0.52, y + h * 0.08, x + w * 0.62, y, x + w * 0.75, y + h * 0.08);
    path.cubicTo(x + w * 1.05, y + h * 0.25, x + w * 0.9, y + h * 0.62, x + w / 2, y + h);
    path.closeSubpath();
    return path;
}

const QColor kHeartRed(0xE8, 0x4A, 0x6A);

// Understanding 8 fills the heart, 4 its lower half, 0 leaves it an outline.
void drawUnderstanding(QPainter& p, const QRectF& r, int understanding) {
    const QPainterPath shape = heart(r);
    if (understanding > 0) {
        p.save();
        p.setClipPath(shape);
        const double top = understanding >= 8 ? r.top() : r.top() + r.height() * 0.5;
        p.fillRect(QRectF(r.left(), top, r.width(), r.bottom() - top), kHeartRed);
        p.restore();
    }
    p.setPen(QPen(kHeartRed, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

QString understandingMark(int understanding) {
    return understanding >= 8 ? QStringLiteral("◎") : understanding >= 4 ? QStringLiteral("○") : QStringLiteral("▲");
}

QString actionMark(int action) {
    switch (action) {
        case 8:
            return QStringLiteral("◎+");
        case 6:
            return QStringLiteral("◎0");
        case 2:
            return QStringLiteral("◎-");
        case 4:
            return QStringLiteral("○+");
        case 3:
            return QStringLiteral("○0");
        case 1:
            return QStringLiteral("○-");
        default:
            return QStringLiteral("▲");
    }
}

// Green for an eager action, yellow-green for a willing one, amber for a hesitant one, grey for none yet.
QColor actionColour(int action) {
    switch (action) {
        case 8:
        case 4:
            return QColor(0x3C, 0xA8, 0x5A);
        case 6:
        case 3:
            return QColor(0x8C, 0xBE, 0x3C);
        case 2:
        case 1:
            return QColor(0xE8, 0xA0, 0x30);
        default:
            return QColor(0x9A, 0x9A, 0x9A);
    }
}

// 15 by 8 millimetres on the sheet, at ten pixels a millimetre.
QImage tendency(int understanding, int action) {
    QImage img = canvas(150, 80);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const bool single = action < 0;
    const QRectF heartBox = single ? QRectF(50, 8, 50, 46) : QRectF(8, 10, 48, 44);
    drawUnderstanding(p, heartBox, understanding);
    p.setPen(QColor(0x50, 0x50, 0x50));
    p.setFont(face(18, QFont::Bold));
    p.drawText(QRectF(heartBox.left(), 56, heartBox.width(), 22), Qt::AlignCenter, understandingMark(understanding));
    if (single) {
        return img;
    }
    QPainterPath badge;
    const QRectF box(66, 14, 76, 52);
    badge.addRoundedRect(box, 12, 12);
    p.fillPath(badge, actionColour(action));
    p.setPen(Qt::white);
    p.setFont(face(30, QFont::Bold));
    p.drawText(box, Qt::AlignCenter, actionMark(action));
    return img;
}

// The per-pupil sheet's title: 90 by 8.8 millimetres.
QImage sheetTitle() {
    QImage img = canvas(900, 88);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, img.width(), 0);
    band.setColorAt(0, QColor(0xFF, 0xE8, 0xEE));
    band.setColorAt(1, QColor(0xE6, 0xF4, 0xFF));
    p.fillRect(img.rect(), band);
    const std::array<QColor, 3> colours = {QColor(0xE8, 0x4A, 0x6A), QColor(0xF2, 0xB8, 0x4B),
                                           QColor(0x5A, 0x8F, 0xD0)};
    for (int i = 0; i < 3; ++i) {
        p.fillPath(heart(QRectF(20 + i * 42, 22 + (i % 2) * 8, 36, 34)), colours[static_cast<size_t>(i)]);
    }
    p.setPen(QColor(0x3A, 0x3A, 0x5A));
    p.setFont(face(40, QFont::Bold));
    p.drawText(QRectF(160, 0, 720, 88), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("道徳に関するアンケート"));
    return img;
}

// The marks of the three comments of the class analysis, 5.2 by 3.6 millimetres.
QImage commentMark(int kind) {
    QImage img = canvas(104, 72);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(52, 36);
    if (kind == 0) {  // 良いところ: a star
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            const double angle = -M_PI / 2 + i * M_PI / 5;
            const double radius = i % 2 == 0 ? 32 : 13;
            const QPointF point(c.x() + radius * std::cos(angle), c.y() + 2 + radius * std::sin(angle));
            i == 0 ? star.moveTo(point) : star.lineTo(point);
        }
        star.closeSubpath();
        p.fillPath(star, QColor(0xF2, 0xB8, 0x2B));
    } else if (kind == 1) {  // 課題: a flag on a hill
        p.setPen(QPen(QColor(0x4A, 0x6A, 0xA8), 4));
        p.drawLine(QPointF(40, 8), QPointF(40, 62));
        QPainterPath flag;
        flag.moveTo(42, 10);
        flag.lineTo(80, 22);
        flag.lineTo(42, 34);
        flag.closeSubpath();
        p.fillPath(flag, QColor(0x5A, 0x8F, 0xD0));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x8C, 0xBE, 0x3C));
        p.drawEllipse(QRectF(14, 58, 76, 26));
    } else {  // 理解と行動の不一致: a tilted balance
        const QColor ink(0x8A, 0x5A, 0xB0);
        p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(52, 20), QPointF(52, 64));
        p.drawLine(QPointF(34, 64), QPointF(70, 64));
        p.drawLine(QPointF(16, 14), QPointF(88, 30));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QRectF(6, 14, 22, 14));
        p.drawEllipse(QRectF(76, 30, 22, 14));
    }
    return img;
}

// The legend of the viewpoint chart: its understanding and action lines.
QImage legendLine(const QColor& colour) {
    QImage img = canvas(104, 72);
    QPainter p(&img);
    p.setPen(QPen(colour, 14, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(8, 36), QPointF(96, 36));
    return img;
}

}  // namespace

std::map<QString, QImage> moralPictures() {
    std::map<QString, QImage> pictures = {
        {QStringLiteral("heartcheckTitle.jpg"), sheetTitle()},
        {QStringLiteral("heartcheckyoi.jpg"), commentMark(0)},
        {QStringLiteral("heartcheckkadai.jpg"), commentMark(1)},
        {QStringLiteral("heartcheckfuicchi.jpg"), commentMark(2)},
        {QStringLiteral("heartcheckOrange.jpg"), legendLine(QColor(0xFF, 0xC0, 0x00))},
        {QStringLiteral("heartcheckGreen.jpg"), legendLine(QColor(0x00, 0xB0, 0x50))},
    };
    for (const int understanding : {8, 4, 0}) {
        for (const int action : {8, 6, 2, 4, 3, 1, 0}) {
            pictures[QStringLiteral("heartcheck_%1_%2.jpg").arg(understanding).arg(action)] =
                tendency(understanding, action);
        }
        pictures[QStringLiteral("heartcheck_%1.jpg").arg(understanding)] = tendency(understanding, -1);
    }
    return pictures;
}
