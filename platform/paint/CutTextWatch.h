#pragma once

#include <QRect>
#include <QString>

#include <functional>

namespace platform::paint {

// A character of vertical writing that the clip cuts: a column longer than its cell loses its last characters
// without a word. The drawing object tells the watcher of each one; the program installs none, the tests install
// one that fails the test that drew it.
struct CutCharacter {
    QString character;
    QRect ink;   // where the character inks, in the painter's coordinates
    QRect clip;  // the clip's bounding rectangle, in the same coordinates
};

using CutTextWatcher = std::function<void(const CutCharacter& cut)>;

// Installs the watcher (empty: none) and returns the one it replaces.
CutTextWatcher setCutTextWatcher(CutTextWatcher watcher);
void reportCutCharacter(const CutCharacter& cut);
bool isWatchingCutText();

}  // namespace platform::paint
