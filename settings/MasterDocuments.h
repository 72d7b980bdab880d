#pragma once

#include <QString>

namespace store {
class XmlTableCursor;
}

namespace settings {

// The master cursor of an apply walks the documents of the master archive ("BaseXML.zip").

// Closes the cursor and opens it on another document of the master archive.
void MoveMasterTo(store::XmlTableCursor& master, const QString& xml);

// The per-grade masters; throw store::CExceptionAppDb for a grade outside 1 to 6.
QString UnitMasterName(int grade);
QString UnitViewpointMasterName(int grade);
QString UnitSentenceMasterName(int grade);

}  // namespace settings
