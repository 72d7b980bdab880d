#pragma once

namespace classdata {

// Thrown by value by a class-data service that cannot open a document or select a table it must have; caught by
// the screen that started the operation.
struct CExceptionAppDb {
    // The service has told the user already that the class cannot be opened and the session ends: the catcher
    // logs out without saying it again.
    bool logoutTold = false;
};

}  // namespace classdata
