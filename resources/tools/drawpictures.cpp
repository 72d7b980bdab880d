// Draws the program's pictures into resources/pictures/<id>.png, the seal frames into resources/stuff/ and the
// updater's icon into renovo/resources/pictures/ and the moral sheets' pictures into resources/moral/. Run through
// `make pictures` after a change; the files are kept in the repository so a build needs no display.
#include "platform/paint/FontFaces.h"
#include "resources/tools/moralpictures.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

QFont face(const QString& name, int pixels, int weight = QFont::Normal) {
    QFont f(name);
    f.setPixelSize(pixels);
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

// Splash picture: the program's name over a soft gradient with a small bar-chart emblem.
QImage splash() {
    QImage img(400, 220, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, img.height());
    bg.setColorAt(0, QColor(0xFF, 0xFB, 0xEE));
    bg.setColorAt(1, QColor(0xD8, 0xEE, 0xF8));
    p.fillRect(img.rect(), bg);

    const QColor bars[] = {QColor(0xE8, 0x7A, 0x6A), QColor(0xF2, 0xB8, 0x4B), QColor(0x6A, 0xB0, 0x7A),
                           QColor(0x5A, 0x8F, 0xD0)};
    const int heights[] = {38, 58, 46, 72};
    for (int i = 0; i < 4; ++i) {
        QPainterPath bar;
        bar.addRoundedRect(QRectF(36 + i * 22, 118 - heights[i], 16, heights[i]), 3, 3);
        p.fillPath(bar, bars[i]);
    }
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 2));
    p.drawLine(30, 119, 126, 119);

    p.setPen(QColor(0x2C, 0x3E, 0x58));
    p.setFont(face(u"IPAPGothic"_qs, 40, QFont::Bold));
    p.drawText(QRect(140, 40, 250, 50), Qt::AlignLeft | Qt::AlignVCenter, u"Talliard"_qs);
    p.setFont(face(u"IPAPGothic"_qs, 22, QFont::Bold));
    p.setPen(QColor(0xD0, 0x6A, 0x4A));
    p.drawText(QRect(142, 88, 250, 30), Qt::AlignLeft | Qt::AlignVCenter, u"2019"_qs);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setFont(face(u"IPAPGothic"_qs, 16));
    p.drawText(QRect(0, 150, img.width(), 24), Qt::AlignCenter, u"小学校 成績・評価処理"_qs);
    p.setFont(face(u"IPAPGothic"_qs, 12));
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.drawText(QRect(0, 186, img.width(), 20), Qt::AlignCenter, u"起動しています..."_qs);
    return img;
}

// The program's icon: the splash emblem's four bars on a rounded tile.
QImage programIcon() {
    QImage img(64, 64, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    QLinearGradient bg(0, 0, 0, 64);
    bg.setColorAt(0, QColor(0xFF, 0xFB, 0xEE));
    bg.setColorAt(1, QColor(0xD8, 0xEE, 0xF8));
    p.fillPath(tile, bg);
    p.setPen(QPen(QColor(0x2C, 0x3E, 0x58), 2));
    p.drawPath(tile);
    const QColor bars[] = {QColor(0xE8, 0x7A, 0x6A), QColor(0xF2, 0xB8, 0x4B), QColor(0x6A, 0xB0, 0x7A),
                           QColor(0x5A, 0x8F, 0xD0)};
    const int heights[] = {16, 28, 22, 36};
    for (int i = 0; i < 4; ++i) {
        QPainterPath bar;
        bar.addRoundedRect(QRectF(12 + i * 10.5, 48 - heights[i], 8, heights[i]), 2, 2);
        p.fillPath(bar, bars[i]);
    }
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 2));
    p.drawLine(9, 49, 55, 49);
    return img;
}

