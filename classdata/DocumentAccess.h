#pragma once

#include "store/XmlTableCursor.h"

#include <QString>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace classdata {

// Opens the cursor on a document that can be read: the store has it loaded afterwards. False when the document
// cannot be read (archive or document missing or damaged) or the cursor is open already.
bool OpenDocument(store::XmlTableCursor& cursor, const QString& archive, const QString& xml);

// The context of the class the program has open, which the class-data services work on when they are given none.
// The program installs the one its main frame holds; a test installs its own; nullptr takes it away.
void InstallOpenClassContext(classcontext::CClassContext* context);
// The installed context; null when none is.
classcontext::CClassContext* OpenClassContext();
// The open class's archive; empty without a class context.
QString OpenClassArchive();

}  // namespace classdata
