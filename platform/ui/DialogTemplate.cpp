/*
 * Reads a dialog's JSON into a DialogTemplate and converts its dialog units to pixels. load takes
 * the bytes from the resources and hands them to parse, which gives up only on text that is no
 * JSON object. The template keeps dialog units: pixels come from measuring a font with
 * DialogUnits::forFont and passing each rectangle through toPixels.
 */
#include "platform/ui/DialogTemplate.h"

#include <QFile>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace platform::ui {

namespace {

// Rounds half away from zero, as the integer scaling of dialog units does.
int mulDiv(int value, int numerator, int denominator) {
    // The product is formed in double, so it cannot overflow an int. A negative value is mirrored
    // before floor: -2.5 becomes 2.5, then 3, then -3.
    const double exact = static_cast<double>(value) * numerator / denominator;
    return static_cast<int>(exact < 0 ? -std::floor(-exact + 0.5) : std::floor(exact + 0.5));
}

// Takes x, y, width, height in that order; any other number of entries gives a null rectangle.
QRect rectOf(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    return a.size() == 4 ? QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()) : QRect();
}

QStringList stringsOf(const QJsonValue& v) {
    QStringList out;
    for (const auto& s : v.toArray()) {
        out << s.toString();
    }
    return out;
}

}  // namespace

// The first control wins when ids repeat. The pointer goes into the controls vector, so it holds
// only while the vector is unchanged.
const ControlTemplate* DialogTemplate::control(int controlId) const {
    for (const auto& c : controls) {
        if (c.id == controlId) {
            return &c;
        }
    }
    return nullptr;
}

std::optional<DialogTemplate> DialogTemplate::parse(const QByteArray& json, int id) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        return std::nullopt;
    }
    const QJsonObject o = doc.object();
    DialogTemplate t;
    // An id in the JSON wins over the one passed in.
    t.id = o.value(u"id").toInt(id);
    t.caption = o.value(u"caption").toString();
    const QJsonArray size = o.value(u"size").toArray();
    if (size.size() == 2) {
        t.size = QSize(size[0].toInt(), size[1].toInt());
    }
    const QJsonObject font = o.value(u"font").toObject();
    if (!font.isEmpty()) {
        // The present value is the fallback, so a font object with only a size keeps the default
        // face.
        t.fontFace = font.value(u"face").toString(t.fontFace);
        t.fontPoints = font.value(u"size").toInt(t.fontPoints);
    }
    t.style = stringsOf(o.value(u"style"));
    for (const auto& v : o.value(u"controls").toArray()) {
        const QJsonObject c = v.toObject();
        // The values follow the field order of ControlTemplate. A control without an id gets -1,
        // not the struct's default 0.
        t.controls.push_back({c.value(u"id").toInt(-1), c.value(u"kind").toString(), rectOf(c.value(u"rect")),
                              c.value(u"text").toString(), stringsOf(c.value(u"style"))});
    }
    return t;
}

std::optional<DialogTemplate> DialogTemplate::load(int id) {
    QFile file(QStringLiteral(":/dialogs/%1.json").arg(id));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return parse(file.readAll(), id);
}

int pointsToPixels(int points) {
    return mulDiv(points, 96, 72);
}

QFont templateFont(const QString& face, int points) {
    QFont font(face);
    font.setPixelSize(pointsToPixels(points));
    return font;
}

DialogUnits DialogUnits::forFont(const QFont& font) {
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Half of width / 26 is the average of the 52 letters, rounded up: 338 pixels give 13, then 14
    // / 2 = 7.
    return {(width / 26 + 1) / 2, metrics.height()};
}

int DialogUnits::toPixelsX(int x) const {
    return mulDiv(x, baseX, 4);
}

int DialogUnits::toPixelsY(int y) const {
    return mulDiv(y, baseY, 8);
}

QRect DialogUnits::toPixels(const QRect& du) const {
    // Position and size are rounded apart, so neighbours can overlap by a pixel: with baseX 6, x 1
    // and width 1 both become 2 and end at 4, while x 2 becomes 3.
    return QRect(toPixelsX(du.x()), toPixelsY(du.y()), toPixelsX(du.width()), toPixelsY(du.height()));
}

QSize DialogUnits::toPixels(const QSize& du) const {
    return QSize(toPixelsX(du.width()), toPixelsY(du.height()));
}

}  // namespace platform::ui