// The updater's icon: the program's tile with a round arrow over its bars.
QImage updaterIcon() {
    QImage img = programIcon();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor arrow(0x2C, 0x7A, 0x3E);
    p.setPen(QPen(arrow, 5, Qt::SolidLine, Qt::RoundCap));
    const QRectF circle(16, 12, 32, 32);
    p.drawArc(circle, 30 * 16, 270 * 16);
    // The head at the arc's end, pointing along it.
    QPainterPath head;
    head.moveTo(47, 13);
    head.lineTo(50, 27);
    head.lineTo(37, 22);
    head.closeSubpath();
    p.fillPath(head, arrow);
    return img;
}

enum class ArrowState { Normal, Disabled, Pressed };

// Undo and redo: a curved arrow on a small tile, turning left for undo and right for redo.
QImage historyArrow(bool redo, ArrowState state) {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const bool pressed = state == ArrowState::Pressed;
    const bool disabled = state == ArrowState::Disabled;
    QPainterPath tile;
    tile.addRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
    QLinearGradient bg(0, 0, 0, 32);
    bg.setColorAt(0, disabled  ? QColor(0xF2, 0xF2, 0xF2)
                     : pressed ? QColor(0xC8, 0xDC, 0xF0)
                               : QColor(0xFF, 0xFF, 0xFF));
    bg.setColorAt(1, disabled  ? QColor(0xE4, 0xE4, 0xE4)
                     : pressed ? QColor(0xA8, 0xC4, 0xE4)
                               : QColor(0xE2, 0xEC, 0xF6));
    p.fillPath(tile, bg);
    p.setPen(QPen(disabled ? QColor(0xB8, 0xB8, 0xB8) : QColor(0x5A, 0x7A, 0xA0), 1));
    p.drawPath(tile);

    const QColor ink = disabled ? QColor(0xA8, 0xA8, 0xA8) : QColor(0x2A, 0x5C, 0xA8);
    p.translate(pressed ? 1 : 0, pressed ? 1 : 0);
    if (redo) {
        p.translate(32, 0);
        p.scale(-1, 1);
    }
    // An arc from the lower right round to the upper left, ending in an arrow head pointing left.
    QPainterPath arc;
    arc.moveTo(22, 24);
    arc.cubicTo(27, 18, 24, 10, 17, 10);
    arc.lineTo(12, 10);
    p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    QPainterPath head;
    head.moveTo(5, 10);
    head.lineTo(13, 4);
    head.lineTo(13, 16);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.fillPath(head, ink);
    return img;
}

