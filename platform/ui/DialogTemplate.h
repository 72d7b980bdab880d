#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::ui {

// A dialog's layout as the template file in resources/dialogs/<id>.json gives it, in dialog units.
struct ControlTemplate {
    int id = 0;
    QString kind;  // button, defbutton, check, radio, group, static, picture, edit, combo, list, progress,
                   // scrollbar, spin, or a registered control class ("EXGRID", "EXREPORT")
    QRect rect;    // dialog units
    QString text;
    QStringList style;

    bool hasStyle(const QString& s) const { return style.contains(s); }
};

struct DialogTemplate {
    int id = 0;
    QString caption;
    QSize size;  // dialog units
    QString fontFace = QStringLiteral("MS UI Gothic");
    int fontPoints = 9;
    QStringList style;  // child, popup, caption, sysmenu, center
    std::vector<ControlTemplate> controls;

    bool hasStyle(const QString& s) const { return style.contains(s); }
    const ControlTemplate* control(int controlId) const;

    // The template of a dialog id from the program's resources.
    static std::optional<DialogTemplate> load(int id);
    static std::optional<DialogTemplate> parse(const QByteArray& json, int id = 0);
};

// Pixel size of a point size on the 96-dpi layout the program is drawn at.
int pointsToPixels(int points);

// The dialog font of a template: its face at the pixel height its point size has at 96 dpi.
QFont templateFont(const QString& face, int points);

// Dialog units of a font, measured as Windows does: the average width of the Latin letters and the font height.
struct DialogUnits {
    int baseX = 6;
    int baseY = 12;

    static DialogUnits forFont(const QFont& font);
    int toPixelsX(int x) const;
    int toPixelsY(int y) const;
    QRect toPixels(const QRect& du) const;
    QSize toPixels(const QSize& du) const;
};

}  // namespace platform::ui
