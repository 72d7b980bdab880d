#pragma once

namespace platform::sound {

// The layout of interleaved PCM samples; only little-endian integer samples of 8 or 16 bits are played.
struct PcmFormat {
    int channels = 1;
    int sampleRate = 22050;
    int bitsPerSample = 16;

    int frameBytes() const { return channels * (bitsPerSample / 8); }
    bool operator==(const PcmFormat&) const = default;
};

}  // namespace platform::sound