// The sound key of the software keyboards: a speaker with sound waves, or struck through while sound is off.
QImage soundKey(bool on) {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = on ? QColor(0x2A, 0x5C, 0xA8) : QColor(0x70, 0x70, 0x70);
    QPainterPath speaker;
    speaker.moveTo(5, 12);
    speaker.lineTo(11, 12);
    speaker.lineTo(18, 5);
    speaker.lineTo(18, 27);
    speaker.lineTo(11, 20);
    speaker.lineTo(5, 20);
    speaker.closeSubpath();
    p.fillPath(speaker, ink);
    if (on) {
        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(14, 10, 8, 12), -50 * 16, 100 * 16);
        p.drawArc(QRectF(14, 6, 14, 20), -50 * 16, 100 * 16);
    } else {
        p.setPen(QPen(QColor(0xC8, 0x30, 0x30), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(21, 11, 29, 21);
        p.drawLine(29, 11, 21, 21);
    }
    return img;
}

// The states of a main-menu button, in the order of its six pictures.
enum class MenuState { Normal, Checked, Disabled, Hot, Focused, Pressed };
constexpr MenuState kMenuStates[] = {MenuState::Normal, MenuState::Checked, MenuState::Disabled,
                                     MenuState::Hot,    MenuState::Focused, MenuState::Pressed};

// A main-menu button: a rounded tile with a coloured top bar in the colour of its group and the caption (one or two
// lines). The shown page's button is filled with that colour; a disabled one is grey.
QImage menuButton(const QString& caption, QColor hue, MenuState state) {
    QImage img(72, 60, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const bool disabled = state == MenuState::Disabled;
    const bool active = state == MenuState::Checked || state == MenuState::Pressed;
    if (state == MenuState::Pressed) {
        p.translate(1, 1);
        hue = hue.darker(115);
    }
    const QRectF tileRect(1.5, 1.5, 68, 56);
    QPainterPath tile;
    tile.addRoundedRect(tileRect, 7, 7);
    QLinearGradient bg(0, 0, 0, 60);
    if (disabled) {
        bg.setColorAt(0, QColor(0xF4, 0xF4, 0xF4));
        bg.setColorAt(1, QColor(0xE2, 0xE2, 0xE2));
    } else if (active) {
        bg.setColorAt(0, hue.lighter(125));
        bg.setColorAt(1, hue);
    } else {
        const QColor light = QColor::fromHsl(hue.hslHue(), hue.hslSaturation(), state == MenuState::Hot ? 250 : 246);
        const QColor mid = QColor::fromHsl(hue.hslHue(), hue.hslSaturation(), state == MenuState::Hot ? 228 : 218);
        bg.setColorAt(0, light);
        bg.setColorAt(1, mid);
    }
    p.fillPath(tile, bg);

    // The group's bar along the top of the tile.
    if (!active) {
        QPainterPath bar;
        bar.addRoundedRect(QRectF(1.5, 1.5, 68, 9), 7, 7);
        p.save();
        p.setClipRect(QRectF(0, 0, 72, 8));
        p.fillPath(bar, disabled ? QColor(0xC8, 0xC8, 0xC8) : hue);
        p.restore();
    }

    const QColor border = disabled                  ? QColor(0xBC, 0xBC, 0xBC)
                          : state == MenuState::Hot ? QColor(0xF0, 0xA0, 0x30)
                                                    : hue.darker(130);
    p.setPen(QPen(border, state == MenuState::Hot ? 2.5 : 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tile);
    if (state == MenuState::Focused) {
        QPen dotted(hue.darker(150), 1, Qt::DotLine);
        p.setPen(dotted);
        p.drawRoundedRect(tileRect.adjusted(4, 10, -4, -4), 4, 4);
    }

    const QColor ink = disabled ? QColor(0xA4, 0xA4, 0xA4) : active ? QColor(Qt::white) : QColor(0x28, 0x30, 0x3C);
    p.setPen(ink);
    const bool twoLines = caption.contains(u'\n');
    const bool wide = caption.size() > 4 && !twoLines;
    p.setFont(face(u"IPAPGothic"_qs, wide ? 12 : 14, QFont::Bold));
    p.drawText(QRectF(2, 9, 68, 48), Qt::AlignCenter, caption);
    return img;
}

struct MenuButtonPictures {
    int firstId;
    const char16_t* caption;
    QColor hue;
};

const std::vector<MenuButtonPictures>& menuButtons() {
    const QColor entry(0x3A, 0x7B, 0xD5);
    const QColor reports(0x3A, 0x9A, 0x5B);
    const QColor support(0x2A, 0x96, 0x9A);
    const QColor settings(0xD9, 0x8B, 0x2B);
    const QColor sentences(0x8A, 0x5A, 0xC0);
    const QColor logout(0xC8, 0x4B, 0x4B);
    static const std::vector<MenuButtonPictures> all = {
        {10112, u"得点入力", entry},         {10118, u"関意態\n入力", entry},     {10236, u"道徳入力", entry},
        {10124, u"学級集計", reports},       {10130, u"個人集計", reports},       {10136, u"学年集計", reports},
        {10588, u"校務支援", support},       {10142, u"設定変更", settings},      {10148, u"他のPC\nで作業", settings},
        {10154, u"所見\n文例集", sentences}, {10160, u"シール\n印刷", sentences}, {10166, u"ログアウト", logout},
    };
    return all;
}

// ---- The login screen's pictures: a title, an arrow from the class list to the login, the owl teacher who
// greets the user and its name plate; the administrator's set in cooler colours.

struct LoginPalette {
    QColor ink;
    QColor accent;
    QColor soft;
    QColor body;
    QColor belly;
};

LoginPalette loginPalette(bool admin) {
    if (admin) {
        return {QColor(0x1F, 0x3A, 0x5F), QColor(0x3B, 0x7D, 0xC4), QColor(0xDC, 0xEA, 0xF8), QColor(0x7E, 0x93, 0xAE),
                QColor(0xE6, 0xEC, 0xF4)};
    }
    return {QColor(0x2C, 0x3E, 0x58), QColor(0xE8, 0x8A, 0x3C), QColor(0xFF, 0xEF, 0xD6), QColor(0xB0, 0x82, 0x5A),
            QColor(0xF6, 0xE6, 0xCC)};
}

// The program's name beside the bar emblem, with "管理者" on a tag for the administrator.
QImage loginTitle(bool admin) {
    const LoginPalette c = loginPalette(admin);
    QImage img(300, 64, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor bars[] = {QColor(0xE8, 0x7A, 0x6A), QColor(0xF2, 0xB8, 0x4B), QColor(0x6A, 0xB0, 0x7A),
                           QColor(0x5A, 0x8F, 0xD0)};
    const int heights[] = {18, 30, 24, 38};
    for (int i = 0; i < 4; ++i) {
        QPainterPath bar;
        bar.addRoundedRect(QRectF(8 + i * 12, 50 - heights[i], 9, heights[i]), 2, 2);
        p.fillPath(bar, bars[i]);
    }
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 2));
    p.drawLine(5, 51, 58, 51);
    p.setPen(c.ink);
    p.setFont(face(u"IPAPGothic"_qs, 30, QFont::Bold));
    p.drawText(QRect(68, 4, 180, 40), Qt::AlignLeft | Qt::AlignVCenter, u"Talliard"_qs);
    p.setPen(c.accent);
    p.setFont(face(u"IPAPGothic"_qs, 18, QFont::Bold));
    p.drawText(QRect(196, 12, 70, 30), Qt::AlignLeft | Qt::AlignVCenter, u"2019"_qs);
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.setFont(face(u"IPAPGothic"_qs, 13));
    p.drawText(QRect(70, 42, 220, 18), Qt::AlignLeft | Qt::AlignVCenter,
               admin ? u"管理者としてクラスを開きます"_qs : u"クラスを選んでログイン"_qs);
    if (admin) {
        QPainterPath tag;
        tag.addRoundedRect(QRectF(246, 16, 50, 22), 6, 6);
        p.fillPath(tag, c.accent);
        p.setPen(Qt::white);
        p.setFont(face(u"IPAPGothic"_qs, 12, QFont::Bold));
        p.drawText(QRect(246, 16, 50, 22), Qt::AlignCenter, u"管理者"_qs);
    }
    return img;
}

// A fat rounded arrow pointing right; the left part stays clear, for the list's scroll bar stands there.
QImage loginArrow(bool admin) {
    const LoginPalette c = loginPalette(admin);
    QImage img(80, 56, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(26, 19);
    arrow.lineTo(50, 19);
    arrow.lineTo(50, 8);
    arrow.lineTo(76, 28);
    arrow.lineTo(50, 48);
    arrow.lineTo(50, 37);
    arrow.lineTo(26, 37);
    arrow.closeSubpath();
    p.translate(1, 2);
    p.fillPath(arrow, QColor(0, 0, 0, 40));
    p.translate(-1, -2);
    QLinearGradient fill(0, 8, 0, 48);
    fill.setColorAt(0, c.accent.lighter(125));
    fill.setColorAt(1, c.accent);
    p.setPen(QPen(c.accent.darker(130), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(arrow);
    return img;
}

// The owl teacher: a round body with a pale belly, big eyes behind glasses, a mortarboard and an open book; the
// administrator's owl wears a tie and carries a key instead.
QImage loginCharacter(bool admin) {
    const LoginPalette c = loginPalette(admin);
    QImage img(180, 250, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 30));
    p.drawEllipse(QRectF(40, 226, 100, 16));

    // Body and belly.
    p.setBrush(c.body);
    p.setPen(QPen(c.body.darker(130), 2));
    p.drawEllipse(QRectF(30, 70, 120, 160));
    p.setPen(Qt::NoPen);
    p.setBrush(c.belly);
    p.drawEllipse(QRectF(52, 128, 76, 92));
    p.setPen(QPen(c.body.darker(115), 1.5));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3 - row % 2; ++col) {
            const qreal x = 70 + col * 16 + (row % 2) * 8;
            const qreal y = 150 + row * 18;
            p.drawArc(QRectF(x, y, 12, 8), 200 * 16, 140 * 16);
        }
    }
    // Ear tufts.
    p.setPen(Qt::NoPen);
    p.setBrush(c.body.darker(110));
    for (const bool left : {true, false}) {
        QPainterPath tuft;
        const qreal x = left ? 46 : 134;
        const qreal tip = left ? 34 : 146;
        tuft.moveTo(x - 10, 92);
        tuft.lineTo(tip, 58);
        tuft.lineTo(x + 10, 86);
        tuft.closeSubpath();
        p.drawPath(tuft);
    }
    // Mortarboard.
    QPolygonF board;
    board << QPointF(90, 40) << QPointF(150, 58) << QPointF(90, 76) << QPointF(30, 58);
    p.setBrush(QColor(0x33, 0x33, 0x3A));
    p.drawPolygon(board);
    p.drawRect(QRectF(62, 60, 56, 20));
    p.setPen(QPen(c.accent, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(90, 58), QPointF(138, 66));
    p.drawLine(QPointF(138, 66), QPointF(138, 88));
    p.setPen(Qt::NoPen);
    p.setBrush(c.accent);
    p.drawEllipse(QPointF(138, 90), 4, 4);
    // Eyes behind round glasses.
    for (const qreal x : {68.0, 112.0}) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(x, 110), 17, 17);
        p.setBrush(QColor(0x2A, 0x2A, 0x30));
        p.drawEllipse(QPointF(x + 2, 112), 8, 8);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(x + 5, 108), 2.5, 2.5);
        p.setPen(QPen(c.ink, 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(x, 110), 20, 20);
    }
    p.drawLine(QPointF(88, 108), QPointF(92, 108));
    // Beak and cheeks.
    QPolygonF beak;
    beak << QPointF(84, 124) << QPointF(96, 124) << QPointF(90, 138);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF2, 0xB8, 0x4B));
    p.drawPolygon(beak);
    p.setBrush(QColor(0xF4, 0x9A, 0x9A, 140));
    p.drawEllipse(QPointF(48, 132), 8, 5);
    p.drawEllipse(QPointF(132, 132), 8, 5);
    // Feet.
    p.setBrush(QColor(0xF2, 0xB8, 0x4B));
    for (const qreal x : {70.0, 110.0}) {
        for (int toe = -1; toe <= 1; ++toe) {
            p.drawEllipse(QPointF(x + toe * 7, 228), 5, 4);
        }
    }
    if (admin) {
        // A tie and a key.
        QPolygonF tie;
        tie << QPointF(84, 144) << QPointF(96, 144) << QPointF(93, 150) << QPointF(100, 190) << QPointF(90, 202)
            << QPointF(80, 190) << QPointF(87, 150);
        p.setBrush(c.accent);
        p.drawPolygon(tie);
        p.setPen(QPen(QColor(0xD4, 0xA0, 0x17), 5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(150, 170), 10, 10);
        p.drawLine(QPointF(150, 180), QPointF(150, 212));
        p.drawLine(QPointF(150, 200), QPointF(158, 200));
        p.drawLine(QPointF(150, 208), QPointF(158, 208));
    } else {
        // An open book held in the wings.
        p.setPen(QPen(c.ink, 1.5));
        p.setBrush(Qt::white);
        QPolygonF leftPage;
        leftPage << QPointF(54, 176) << QPointF(90, 184) << QPointF(90, 214) << QPointF(54, 206);
        QPolygonF rightPage;
        rightPage << QPointF(126, 176) << QPointF(90, 184) << QPointF(90, 214) << QPointF(126, 206);
        p.drawPolygon(leftPage);
        p.drawPolygon(rightPage);
        p.setPen(QPen(QColor(0xA0, 0xA0, 0xA8), 1.5));
        for (int line = 0; line < 3; ++line) {
            p.drawLine(QPointF(60, 186 + line * 7), QPointF(84, 191 + line * 7));
            p.drawLine(QPointF(96, 191 + line * 7), QPointF(120, 186 + line * 7));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(c.body.darker(115));
        p.drawEllipse(QRectF(34, 168, 28, 44));
        p.drawEllipse(QRectF(118, 168, 28, 44));
    }
    return img;
}

// The owl's name on a plate.
QImage loginCharacterName(bool admin) {
    const LoginPalette c = loginPalette(admin);
    QImage img(200, 44, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(2, 4, 196, 36), 18, 18);
    p.fillPath(plate, c.soft);
    p.setPen(QPen(c.accent, 2));
    p.drawPath(plate);
    p.setPen(c.ink);
    p.setFont(face(u"IPAPGothic"_qs, 18, QFont::Bold));
    p.drawText(QRect(2, 4, 196, 36), Qt::AlignCenter, admin ? u"ふくろう校長"_qs : u"ふくろう先生"_qs);
    return img;
}

// The support button: a life ring beside the button's two lines.
QImage supportButton() {
    QImage img(140, 64, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(1.5, 1.5, 137, 61), 8, 8);
    QLinearGradient bg(0, 0, 0, 64);
    bg.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    bg.setColorAt(1, QColor(0xE4, 0xF0, 0xE6));
    p.fillPath(tile, bg);
    p.setPen(QPen(QColor(0x6A, 0xB0, 0x7A), 1.5));
    p.drawPath(tile);
    const QPointF centre(26, 32);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE8, 0x7A, 0x6A));
    p.drawEllipse(centre, 17, 17);
    p.setBrush(Qt::white);
    for (int quarter = 0; quarter < 4; ++quarter) {
        p.drawPie(QRectF(centre.x() - 17, centre.y() - 17, 34, 34), (quarter * 90 + 25) * 16, 40 * 16);
    }
    p.setBrush(QColor(0xE4, 0xF0, 0xE6));
    p.drawEllipse(centre, 8, 8);
    p.setPen(QColor(0x2C, 0x3E, 0x58));
    p.setFont(face(u"IPAPGothic"_qs, 12, QFont::Bold));
    p.drawText(QRect(48, 12, 88, 20), Qt::AlignLeft | Qt::AlignVCenter, u"困ったときは・・・"_qs);
    p.drawText(QRect(48, 32, 88, 20), Qt::AlignLeft | Qt::AlignVCenter, u"Briselサポート"_qs);
    return img;
}

