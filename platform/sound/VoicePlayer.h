#pragma once

namespace platform::sound {

// The number voice of the entry screens: 35 clips on one output, a new sound cutting off the one playing. Clips 0
// to 9 speak the digits, 28 to 32 the marks A to E; 33 is the key click and 34 the full-marks sound.
class VoicePlayer {
public:
    virtual ~VoicePlayer() = default;
    virtual void PlayClip(int clip) = 0;
    virtual void SpeakNumber(int value) = 0;
};

inline constexpr int kFirstDigitClip = 0;
inline constexpr int kFirstMarkClip = 28;  // A; B to E follow
inline constexpr int kAbsenceClip = 33;
inline constexpr int kFullMarksClip = 34;
inline constexpr int kVoiceClips = 35;

}  // namespace platform::sound
