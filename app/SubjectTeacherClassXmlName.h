#pragma once

#include <QString>

namespace app {

// The document of the logged-in special-subject teacher in a class archive: "class_s_<id>.xml" with the teacher's
// row ID in that class. Empty when the teacher has no row there.
QString GetSpecialClassXmlName(const QString& archive);
// The same for the open class.
QString GetSpecialClassXmlName();

}  // namespace app