// The version dialog's background: the splash's emblem and name in a band above a plain area for the texts.
QImage versionDialog() {
    QImage img(480, 400, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), QColor(0xFA, 0xF8, 0xF0));
    QLinearGradient band(0, 0, 0, 128);
    band.setColorAt(0, QColor(0xFF, 0xFB, 0xEE));
    band.setColorAt(1, QColor(0xD8, 0xEE, 0xF8));
    p.fillRect(QRect(0, 0, img.width(), 128), band);
    p.setPen(QPen(QColor(0x5A, 0x8F, 0xD0), 2));
    p.drawLine(0, 128, img.width(), 128);

    const QColor bars[] = {QColor(0xE8, 0x7A, 0x6A), QColor(0xF2, 0xB8, 0x4B), QColor(0x6A, 0xB0, 0x7A),
                           QColor(0x5A, 0x8F, 0xD0)};
    const int heights[] = {30, 46, 36, 58};
    for (int i = 0; i < 4; ++i) {
        QPainterPath bar;
        bar.addRoundedRect(QRectF(34 + i * 18, 96 - heights[i], 13, heights[i]), 3, 3);
        p.fillPath(bar, bars[i]);
    }
    p.setPen(QColor(0x2C, 0x3E, 0x58));
    p.setFont(face(u"IPAPGothic"_qs, 36, QFont::Bold));
    p.drawText(QRect(124, 22, 340, 46), Qt::AlignLeft | Qt::AlignVCenter, u"Talliard"_qs);
    p.setFont(face(u"IPAPGothic"_qs, 20, QFont::Bold));
    p.setPen(QColor(0xD0, 0x6A, 0x4A));
    p.drawText(QRect(126, 66, 100, 26), Qt::AlignLeft | Qt::AlignVCenter, u"2019"_qs);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setFont(face(u"IPAPGothic"_qs, 14));
    p.drawText(QRect(200, 66, 260, 26), Qt::AlignLeft | Qt::AlignVCenter, u"小学校 成績・評価処理"_qs);
    return img;
}

