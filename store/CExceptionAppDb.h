#pragma once

namespace store {

// Thrown by value by a service that cannot open a document or select a table it must have: the open class cannot
// be worked on any further. The screen's guard catches it (app/ScreenGuard.h), tells the user once and ends the
// session; a few callers catch it first for a purpose of their own (a half-made class is deleted).
struct CExceptionAppDb {
    // The service has told the user already that the class cannot be opened and the session ends: the catcher
    // logs out without saying it again.
    bool logoutTold = false;
    // What the catcher tells when nobody has: one of the logout messages below; the first when null.
    const char16_t* message = nullptr;
};

inline constexpr char16_t kDatabaseOpenFailedLogoutMessage[] = u"データベースファイルが開けないためログアウトします。";
inline constexpr char16_t kXmlMissingLogoutMessage[] = u"XMLが存在しなかったためログアウトします。";
inline constexpr char16_t kDatabaseMissingLogoutMessage[] = u"データベースが存在しなかったためログアウトします。";

}  // namespace store
