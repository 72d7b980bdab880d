/*
 * Answers a request by reporting idle to the observer, if one is set, before play() returns, as
 * there is no worker.
 */
#include "platform/sound/NullOutput.h"

namespace platform::sound {

void NullOutput::play(std::vector<QByteArray> /*clips*/) {
    std::lock_guard lock(m_mutex);
    if (m_observer) {
        m_observer->idle();
    }
}

void NullOutput::setObserver(PlaybackObserver* observer) {
    std::lock_guard lock(m_mutex);
    m_observer = observer;
}

}  // namespace platform::sound
