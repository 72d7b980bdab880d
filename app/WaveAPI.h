#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace app {

// The format record of a clip, as its format chunk holds it.
struct WaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
};

// One recorded clip: its format and its PCM samples. A clip that could not be read stays empty.
class WaveAPI {
public:
    virtual ~WaveAPI() = default;

    // Reads a RIFF WAVE image: the format chunk first, then a "fact" chunk and the "data" chunk, or the "data"
    // chunk directly. Only PCM is taken; a chunk that claims more bytes than the image holds leaves the clip empty.
    bool Load(QByteArrayView image);
    // Reads the program's sound resource with that id.
    bool LoadResource(int resourceId);

    const WaveFormat& format() const { return m_format; }
    const QByteArray& samples() const { return m_samples; }
    bool isEmpty() const { return m_samples.isEmpty(); }

private:
    void clear();

    WaveFormat m_format;
    QByteArray m_samples;
};

}  // namespace app
