#pragma once

#include "store/CExceptionAppDb.h"

#include <QString>

#include <gtest/gtest.h>

#include <optional>

namespace tests {

// What a service threw when the open class could not be read; nullopt (and a test failure) when it threw nothing.
template <typename Call>
std::optional<store::CExceptionAppDb> ClassUnreadableFrom(Call&& call) {
    try {
        call();
    } catch (const store::CExceptionAppDb& failure) {
        return failure;
    }
    ADD_FAILURE() << "the class was unreadable, and nothing was thrown";
    return std::nullopt;
}

// The logout message a failure asks its catcher to tell: empty when it has told already, the standard one when it
// names none.
inline QString LogoutMessageOf(const store::CExceptionAppDb& failure) {
    if (failure.logoutTold) {
        return {};
    }
    return QString::fromUtf16(failure.message ? failure.message : store::kDatabaseOpenFailedLogoutMessage);
}

}  // namespace tests
