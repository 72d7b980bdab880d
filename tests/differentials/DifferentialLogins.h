/*
 * Names the logins to compare and switches the shared configuration to one of them.
 */
#pragma once

#include "common/CConfig.h"

#include <QString>

#include <ostream>

namespace tests::differentials {

// The special-subject teacher both login differentials register, and the logins they compare.
inline const QString kSpecialTeacher = u"社会 次郎"_qs;

enum class Login { ClassTeacher, Administrator, SpecialTeacher };

struct LoginCase {
    const char* name;
    Login login;
};

// gtest finds this by argument-dependent lookup, so it has to stay in LoginCase's namespace.
inline void PrintTo(const LoginCase& c, std::ostream* os) {
    *os << c.name;
}

// Every call sets all three values, so nothing remains of the previous login; ClassTeacher turns
// both modes off and empties the name.
inline void logInAs(Login login) {
    common::CConfig& config = common::GetConfig();
    config.setAdminMode(login == Login::Administrator);
    config.setSpecialTeacherMode(login == Login::SpecialTeacher);
    config.SetSpecialTeacherName(login == Login::SpecialTeacher ? kSpecialTeacher : QString());
}

}  // namespace tests::differentials
