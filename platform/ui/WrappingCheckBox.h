#pragma once

#include <QCheckBox>
#include <QStringList>

class QFontMetrics;

namespace platform::ui {

// A caption broken into the lines a box of the width shows: its own line breaks kept, and a line that runs past
// the width broken before the character that would cross it (never before a closing mark such as 。 or 」).
QStringList wrapCaption(const QString& caption, const QFontMetrics& metrics, int width);

// A check box of a "multiline" template control: its caption wraps to the room beside the box, so that a caption a
// little wider than its control goes on over a second line instead of being cut.
class WrappingCheckBox : public QCheckBox {
public:
    WrappingCheckBox(const QString& text, QWidget* parent);

    // The room the caption has beside the box.
    int captionWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform::ui
