#pragma once

#include "platform/lateload/LateLibrary.h"

// Defines a C function of a late-loaded library under its own name: the first call looks the real one up, every
// call hands its arguments on; without the library the call returns `failed` (nothing, for a function that returns
// nothing).
//     TALLIARD_LATE_FUNCTION(curlLibrary(), CURL*, curl_easy_init, (), (), nullptr)
#define TALLIARD_LATE_FUNCTION(library, result, name, parameters, arguments, failed) \
    extern "C" result name parameters {                                              \
        using Real = result(*) parameters;                                           \
        static const Real real = reinterpret_cast<Real>((library).function(#name));  \
        return real ? real arguments : failed;                                       \
    }

#define TALLIARD_LATE_PROCEDURE(library, name, parameters, arguments)               \
    extern "C" void name parameters {                                               \
        using Real = void(*) parameters;                                            \
        static const Real real = reinterpret_cast<Real>((library).function(#name)); \
        if (real) {                                                                 \
            real arguments;                                                         \
        }                                                                           \
    }
