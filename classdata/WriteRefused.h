#pragma once

namespace classdata {

// Thrown by a step of a longer change when the store refused one of its writes: the step cannot go on, and the
// service that opened the change undoes it and says that the save failed (the class itself is still readable).
struct WriteRefused {};

// Goes on when the write landed, throws WriteRefused otherwise.
inline void RequireWritten(bool written) {
    if (!written) {
        throw WriteRefused{};
    }
}

}  // namespace classdata
