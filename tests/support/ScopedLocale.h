#pragma once

#include <clocale>
#include <string>

namespace tests {

// The C library's locale set to a language for as long as the object lives, as a teacher's machine may be set (the
// program takes it from the environment); the one before comes back at the end. A language the machine lacks leaves
// the locale as it was: ok() says so, and a test that needs the language fails on it (scripts/install-deps makes them).
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) {
        const char* before = std::setlocale(LC_ALL, nullptr);
        m_before = before ? before : "C";
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, m_before.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool ok() const { return m_ok; }

private:
    std::string m_before;
    bool m_ok = false;
};

// A language that writes a decimal comma, and Japanese.
inline constexpr const char* kDecimalCommaLocale = "de_DE.UTF-8";
inline constexpr const char* kJapaneseLocale = "ja_JP.UTF-8";

}  // namespace tests
