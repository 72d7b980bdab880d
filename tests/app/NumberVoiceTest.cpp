#include "app/CClassContext.h"
#include "app/CMainFrame.h"
#include "app/CNumberVoice.h"
#include "common/CConfig.h"
#include "platform/fs/ProgramFolder.h"
#include "tests/app/VoiceHandshake.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>

using namespace app;

namespace {

// ALSA's "file" device writes every byte played into a file, with no sound card.
QString fileDevice(const QString& path) {
    return u"file:'%1',raw"_qs.arg(path);
}

QByteArray clipsJoined(const CNumberVoice& voice, std::initializer_list<int> indices) {
    QByteArray bytes;
    for (int index : indices) {
        bytes += voice.clip(index).samples();
    }
    return bytes;
}

// Indices of the clips by what they say.
constexpr int kSays(int value) {
    return value <= 10 ? value : value < 100 ? 9 + value / 10 : 18 + value / 100;
}

struct SpokenCase {
    int value;
    std::vector<int> clips;
};

void PrintTo(const SpokenCase& c, std::ostream* os) {
    *os << c.value;
}

class SpokenNumbers : public testing::TestWithParam<SpokenCase> {};

// Everything the process writes to its standard output and error while it lives.
class CapturedOutput {
public:
    CapturedOutput() {
        std::fflush(nullptr);
        m_file = std::tmpfile();
        for (int fd : {1, 2}) {
            m_saved[fd - 1] = dup(fd);
            dup2(fileno(m_file), fd);
        }
    }
    ~CapturedOutput() {
        restore();
        std::fclose(m_file);
    }
    QByteArray text() {
        restore();
        std::rewind(m_file);
        QByteArray bytes;
        char buffer[256];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, m_file)) {
            bytes.append(buffer, qsizetype(n));
        }
        return bytes;
    }

private:
    void restore() {
        std::fflush(nullptr);
        for (int fd : {1, 2}) {
            if (m_saved[fd - 1] >= 0) {
                dup2(m_saved[fd - 1], fd);
                close(m_saved[fd - 1]);
                m_saved[fd - 1] = -1;
            }
        }
    }

    std::FILE* m_file;
    int m_saved[2] = {-1, -1};
};

}  // namespace

TEST_P(SpokenNumbers, PlayTheirClipsInOrder) {
    const SpokenCase& c = GetParam();
    std::vector<int> expected;
    for (int value : c.clips) {
        expected.push_back(kSays(value));
    }
    EXPECT_EQ(CNumberVoice::ClipsForNumber(c.value), expected);

    tests::TempFolder folder;
    tests::VoiceHandshake handshake;
    QByteArray wanted;
    {
        CNumberVoice voice(fileDevice(folder.file(u"played.raw"_qs)));
        ASSERT_TRUE(voice.isAudible());
        for (int index : expected) {
            wanted += voice.clip(index).samples();
        }
        voice.setObserver(&handshake);
        voice.SpeakNumber(c.value);
        ASSERT_TRUE(handshake.waitIdle());
        voice.setObserver(nullptr);
    }
    EXPECT_EQ(folder.read(u"played.raw"_qs), wanted);
}

INSTANTIATE_TEST_SUITE_P(Voice, SpokenNumbers,
                         testing::Values(SpokenCase{0, {0}}, SpokenCase{10, {10}}, SpokenCase{85, {80, 5}},
                                         SpokenCase{100, {100}}, SpokenCase{305, {300, 5}}, SpokenCase{1000, {0}},
                                         SpokenCase{1234, {200, 30, 4}}),
                         [](const testing::TestParamInfo<SpokenCase>& info) {
                             return "Value" + std::to_string(info.param.value);
                         });

TEST(NumberVoice, TheMarkAndSoundClipsSayNoNumber) {
    // The clips played by index only are never picked for a negative value.
    EXPECT_TRUE(CNumberVoice::ClipsForNumber(-1).empty());
    EXPECT_TRUE(CNumberVoice::ClipsForNumber(-25).empty());
}

