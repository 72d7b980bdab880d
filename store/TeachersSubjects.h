#pragma once

#include "platform/xml/Dom.h"

#include <QString>

#include <optional>

namespace store {

// Who teaches which of the class's subjects, as a class list holds it: what a merge of "class.xml" goes by, as one
// text that two readings of the list compare by (their other fields, names and passwords, do not count).
QString TeachersSubjects(platform::xml::Document& classList);

// The same of the class list an archive (or its working copy) holds; nullopt when it cannot be read.
std::optional<QString> ArchivedTeachersSubjects(const QString& archive);

}  // namespace store
