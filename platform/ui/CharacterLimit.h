#pragma once

class QLineEdit;
class QString;

namespace platform::ui {

// Holds a one-line field to `characters` characters as the teacher sees them (platform/text/WholeCharacters.h):
// 𠮷 and 葛󠄀 count one each. What comes in beyond the limit, typed, composed, pasted or set by the program, is
// cut from what came in, never from what was there and never inside a character. Qt's own maximum counts UTF-16 units
// and cuts 𠮷 in two, so the field's maximum is left open and this holds it instead.
void limitCharacters(QLineEdit& field, int characters);

// The limit set by limitCharacters; -1 when the field has none.
int characterLimit(const QLineEdit& field);

// Puts a path chosen in a file or folder picker into a path field. The limit stops typing only: a longer path from the
// picker is shown whole, so that the screen's length check refuses it rather than a cut path being used.
void showPickedPath(QLineEdit* field, const QString& path);

}  // namespace platform::ui
