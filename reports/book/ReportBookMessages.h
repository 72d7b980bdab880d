#pragma once

#include "platform/notices/Notices.h"

#include <QString>

// How the book's building operations tell what they cannot do: the report control's two kinds of message, through
// the notices so that a book is filled without a window.
namespace reports::bookmessages {

// A stop message under the program's title.
inline void tellStop(const char16_t* text) {
    platform::notices::tell(QString::fromUtf16(text), platform::notices::MessageButtons::Ok,
                            platform::notices::MessageIcon::Stop);
}

// A plain message without an icon under the program's title.
inline void tellPlain(const char16_t* text) {
    platform::notices::notices().show({QString::fromUtf16(text), std::nullopt, platform::notices::MessageIcon::None,
                                       platform::notices::MessageButtons::Ok});
}

}  // namespace reports::bookmessages
