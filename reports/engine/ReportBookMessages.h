#pragma once

#include "platform/notices/Notices.h"

#include <QString>

#include <set>

// How the book's building operations tell what they cannot do: the report control's two kinds of message, through
// the notices so that a book is filled without a window.
namespace reports::bookmessages {

// While one lives, the building operations tell each of their messages once: a book built from a file that holds
// what no page can take tells so once, not once for every cell. Scopes inside one join the outermost.
class TellEachOnce {
public:
    TellEachOnce() : m_outermost(told() == nullptr) {
        if (m_outermost) {
            told() = &m_texts;
        }
    }
    ~TellEachOnce() {
        if (m_outermost) {
            told() = nullptr;
        }
    }
    TellEachOnce(const TellEachOnce&) = delete;
    TellEachOnce& operator=(const TellEachOnce&) = delete;

    // Whether the text is to be told now: always, unless a scope lives and told it already.
    static bool first(const char16_t* text) { return !told() || told()->insert(QString::fromUtf16(text)).second; }

private:
    static std::set<QString>*& told() {
        static std::set<QString>* texts = nullptr;
        return texts;
    }

    bool m_outermost;
    std::set<QString> m_texts;
};

// A stop message under the program's title.
inline void tellStop(const char16_t* text) {
    if (!TellEachOnce::first(text)) {
        return;
    }
    platform::notices::tell(QString::fromUtf16(text), platform::notices::MessageButtons::Ok,
                            platform::notices::MessageIcon::Stop);
}

// A plain message without an icon under the program's title.
inline void tellPlain(const char16_t* text) {
    if (!TellEachOnce::first(text)) {
        return;
    }
    platform::notices::notices().show({QString::fromUtf16(text), std::nullopt, platform::notices::MessageIcon::None,
                                       platform::notices::MessageButtons::Ok});
}

}  // namespace reports::bookmessages
