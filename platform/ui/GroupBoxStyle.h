#pragma once

#include <QProxyStyle>

namespace platform::ui {

// The application style with group boxes drawn as the dialog templates are laid out for: the frame's top line
// runs through the middle of the title, which interrupts it, so the controls placed just below the title stand
// inside the frame. Everything else is the base style's.
class GroupBoxStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

}  // namespace platform::ui