// A seal frame as one picture: a rounded double line around the label, drawn at kFramePixelsPerMm. The report
// draws it as four pieces (top, bottom, left, right) around the label's body cells, so each piece is cut from the
// whole frame: the sides hold the corners and are sized for their sheet, the top and bottom are plain runs of line.
constexpr double kFramePixelsPerMm = 12;

struct FrameShape {
    double sideMm;   // width of the left and right pieces
    double edgeMm;   // height of the top and bottom pieces
    double bodyWMm;  // the label's body between the side pieces
    double bodyHMm;  // between the top and bottom pieces
    double insetMm;  // the outer line's distance from the edge
    QColor line;
    QColor inner;
};

QImage wholeFrame(const FrameShape& f) {
    const double k = kFramePixelsPerMm;
    const QSize size(qRound((2 * f.sideMm + f.bodyWMm) * k), qRound((2 * f.edgeMm + f.bodyHMm) * k));
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double outer = f.insetMm * k;
    const QRectF outerRect(outer, outer, size.width() - 2 * outer, size.height() - 2 * outer);
    p.setPen(QPen(f.line, 0.35 * k));
    p.drawRoundedRect(outerRect, 1.0 * k, 1.0 * k);
    const double gap = 0.6 * k;
    p.setPen(QPen(f.inner, 0.15 * k));
    p.drawRoundedRect(outerRect.adjusted(gap, gap, -gap, -gap), 0.5 * k, 0.5 * k);
    return img;
}

