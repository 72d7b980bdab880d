#pragma once

#include "controls/CExButton.h"

namespace controls {

// The pictures of a picture button by state; -1 falls back to the normal picture.
struct ButtonPictures {
    int normal = -1;
    int checked = -1;
    int disabled = -1;
    int hot = -1;
    int focused = -1;
    int pressed = -1;
};

// A button that shows one picture per state instead of a drawn face: the main menu's large buttons and the undo
// and redo buttons of the entry screens. Pictures are blended over the background colour its owner gives.
class CExImageButton : public CExButton {
    Q_OBJECT

public:
    explicit CExImageButton(QWidget* parent = nullptr);

    void SetPictures(const ButtonPictures& pictures);
    const ButtonPictures& pictures() const { return m_pictures; }
    void SetBackgroundColor(ColorRef colour) { m_backgroundColour = colour; }

    // The picture id the button shows now.
    int CurrentPictureId() const;

protected:
    void DrawItem(platform::paint::PaintContext& pc, const QRect& rect, const ItemState& state) override;

private:
    int pictureFor(const ItemState& state) const;

    ButtonPictures m_pictures;
    ColorRef m_backgroundColour = 0;
};

}  // namespace controls
