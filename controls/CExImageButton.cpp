/*
 * Replaces the drawn face of the base button with a picture chosen by state. Painting and
 * CurrentPictureId share pictureFor, so the id reported follows the same rules as the one drawn.
 */
#include "controls/CExImageButton.h"

#include "platform/paint/ImageCache.h"
#include "platform/paint/PaintContext.h"

namespace controls {

CExImageButton::CExImageButton(QWidget* parent) : CExButton(parent) {
    m_backgroundColour = platform::paint::buttonFaceColor();
}

void CExImageButton::SetPictures(const ButtonPictures& pictures) {
    m_pictures = pictures;
    SetBitmaps(pictures.normal, pictures.checked);
}

int CExImageButton::pictureFor(const ItemState& state) const {
    int id = m_pictures.normal;
    // The first state that applies wins: a checked button under the mouse shows the checked
    // picture, not the hot one.
    if (state.disabled) {
        id = m_pictures.disabled;
    } else if (isPressed()) {
        id = m_pictures.pressed;
    } else if (isChecked()) {
        id = m_pictures.checked;
    } else if (isHovered()) {
        id = m_pictures.hot;
    } else if (state.focused) {
        id = m_pictures.focused;
    }
    // The normal picture may itself be -1; DrawItem then leaves just the background.
    return id == -1 ? m_pictures.normal : id;
}

int CExImageButton::CurrentPictureId() const {
    return pictureFor({!isEnabled(), hasFocus()});
}

void CExImageButton::DrawItem(platform::paint::PaintContext& pc, const QRect& rect, const ItemState& state) {
    // Filled first, so that transparent parts of the picture show this colour.
    pc.FillSolidRect(rect, m_backgroundColour);
    const int id = pictureFor(state);
    if (id == -1) {
        return;
    }
    const QImage picture(platform::paint::pictureResourcePath(id));
    pc.DrawImage(&picture, rect.left(), rect.top());
}

}  // namespace controls