// The four pieces of a frame: top, bottom, left, right.
std::array<QImage, 4> framePieces(const FrameShape& f) {
    const QImage whole = wholeFrame(f);
    const int side = qRound(f.sideMm * kFramePixelsPerMm);
    const int edge = qRound(f.edgeMm * kFramePixelsPerMm);
    const int w = whole.width();
    const int h = whole.height();
    return {whole.copy(side, 0, w - 2 * side, edge), whole.copy(side, h - edge, w - 2 * side, edge),
            whole.copy(0, 0, side, h), whole.copy(w - side, 0, side, h)};
}

// The frames of the three label sheets, named as the seal report asks for them.
std::map<QString, QImage> sealFrames() {
    const QColor blue(0x5A, 0x8F, 0xD0);
    const QColor paleBlue(0xA9, 0xC6, 0xEA);
    const QColor green(0x6A, 0xB0, 0x7A);
    const QColor paleGreen(0xB8, 0xDC, 0xC0);
    // Small labels (3 by 16) and large ones (3 by 10) share the top and bottom runs.
    const auto small = framePieces({2, 2, 58.95, 8.58, 0.9, blue, paleBlue});
    const auto large = framePieces({2, 2, 58.35, 16.4, 0.9, blue, paleBlue});
    const auto desk = framePieces({4, 2, 33.2, 123, 0.9, green, paleGreen});
    return {{u"wakuT.jpg"_qs, small[0]},     {u"wakuB.jpg"_qs, small[1]},     {u"wakuL.jpg"_qs, small[2]},
            {u"wakuR.jpg"_qs, small[3]},     {u"wakuL_B.jpg"_qs, large[2]},   {u"wakuR_B.jpg"_qs, large[3]},
            {u"wakuT_desk.jpg"_qs, desk[0]}, {u"wakuB_desk.jpg"_qs, desk[1]}, {u"wakuL_desk.jpg"_qs, desk[2]},
            {u"wakuR_desk.jpg"_qs, desk[3]}};
}

