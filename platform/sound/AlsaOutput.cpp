/*
 * Plays queued PCM clips on an ALSA stream from a worker thread. openPcmOutput() opens and
 * configures the stream, or falls back to a silent output. After that, play() only changes the
 * queue and flags under the mutex and wakes the worker, whose loop turns them into ALSA calls:
 * drop the old sound, write the next period, or drain at the end. The destructor joins the worker
 * before it touches the stream.
 */
#include "platform/sound/AlsaOutput.h"

#include "platform/sound/NullOutput.h"
#include "platform/sound/SoundLog.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace platform::sound {

namespace {

// The device's buffer: short, so that a request cuts what plays at once and playback starts quickly.
constexpr unsigned kLatencyMicroseconds = 100'000;

// Eight-bit samples are taken as unsigned and 16-bit ones as signed little-endian; any other width
// has no format here and ends in the silent output.
std::optional<snd_pcm_format_t> alsaFormat(const PcmFormat& format) {
    switch (format.bitsPerSample) {
        case 8:
            return SND_PCM_FORMAT_U8;
        case 16:
            return SND_PCM_FORMAT_S16_LE;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::unique_ptr<PcmOutput> openPcmOutput(const PcmFormat& format, const QString& device) {
    // Comes before the first ALSA call, so that messages about a failed open reach the log too.
    routeAlsaMessages();
    const std::optional<snd_pcm_format_t> sampleFormat = alsaFormat(format);
    if (!sampleFormat || format.channels < 1 || format.sampleRate < 1) {
        qCDebug(soundLog) << "unplayable format:" << format.channels << "channels" << format.sampleRate << "Hz"
                          << format.bitsPerSample << "bits";
        return std::make_unique<NullOutput>();
    }
    snd_pcm_t* pcm = nullptr;
    int error = snd_pcm_open(&pcm, device.toUtf8().constData(), SND_PCM_STREAM_PLAYBACK, 0);
    if (error >= 0) {
        error = snd_pcm_set_params(pcm, *sampleFormat, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(format.channels),
                                   unsigned(format.sampleRate), 1, kLatencyMicroseconds);
    }
    snd_pcm_uframes_t bufferFrames = 0;
    snd_pcm_uframes_t periodFrames = 0;
    if (error >= 0) {
        error = snd_pcm_get_params(pcm, &bufferFrames, &periodFrames);
    }
    // A period of zero frames is refused as well: the worker would take empty periods and never
    // get through a clip.
    if (error < 0 || periodFrames == 0) {
        qCDebug(soundLog) << "no sound device" << device << "-" << snd_strerror(error) << "- playing nothing";
        // The stream is open but could not be configured; no AlsaOutput has taken it over, so it
        // is closed here.
        if (pcm) {
            snd_pcm_close(pcm);
        }
        return std::make_unique<NullOutput>();
    }
    return std::make_unique<AlsaOutput>(pcm, format, int(periodFrames));
}

AlsaOutput::AlsaOutput(snd_pcm_t* pcm, const PcmFormat& format, int periodFrames)
    : m_pcm(pcm), m_format(format), m_periodBytes(qsizetype(periodFrames) * format.frameBytes()) {
    // Started in the body, when the mutex, queue and flags that run() uses are already built.
    m_worker = std::thread([this] { run(); });
}

AlsaOutput::~AlsaOutput() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    // The worker may still be inside an ALSA call, so the stream is dropped and closed only once
    // the thread has ended. Dropping cuts off what the device still holds.
    m_worker.join();
    snd_pcm_drop(m_pcm);
    snd_pcm_close(m_pcm);
}

void AlsaOutput::play(std::vector<QByteArray> clips) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.clear();
        for (QByteArray& clip : clips) {
            // A clip shorter than one frame is left out, so takePeriod() always finds at least one
            // whole frame.
            if (clip.size() >= m_format.frameBytes()) {
                m_queue.push_back(std::move(clip));
            }
        }
        m_offset = 0;
        m_dropPending = true;
        // Set even when no clip is queued: the worker must wake to carry out the drop, and then
        // reports idle.
        m_busy = true;
    }
    m_wake.notify_one();
}