TEST(NumberVoice, ANewRequestCutsThePrevious) {
    tests::TempFolder folder;
    tests::VoiceHandshake handshake(true);
    QByteArray wanted;
    {
        CNumberVoice voice(fileDevice(folder.file(u"played.raw"_qs)));
        voice.setObserver(&handshake);
        voice.SpeakNumber(85);
        ASSERT_TRUE(handshake.waitHeld());
        voice.PlayClip(kClipFullMarks);
        handshake.release();
        ASSERT_TRUE(handshake.waitIdle());
        voice.setObserver(nullptr);
        const QByteArray eighty = voice.clip(kSays(80)).samples();
        ASSERT_LT(handshake.firstPeriodBytes(), eighty.size()) << "the cut falls inside the first clip";
        wanted = eighty.first(handshake.firstPeriodBytes()) + voice.clip(kClipFullMarks).samples();
    }
    EXPECT_EQ(folder.read(u"played.raw"_qs), wanted);
}

TEST(NumberVoice, AClipIndexOutsideTheTableOnlyStops) {
    for (int index : {kVoiceClipCount, -1}) {
        tests::TempFolder folder;
        tests::VoiceHandshake handshake(true);
        QByteArray wanted;
        {
            CNumberVoice voice(fileDevice(folder.file(u"played.raw"_qs)));
            voice.setObserver(&handshake);
            voice.PlayClip(kClipMarkA);
            ASSERT_TRUE(handshake.waitHeld());
            voice.PlayClip(index);
            handshake.release();
            ASSERT_TRUE(handshake.waitIdle());
            voice.setObserver(nullptr);
            wanted = voice.clip(kClipMarkA).samples().first(handshake.firstPeriodBytes());
        }
        EXPECT_EQ(folder.read(u"played.raw"_qs), wanted) << "index " << index;
    }
}

TEST(NumberVoice, WithoutADeviceItIsSilentAndPrintsNothing) {
    CapturedOutput output;
    {
        CNumberVoice voice(u"hw:99"_qs);
        EXPECT_FALSE(voice.isAudible());
        tests::VoiceHandshake handshake;
        voice.setObserver(&handshake);
        voice.SpeakNumber(85);
        voice.PlayClip(kClipKeyClick);
        EXPECT_TRUE(handshake.waitIdle());
        voice.setObserver(nullptr);
    }
    EXPECT_EQ(output.text(), QByteArray());
}

TEST(NumberVoice, TheFrameSpeaksOnlyWhenTheClassHasSoundOn) {
    tests::TempFolder program;
    platform::fs::overrideProgramFolder(program.path());
    program.write(u"config.ini"_qs, "[K_FONT]\nHEAD=、。\n");
    // The frame opens the desktop's device; here that is a file.
    const QString played = program.file(u"played.raw"_qs);
    const QString asoundrc = program.write(
        u"asoundrc"_qs,
        u"pcm.!default { type file slave.pcm { type null } file \"%1\" format raw }\n"_qs.arg(played).toUtf8());
    const QByteArray previousConfig = qgetenv("ALSA_CONFIG_PATH");
    qputenv("ALSA_CONFIG_PATH", asoundrc.toUtf8());
    QByteArray wanted;
    {
        CMainFrame frame;
        _stApplicationState& state = frame.ClassContext().applicationState();
        ASSERT_TRUE(frame.NumberVoice().isAudible());
        tests::VoiceHandshake handshake(true);
        frame.NumberVoice().setObserver(&handshake);
        state.soundOn = true;
        frame.SpeakNumber(5);
        ASSERT_TRUE(handshake.waitHeld());
        ASSERT_LT(handshake.firstPeriodBytes(), frame.NumberVoice().clip(5).samples().size());
        // Had either of these reached the player, the clip held would be cut.
        state.soundOn = false;
        frame.SpeakNumber(85);
        frame.PlayVoiceClip(-1);
        handshake.release();
        ASSERT_TRUE(handshake.waitIdle());
        handshake.forgetIdle();
        state.soundOn = true;
        frame.PlayVoiceClip(kClipKeyClick);
        ASSERT_TRUE(handshake.waitIdle());
        frame.NumberVoice().setObserver(nullptr);
        wanted = clipsJoined(frame.NumberVoice(), {5, kClipKeyClick});
    }
    if (previousConfig.isNull()) {
        qunsetenv("ALSA_CONFIG_PATH");
    } else {
        qputenv("ALSA_CONFIG_PATH", previousConfig);
    }
    platform::fs::overrideProgramFolder({});
    GetConfig().Load();
    EXPECT_EQ(QFile(played).exists(), true);
    QFile file(played);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), wanted);
}