const std::map<int, std::function<QImage()>>& pictures() {
    static const std::map<int, std::function<QImage()>> all = [] {
        std::map<int, std::function<QImage()>> map = {
            {102, programIcon},
            {256, splash},
            {257, versionDialog},
            // redo: normal, disabled, pressed
            {10174, [] { return historyArrow(true, ArrowState::Normal); }},
            {10175, [] { return historyArrow(true, ArrowState::Disabled); }},
            {10176, [] { return historyArrow(true, ArrowState::Pressed); }},
            // undo: normal, disabled, pressed
            {10177, [] { return historyArrow(false, ArrowState::Normal); }},
            {10178, [] { return historyArrow(false, ArrowState::Disabled); }},
            {10179, [] { return historyArrow(false, ArrowState::Pressed); }},
            // the software keyboards: sound on and off; undo and redo: normal, disabled, pressed
            {327, [] { return soundKey(true); }},
            {328, [] { return soundKey(false); }},
            {10190, [] { return historyArrow(false, ArrowState::Normal); }},
            {10191, [] { return historyArrow(false, ArrowState::Disabled); }},
            {10192, [] { return historyArrow(false, ArrowState::Pressed); }},
            {10193, [] { return historyArrow(true, ArrowState::Normal); }},
            {10194, [] { return historyArrow(true, ArrowState::Disabled); }},
            {10195, [] { return historyArrow(true, ArrowState::Pressed); }},
            // the login screen, then its administrator's set
            {216, [] { return loginTitle(false); }},
            {265, [] { return loginArrow(false); }},
            {367, [] { return loginCharacter(false); }},
            {368, [] { return loginCharacterName(false); }},
            {404, [] { return loginTitle(true); }},
            {403, [] { return loginArrow(true); }},
            {399, [] { return loginCharacter(true); }},
            {400, [] { return loginCharacterName(true); }},
            {10714, supportButton},
        };
        for (const MenuButtonPictures& button : menuButtons()) {
            for (int i = 0; i < 6; ++i) {
                const QString caption = QString::fromUtf16(button.caption);
                const QColor hue = button.hue;
                const MenuState state = kMenuStates[i];
                map[button.firstId + i] = [caption, hue, state] { return menuButton(caption, hue, state); };
            }
        }
        return map;
    }();
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::paint::installFaceSubstitutions();
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: drawpictures <picture folder> <frame folder> <updater picture folder> <moral picture "
                     "folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const auto& [id, draw] : pictures()) {
        const QString file = out.filePath(QStringLiteral("%1.png").arg(id));
        if (!draw().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    const QDir frames(QString::fromLocal8Bit(argv[2]));
    constexpr int kJpegQuality = 95;
    for (const auto& [name, picture] : sealFrames()) {
        const QString file = frames.filePath(name);
        if (!picture.save(file, "JPG", kJpegQuality)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    const QString updater = QDir(QString::fromLocal8Bit(argv[3])).filePath(u"131.png"_qs);
    if (!updaterIcon().save(updater)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(updater));
        return 1;
    }
    const QDir moral(QString::fromLocal8Bit(argv[4]));
    for (const auto& [name, picture] : moralPictures()) {
        const QString file = moral.filePath(name);
        if (!picture.save(file, "JPG", kJpegQuality)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