void AlsaOutput::setObserver(PlaybackObserver* observer) {
    std::lock_guard lock(m_mutex);
    m_observer = observer;
}

// Each pass takes one step and returns to the top, where a stop or a new request is noticed before
// more sound is written. The lock is released around the ALSA calls, so play() does not wait for
// the device.
void AlsaOutput::run() {
    for (;;) {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_stop || m_busy; });
        if (m_stop) {
            return;
        }
        PlaybackObserver* observer = m_observer;
        if (m_dropPending) {
            m_dropPending = false;
            const bool written = std::exchange(m_written, false);
            lock.unlock();
            if (written) {
                dropAndPrepare();
            }
            continue;
        }
        if (m_queue.empty()) {
            // After an empty request the drop has already cleared this flag, so there is nothing
            // to drain.
            const bool written = std::exchange(m_written, false);
            lock.unlock();
            if (written) {
                drainAndPrepare();
            }
            lock.lock();
            // A request that came during the drain is played next; only a finished one is told.
            if (!m_dropPending) {
                // Cleared under the same lock as the check above, so a request arriving later sets
                // it again and is not lost.
                m_busy = false;
                lock.unlock();
                if (observer) {
                    observer->idle();
                }
            }
            continue;
        }
        const Period period = takePeriod();
        // Set before the write, because one that fails halfway can still leave samples in the
        // device.
        m_written = true;
        lock.unlock();
        if (!write(period)) {
            lock.lock();
            m_queue.clear();
            continue;
        }
        if (observer) {
            observer->periodWritten(int(period.bytes));
        }
    }
}

// Needs the mutex held and a queue that is not empty. Bytes beyond the last whole frame are
// ignored: with 2-byte frames and 2048-byte periods, a clip of 5001 bytes gives 2048, 2048 and 904
// bytes.
AlsaOutput::Period AlsaOutput::takePeriod() {
    const qsizetype frame = m_format.frameBytes();
    const QByteArray& clip = m_queue.front();
    const qsizetype whole = clip.size() / frame * frame;
    Period period{clip, m_offset, std::min(m_periodBytes, whole - m_offset)};
    m_offset += period.bytes;
    if (m_offset >= whole) {
        m_queue.pop_front();
        m_offset = 0;
    }
    return period;
}

bool AlsaOutput::write(const Period& period) {
    const char* data = period.clip.constData() + period.offset;
    snd_pcm_uframes_t frames = snd_pcm_uframes_t(period.bytes / m_format.frameBytes());
    while (frames > 0) {
        snd_pcm_sframes_t done = snd_pcm_writei(m_pcm, data, frames);
        if (done < 0) {
            // An underrun or a suspend is recovered from; anything else ends this request.
            const int error = snd_pcm_recover(m_pcm, int(done), 1);
            if (error < 0) {
                qCDebug(soundLog) << "writing to the sound device failed:" << snd_strerror(error);
                return false;
            }
            // Nothing was taken, so the same samples are tried again.
            continue;
        }
        // ALSA may accept fewer frames than offered; the rest goes in the next round.
        data += done * m_format.frameBytes();
        frames -= snd_pcm_uframes_t(done);
    }
    return true;
}

// Dropping leaves the stream stopped, and it must be prepared again before it accepts samples.
// Draining below needs the same, but first waits until the buffered sound has played.
void AlsaOutput::dropAndPrepare() {
    snd_pcm_drop(m_pcm);
    snd_pcm_prepare(m_pcm);
}

void AlsaOutput::drainAndPrepare() {
    snd_pcm_drain(m_pcm);
    snd_pcm_prepare(m_pcm);
}

}  // namespace platform::sound
