#pragma once

#include "accounts/RowRead.h"

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}
namespace store {
class XmlTableCursor;
}

namespace accounts {

// How the teacher last left the class (アプリケーション状態) and the choices of every screen (画面設定値 with
// 道徳教科書選択設定値), moved between the open class's "class.xml" and the class context: read after the login,
// written at the logout.

// Fills the context's application state from the class's row (left as it was without one). The administrator
// starts without a remembered screen, cell or input mode. Unreadable after "XMLが存在しなかったためログアウトします。".
RowRead ReadApplicationState(classcontext::CClassContext& context);

// Writes the context's application state into the row with its ID (elements the row lacks are not made; 初回ログイン
// becomes "1" where the row has it) and, with the save flag, saves "class.xml"; false when a write or that save
// failed (the save has said why, and nothing of it stays in the loaded document). Throws store::CExceptionAppDb
// carrying "データベースが存在しなかったため終了します。", told by the caller, when "class.xml" cannot be read.
[[nodiscard]] bool WriteApplicationState(const classcontext::CClassContext& context, bool save);

// Rewrites 画面設定値 (exactly the rows 0-243) and 道徳教科書選択設定値 of the loaded "class.xml" from the context,
// unsaved; false when "class.xml" cannot be read or a write was refused.
[[nodiscard]] bool SaveScreenSettings(const classcontext::CClassContext& context);

// Appends the application state of a new class to the document the cursor is open on (not saved).
bool InsertDefaultApplicationState(store::XmlTableCursor& cursor);

}  // namespace accounts
