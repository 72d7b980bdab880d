#pragma once

#include <QPoint>
#include <QString>

#include <span>
#include <vector>

namespace platform::paint {

// The three character lists that steer vertical writing ([VERTICAL_FONT] of the settings): characters drawn
// rotated in the sideways font, characters moved to the upper right of their place (small punctuation), and
// characters kept upright. The main frame installs its copies while it lives; without them every list is empty.
struct VerticalTextLists {
    QString rotate;
    QString pos;
    QString vert;
};

void setVerticalTextLists(const VerticalTextLists& lists);
void clearVerticalTextLists();
const VerticalTextLists& verticalTextLists();

// A character belongs to a list when it occurs anywhere in it; an empty list holds nothing.
bool listContains(const QString& list, const QString& character);

enum class GlyphFont { Upright, Sideways };

// One character of vertical writing: where it is written, in which font, with which alignment (0 top, 8 bottom).
struct GlyphPlacement {
    QString character;  // one character; a surrogate pair, a selector or a mark stays with its base
    QPoint position;
    GlyphFont font = GlyphFont::Upright;
    int alignment = 0;

    bool operator==(const GlyphPlacement&) const = default;
};

struct VerticalTextRequest {
    QString text;
    QPoint origin;                  // the rectangle's top-left corner
    int uprightHeight = 0;          // the upright font's logical height, sign included
    std::span<const int> advances;  // x and y advance per UTF-16 unit, or empty
    int options = 0;                // ETO_PDY: the running advance takes the y advance
    bool perCharacterUpright = false;
    bool keepColumn = false;
};

// Places the characters of a vertical text one by one, as the drawing object writes them.
std::vector<GlyphPlacement> layoutVerticalText(const VerticalTextRequest& request, const VerticalTextLists& lists);

// Characters a sideways ("@") face writes upright: the full-width ones, which such faces keep standing.
bool standsUprightInSidewaysFace(char32_t c);

// UTF-16 units of the character at i as the teacher sees it: a surrogate pair (𠮷) and a base with its variation
// selectors and combining marks (葛󠄀, a decomposed が) are one character, drawn in one cell.
int characterLength(const QString& text, qsizetype i);

}  // namespace platform::paint
