#include "accounts/PickedPath.h"

#include "platform/text/WholeCharacters.h"
#include "platform/ui/CharacterLimit.h"

#include <QLineEdit>

#include <algorithm>

namespace accounts {

void ShowPickedPath(QLineEdit* field, const QString& path) {
    if (!field) {
        return;
    }
    // A path picked in the folder dialog is shown whole even past the typing limit.
    const int limit = platform::ui::characterLimit(*field);
    if (limit >= 0) {
        platform::ui::limitCharacters(*field, std::max(limit, static_cast<int>(platform::text::countCharacters(path))));
    }
    field->setText(path);
}

}  // namespace accounts
