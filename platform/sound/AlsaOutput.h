#pragma once

#include "platform/sound/PcmOutput.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

typedef struct _snd_pcm snd_pcm_t;

namespace platform::sound {

// One ALSA playback stream fed by a worker thread in periods of a few tens of milliseconds. Only the worker calls
// ALSA: a request just swaps the queue and marks a drop, which the worker carries out before its next period.
class AlsaOutput final : public PcmOutput {
public:
    // Takes over an opened and configured stream.
    AlsaOutput(snd_pcm_t* pcm, const PcmFormat& format, int periodFrames);
    ~AlsaOutput() override;
    AlsaOutput(const AlsaOutput&) = delete;
    AlsaOutput& operator=(const AlsaOutput&) = delete;

    void play(std::vector<QByteArray> clips) override;
    bool isAudible() const override { return true; }
    void setObserver(PlaybackObserver* observer) override;

private:
    // The next period to write, or nothing when the queue is empty.
    struct Period {
        QByteArray clip;  // keeps the samples alive while they are written
        qsizetype offset = 0;
        qsizetype bytes = 0;
    };

    void run();
    Period takePeriod();
    bool write(const Period& period);
    void dropAndPrepare();
    void drainAndPrepare();

    snd_pcm_t* m_pcm;
    PcmFormat m_format;
    qsizetype m_periodBytes;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QByteArray> m_queue;
    qsizetype m_offset = 0;      // bytes of the queue's first clip already written
    bool m_dropPending = false;  // a request came: what the device holds goes
    bool m_busy = false;         // a request has not yet been played out
    bool m_written = false;      // the device holds samples that still play
    bool m_stop = false;
    PlaybackObserver* m_observer = nullptr;
    std::thread m_worker;
};

}  // namespace platform::sound
