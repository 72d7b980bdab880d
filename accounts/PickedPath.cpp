#include "accounts/PickedPath.h"

#include <QLineEdit>

#include <algorithm>

namespace accounts {

void ShowPickedPath(QLineEdit* field, const QString& path) {
    if (!field) {
        return;
    }
    field->setMaxLength(std::max(field->maxLength(), static_cast<int>(path.size())));
    field->setText(path);
}

}  // namespace accounts
