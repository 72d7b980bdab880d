/*
 * Builds small RIFF images in memory and checks that WaveAPI loads the well-formed ones and stays
 * empty on the others. The helpers nest: little-endian numbers go into a format chunk, and that
 * into an image, whose sizes can be made to lie. A last test checks the clips the program itself
 * ships.
 */
#include "app/CNumberVoice.h"
#include "app/WaveAPI.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace app;

namespace {

// RIFF numbers are little-endian whatever the host: 22050 gives the bytes 22 56 00 00.
QByteArray u32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray u16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The size is written as given, but the record has 16 bytes, or 18 with the extra field. Only
// these two sizes agree with it.
QByteArray formatChunk(quint16 tag, quint32 size) {
    QByteArray record = u16(tag) + u16(1) + u32(22050) + u32(44100) + u16(2) + u16(16);
    if (size > 16) {
        record += u16(0);
    }
    return "fmt " + u32(size) + record;
}

// Eight bytes, the size a correct data chunk here declares.
const QByteArray kSamples = QByteArray::fromHex("0100ff7f0080feff");

// A RIFF image with the format chunk first and the given chunks after it.
QByteArray image(const QByteArray& format, const QByteArray& rest) {
    // The RIFF size leaves out its own 8-byte header: 4 + 24 + 16 = 44 for an image of 52 bytes.
    const QByteArray body = "WAVE" + format + rest;
    return "RIFF" + u32(quint32(body.size())) + body;
}

struct ImageCase {
    const char* name;
    QByteArray image;
    bool loads;
};

// Keeps GoogleTest from printing the raw bytes of a case.
void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << c.name;
}

class WaveImages : public testing::TestWithParam<ImageCase> {};

}  // namespace

// A refused image must leave no half-loaded state: NotPcm has a complete format chunk, yet the tag
// stays 0.
TEST_P(WaveImages, LoadOrStayEmpty) {
    WaveAPI clip;
    EXPECT_EQ(clip.Load(GetParam().image), GetParam().loads);
    if (GetParam().loads) {
        EXPECT_EQ(clip.samples(), kSamples);
        EXPECT_EQ(clip.format().formatTag, 1);
        EXPECT_EQ(clip.format().channels, 1);
        EXPECT_EQ(clip.format().samplesPerSec, 22050u);
        EXPECT_EQ(clip.format().blockAlign, 2);
        EXPECT_EQ(clip.format().bitsPerSample, 16);
    } else {
        EXPECT_TRUE(clip.isEmpty());
        EXPECT_EQ(clip.format().formatTag, 0);
    }
}

// FormatLongerThanTheImage overwrites offset 16, the format chunk's size field: 12 bytes of RIFF
// header plus 4 of "fmt ".
INSTANTIATE_TEST_SUITE_P(
    Clips, WaveImages,
    testing::Values(ImageCase{"DataAfterFormat", image(formatChunk(1, 16), "data" + u32(8) + kSamples), true},
                    ImageCase{"FactThenData",
                              image(formatChunk(1, 18), "fact" + u32(4) + u32(4) + "data" + u32(8) + kSamples), true},
                    ImageCase{"NotPcm", image(formatChunk(3, 16), "data" + u32(8) + kSamples), false},
                    ImageCase{"DataLongerThanTheImage", image(formatChunk(1, 16), "data" + u32(9) + kSamples), false},
                    ImageCase{"HugeDataSize", image(formatChunk(1, 16), "data" + u32(0xffffffffu) + kSamples), false},
                    ImageCase{"FormatLongerThanTheImage", image(formatChunk(1, 16), {}).replace(16, 4, u32(400)),
                              false},
                    ImageCase{"FormatTooShortForPcm",
                              image("fmt " + u32(8) + u16(1) + u16(1) + u32(22050), "data" + u32(8) + kSamples), false},
                    ImageCase{"FactLongerThanTheImage", image(formatChunk(1, 16), "fact" + u32(64) + u32(4)), false},
                    ImageCase{"OtherChunkAfterFormat", image(formatChunk(1, 16), "LIST" + u32(8) + kSamples), false},
                    ImageCase{"CutInTheChunkHeader", image(formatChunk(1, 16), "da"), false},
                    ImageCase{"ShorterThanAHeader", QByteArray("RIFF\0\0\0\0WAVE", 12), false}),
    [](const testing::TestParamInfo<ImageCase>& info) { return std::string(info.param.name); });

TEST(WaveResources, EveryClipIsShippedAsMonoPcmAt22050Hz) {
    // The clips are only read, not played.
    CNumberVoice voice(u"hw:99"_qs);
    for (int i = 0; i < kVoiceClipCount; ++i) {
        const WaveAPI& clip = voice.clip(i);
        EXPECT_FALSE(clip.isEmpty()) << "clip " << i;
        EXPECT_EQ(clip.format().channels, 1) << "clip " << i;
        EXPECT_EQ(clip.format().samplesPerSec, 22050u) << "clip " << i;
        EXPECT_EQ(clip.format().bitsPerSample, 16) << "clip " << i;
    }
}
