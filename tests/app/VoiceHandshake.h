#pragma once

#include "platform/sound/PcmOutput.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tests {

// Learns from the sound worker what it did: it can hold the worker after its first period, so that a test makes
// the next request while a clip is known to be playing, and it tells when everything requested was played.
class VoiceHandshake final : public platform::sound::PlaybackObserver {
public:
    explicit VoiceHandshake(bool holdFirstPeriod = false) : m_hold(holdFirstPeriod) {}

    void periodWritten(int bytes) override {
        std::unique_lock lock(m_mutex);
        if (++m_periods == 1) {
            m_firstPeriodBytes = bytes;
            if (m_hold) {
                m_held = true;
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return m_released; });
            }
        }
    }
    void idle() override {
        std::lock_guard lock(m_mutex);
        ++m_idles;
        m_changed.notify_all();
    }

    // Each wait gives up after a generous limit, so a broken worker fails the test instead of hanging it.
    bool waitHeld() {
        return waitFor([this] { return m_held; });
    }
    void release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    bool waitIdle() {
        return waitFor([this] { return m_idles > 0; });
    }
    void forgetIdle() {
        std::lock_guard lock(m_mutex);
        m_idles = 0;
    }
    int firstPeriodBytes() {
        std::lock_guard lock(m_mutex);
        return m_firstPeriodBytes;
    }

private:
    template <typename Done>
    bool waitFor(Done done) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), done);
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_hold;
    bool m_held = false;
    bool m_released = false;
    int m_periods = 0;
    int m_firstPeriodBytes = 0;
    int m_idles = 0;
};

}  // namespace tests
