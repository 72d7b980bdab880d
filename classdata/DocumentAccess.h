#pragma once

#include "store/XmlTableCursor.h"

#include <QString>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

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

// Ends the work on the open class through the main menu, when there is one.
void LogoutOpenClass();
// Tells the user why first.
void LogoutAfterMessage(const QString& message);

inline constexpr char16_t kXmlMissingLogoutMessage[] = u"XMLが存在しなかったためログアウトします。";
inline constexpr char16_t kDatabaseOpenFailedLogoutMessage[] = u"データベースファイルが開けないためログアウトします。";
inline constexpr char16_t kDatabaseMissingLogoutMessage[] = u"データベースが存在しなかったためログアウトします。";

}  // namespace classdata
