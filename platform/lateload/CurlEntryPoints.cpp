// The functions of libcurl the program calls: the version check and the updater's downloads, long after the start.

#include "platform/lateload/LateFunction.h"

#include <curl/curl.h>

#include <cstdarg>

namespace {

platform::lateload::LateLibrary& curlLibrary() {
    static platform::lateload::LateLibrary library(TALLIARD_LIBCURL_SONAME);
    return library;
}

template <typename Function>
Function curlFunction(const char* name) {
    return reinterpret_cast<Function>(curlLibrary().function(name));
}

}  // namespace

TALLIARD_LATE_FUNCTION(curlLibrary(), CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
TALLIARD_LATE_FUNCTION(curlLibrary(), CURL*, curl_easy_init, (), (), nullptr)
TALLIARD_LATE_FUNCTION(curlLibrary(), CURLcode, curl_easy_perform, (CURL * handle), (handle), CURLE_FAILED_INIT)
TALLIARD_LATE_FUNCTION(curlLibrary(), const char*, curl_easy_strerror, (CURLcode code), (code),
                       "the HTTP library cannot be loaded")
TALLIARD_LATE_PROCEDURE(curlLibrary(), curl_easy_cleanup, (CURL * handle), (handle))

// The value after the option is a long, an object, a function or a file offset, as the option's number says; it is
// handed on as what it is.
extern "C" CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    using Real = CURLcode (*)(CURL*, CURLoption, ...);
    static const Real real = curlFunction<Real>("curl_easy_setopt");
    if (!real) {
        return CURLE_FAILED_INIT;
    }
    va_list values;
    va_start(values, option);
    CURLcode code;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        code = real(handle, option, va_arg(values, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        code = real(handle, option, va_arg(values, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        code = real(handle, option, va_arg(values, void (*)()));
    } else if (option < CURLOPTTYPE_BLOB) {
        code = real(handle, option, va_arg(values, curl_off_t));
    } else {
        code = real(handle, option, va_arg(values, void*));
    }
    va_end(values);
    return code;
}

// Every information takes a pointer to where its value goes.
extern "C" CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    using Real = CURLcode (*)(CURL*, CURLINFO, ...);
    static const Real real = curlFunction<Real>("curl_easy_getinfo");
    if (!real) {
        return CURLE_FAILED_INIT;
    }
    va_list values;
    va_start(values, info);
    const CURLcode code = real(handle, info, va_arg(values, void*));
    va_end(values);
    return code;
}
