#pragma once

#include "app/WaveAPI.h"
#include "platform/sound/PcmOutput.h"
#include "platform/sound/VoicePlayer.h"

#include <QString>

#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace app {

// The clips: 0-10 say 0 to 10, 11-18 the tens 20 to 90, 19-27 the hundreds 100 to 900; 28-32 the marks A to E,
// 33 the key click, 34 the full-marks chime.
inline constexpr int kVoiceClipCount = platform::sound::kVoiceClips;
inline constexpr int kClipMarkA = platform::sound::kFirstMarkClip;
inline constexpr int kClipKeyClick = platform::sound::kAbsenceClip;
inline constexpr int kClipFullMarks = platform::sound::kFullMarksClip;

// Reads numbers aloud and plays the entry screens' clips. The 35 clips are loaded once; one output stream stays
// open for the player's life, in the first clip's format. Every request stops what plays and queues its own clips.
class CNumberVoice final : public platform::sound::VoicePlayer {
public:
    explicit CNumberVoice(const QString& device = QString::fromLatin1(platform::sound::kDefaultDevice));
    ~CNumberVoice() override;
    CNumberVoice(const CNumberVoice&) = delete;
    CNumberVoice& operator=(const CNumberVoice&) = delete;

    // Plays the clip with that index; any other index only stops the sound.
    void PlayClip(int index) override;
    // Says the hundreds, tens and units of the value (thousands are dropped; a lone 0 says 0).
    void SpeakNumber(int value) override;
    // The indices of the clips that say the value, in the order they play.
    static std::vector<int> ClipsForNumber(int value);

    const WaveAPI& clip(int index) const { return *m_entries.at(index).clip; }
    bool isAudible() const { return m_output->isAudible(); }
    void setObserver(platform::sound::PlaybackObserver* observer) { m_output->setObserver(observer); }

private:
    struct Entry {
        int spokenValue = -1;  // -1: played by index only
        std::unique_ptr<WaveAPI> clip;
    };

    void play(const std::vector<int>& indices);

    // Keeps one request's stop-and-queue whole against another.
    std::mutex m_lock;
    std::array<Entry, kVoiceClipCount> m_entries;
    std::unique_ptr<platform::sound::PcmOutput> m_output;
};

}  // namespace app
