/*
 * Turns a number into a list of clip indices and hands their samples to one output stream. The
 * constructor loads the clips from kClipSources and then opens the stream; SpeakNumber and
 * PlayClip both end in play, which takes the lock for the hand-over.
 */
#include "app/CNumberVoice.h"

namespace app {

namespace {

struct ClipSource {
    int spokenValue;
    int resourceId;
};

constexpr int kIndexOnly = -1;

// The position in this table is the clip index that callers use, so entries must not be reordered.
constexpr std::array<ClipSource, kVoiceClipCount> kClipSources = {{
    {0, 353},          {1, 354},          {2, 355},          {3, 356},          {4, 357},          {5, 358},
    {6, 359},          {7, 360},          {8, 361},          {9, 362},          {10, 363},         {20, 330},
    {30, 331},         {40, 332},         {50, 333},         {60, 334},         {70, 335},         {80, 336},
    {90, 337},         {100, 338},        {200, 339},        {300, 340},        {400, 341},        {500, 342},
    {600, 343},        {700, 344},        {800, 345},        {900, 346},        {kIndexOnly, 329}, {kIndexOnly, 347},
    {kIndexOnly, 348}, {kIndexOnly, 349}, {kIndexOnly, 350}, {kIndexOnly, 351}, {kIndexOnly, 352},
}};

// The first clip that says the value; the index-only clips say no number.
int clipSaying(int value) {
    // Without this test -1 would equal kIndexOnly and give clip 28, which says no number.
    if (value < 0) {
        return -1;
    }
    for (int i = 0; i < kVoiceClipCount; ++i) {
        if (kClipSources[i].spokenValue == value) {
            return i;
        }
    }
    return -1;
}

platform::sound::PcmFormat outputFormat(const WaveFormat& format) {
    return {format.channels, int(format.samplesPerSec), format.bitsPerSample};
}

}  // namespace

CNumberVoice::CNumberVoice(const QString& device) {
    for (int i = 0; i < kVoiceClipCount; ++i) {
        m_entries[i].spokenValue = kClipSources[i].spokenValue;
        m_entries[i].clip = std::make_unique<WaveAPI>();
        m_entries[i].clip->LoadResource(kClipSources[i].resourceId);
    }
    // Must follow the loop, since the format is read from the loaded first clip.
    m_output = platform::sound::openPcmOutput(outputFormat(m_entries[0].clip->format()), device);
}

CNumberVoice::~CNumberVoice() {
    // The stream goes before the clips it may still hold.
    m_output.reset();
}

// For 1234 the parts are 200, 30 and 4, which gives clips 20, 12 and 4; 15 gives clips 10 and 5. A
// negative value such as -5 finds no clip and gives an empty list.
std::vector<int> CNumberVoice::ClipsForNumber(int value) {
    std::vector<int> clips;
    const int hundreds = value / 100 * 100 % 1000;
    const int tens = value / 10 * 10 % 100;
    const int units = value % 10;
    for (int part : {hundreds, tens}) {
        if (part != 0) {
            if (const int clip = clipSaying(part); clip >= 0) {
                clips.push_back(clip);
            }
        }
    }
    if (units != 0) {
        if (const int clip = clipSaying(units); clip >= 0) {
            clips.push_back(clip);
        }
    } else if (hundreds == 0 && tens == 0) {
        // Zero is said only when nothing else is, so 20 stays a single clip, while 1000 loses its
        // thousands and is said as 0.
        clips.push_back(clipSaying(0));
    }
    return clips;
}

void CNumberVoice::PlayClip(int index) {
    if (index >= 0 && index < kVoiceClipCount) {
        play({index});
    } else {
        play({});
    }
}

void CNumberVoice::SpeakNumber(int value) {
    play(ClipsForNumber(value));
}

// The indices are not checked here; callers must pass values from 0 to kVoiceClipCount - 1. The
// samples are gathered before the lock is taken, so it covers only the call to the stream.
void CNumberVoice::play(const std::vector<int>& indices) {
    std::vector<QByteArray> clips;
    for (int index : indices) {
        clips.push_back(m_entries[index].clip->samples());
    }
    std::lock_guard lock(m_lock);
    m_output->play(std::move(clips));
}

}  // namespace app
