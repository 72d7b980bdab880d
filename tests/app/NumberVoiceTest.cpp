/*
 * Checks spoken numbers byte by byte. ALSA's file device stands in for the sound card, so what was
 * played can be compared with the samples of the expected clips. Playback runs on a worker, and a
 * VoiceHandshake set as observer lets a test wait until it is idle or hold it at its first period.
 * The file is read only after the voice, or the frame owning it, is destroyed. Later tests go
 * through CMainFrame, where the class's sound setting decides whether anything is played.
 */
#include "app/CMainFrame.h"
#include "app/CNumberVoice.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridConstants.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/ui/AppMessageBox.h"
#include "program/GridNumberSpeaker.h"
#include "tests/app/VoiceHandshake.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>

using namespace app;
using namespace classcontext;
using namespace common;
using namespace program;

namespace {

// ALSA's "file" device writes every byte played into a file, with no sound card.
QString fileDevice(const QString& path) {
    // Raw format writes the samples without a header, so the file can be compared directly with
    // joined clips.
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
    // Takes round values only: 5 gives 5, 80 gives 9 + 8 = 17, 100 gives 18 + 1 = 19 and 200 gives
    // 20. A value such as 85 would be cut to the clip for 80.
    return value <= 10 ? value : value < 100 ? 9 + value / 10 : 18 + value / 100;
}

// The clips are listed by the number each one says, and kSays turns them into indices.
struct SpokenCase {
    int value;
    std::vector<int> clips;
};

// GoogleTest finds this overload by argument lookup and prints the value in failure messages
// instead of the struct's raw bytes.
void PrintTo(const SpokenCase& c, std::ostream* os) {
    *os << c.value;
}

class SpokenNumbers : public testing::TestWithParam<SpokenCase> {};

// Everything the process writes to its standard output and error while it lives.
class CapturedOutput {
public:
    // Works on file descriptors 1 and 2, so output from C libraries such as ALSA is caught as well
    // as the program's own. The flush first sends text already buffered to its old destination.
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
    // Ends the capture: the real output is back before the file is read, and later output is no
    // longer collected.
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
        // Buffered text must be pushed out while the descriptors still lead to the file, or it
        // would be missing from the capture and appear on the real output.
        std::fflush(nullptr);
        for (int fd : {1, 2}) {
            if (m_saved[fd - 1] >= 0) {
                dup2(m_saved[fd - 1], fd);
                close(m_saved[fd - 1]);
                // Marks the descriptor as given back, so the destructor's second call after text()
                // changes nothing.
                m_saved[fd - 1] = -1;
            }
        }
    }

    std::FILE* m_file;
    int m_saved[2] = {-1, -1};
};

// Points ALSA at a configuration of the test's own while it lives.
class ScopedAlsaConfig {
public:
    explicit ScopedAlsaConfig(const QString& path) : m_previous(qgetenv("ALSA_CONFIG_PATH")) {
        qputenv("ALSA_CONFIG_PATH", path.toUtf8());
    }
    ~ScopedAlsaConfig() {
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing, so each state is restored as it was.
        if (m_previous.isNull()) {
            qunsetenv("ALSA_CONFIG_PATH");
        } else {
            qputenv("ALSA_CONFIG_PATH", m_previous);
        }
    }
    ScopedAlsaConfig(const ScopedAlsaConfig&) = delete;
    ScopedAlsaConfig& operator=(const ScopedAlsaConfig&) = delete;

private:
    QByteArray m_previous;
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
        // The worker must be done before the observer is detached and the voice destroyed, or part
        // of the number could be missing from the file.
        ASSERT_TRUE(handshake.waitIdle());
        voice.setObserver(nullptr);
    }
    EXPECT_EQ(folder.read(u"played.raw"_qs), wanted);
}

// Numbers split into hundreds, tens and units, and zero parts are skipped: 305 is 300 and 5.
// Thousands are dropped, so 1234 says 200, 30, 4, and 1000 says just 0. Test names are built from
// the values, so each value may appear only once.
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
        // Asked for while the worker is held inside the clip for 80, so the cut falls at a known
        // place.
        voice.PlayClip(kClipFullMarks);
        handshake.release();
        ASSERT_TRUE(handshake.waitIdle());
        voice.setObserver(nullptr);
        const QByteArray eighty = voice.clip(kSays(80)).samples();
        ASSERT_LT(handshake.firstPeriodBytes(), eighty.size()) << "the cut falls inside the first clip";
        // What is left of 85 is the first period of its first clip; the rest of 80 and the whole
        // of 5 are never played.
        wanted = eighty.first(handshake.firstPeriodBytes()) + voice.clip(kClipFullMarks).samples();
    }
    EXPECT_EQ(folder.read(u"played.raw"_qs), wanted);
}

TEST(NumberVoice, AClipIndexOutsideTheTableOnlyStops) {
    // The count is the first index past the table's end and -1 the last one before its start.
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
    // Made before the voice and read after the voice is gone, so messages from opening and closing
    // the device are captured too.
    CapturedOutput output;
    {
        CNumberVoice voice(u"hw:99"_qs);
        EXPECT_FALSE(voice.isAudible());
        tests::VoiceHandshake handshake;
        voice.setObserver(&handshake);
        voice.SpeakNumber(85);
        voice.PlayClip(kClipKeyClick);
        // Without a device the requests still run to their end, so waiting for idle does not hang.
        EXPECT_TRUE(handshake.waitIdle());
        voice.setObserver(nullptr);
    }
    EXPECT_EQ(output.text(), QByteArray());
}

namespace {

// A frame whose desktop device is a file: an ALSA configuration of the test's own.
class FrameSound : public testing::Test {
protected:
    void SetUp() override {
        platform::fs::overrideProgramFolder(m_program.path());
        m_program.write(u"config.ini"_qs, "[K_FONT]\nHEAD=、。\n");
        const QString asoundrc = m_program.write(
            u"asoundrc"_qs,
            u"pcm.!default { type file slave.pcm { type null } file \"%1\" format raw }\n"_qs.arg(played()).toUtf8());
        // Must be in place before the frame is made, since the frame's voice looks up the default
        // device through it.
        m_alsaConfig = std::make_unique<ScopedAlsaConfig>(asoundrc);
        frame = std::make_unique<CMainFrame>();
        frame->NumberVoice().setObserver(&handshake);
    }
    void TearDown() override {
        handshake.release();  // a failed test may have left the worker held
        // The main window and the number speaker are process-wide, so both are withdrawn before
        // the frame they may lead to is destroyed.
        platform::ui::setMainWindow(nullptr);
        controls::CExGrid::setNumberSpeaker({});
        closeFrame();
        m_alsaConfig.reset();
        platform::fs::overrideProgramFolder({});
        GetConfig().Load();
    }

    // Closes the frame, which writes out what the device got; gives those bytes.
    QByteArray closeFrame() {
        // Tests that compare the played bytes have already closed the frame when TearDown calls
        // this again.
        if (frame) {
            frame->NumberVoice().setObserver(nullptr);
            frame.reset();
        }
        return m_program.read(u"played.raw"_qs);
    }
    QString played() const { return m_program.file(u"played.raw"_qs); }
    _stApplicationState& state() { return frame->ClassContext().applicationState(); }

    // Declared before the frame, so the observer outlives the voice that reports to it.
    tests::VoiceHandshake handshake{true};
    std::unique_ptr<CMainFrame> frame;

private:
    // Declared after the frame and therefore destroyed before it, so TearDown has to close the
    // frame itself while the folder and the ALSA configuration still exist.
    tests::TempFolder m_program;
    std::unique_ptr<ScopedAlsaConfig> m_alsaConfig;
};

}  // namespace

TEST_F(FrameSound, OnlyWhenTheClassHasSoundOn) {
    ASSERT_TRUE(frame->NumberVoice().isAudible());
    state().soundOn = true;
    frame->SpeakNumber(5);
    ASSERT_TRUE(handshake.waitHeld());
    ASSERT_LT(handshake.firstPeriodBytes(), frame->NumberVoice().clip(kSays(5)).samples().size());
    // Had either of these reached the player, the clip held would be cut.
    state().soundOn = false;
    frame->SpeakNumber(85);
    // An index outside the table stops whatever is playing, so it too would leave a trace if it
    // got past the sound setting.
    frame->PlayVoiceClip(-1);
    handshake.release();
    ASSERT_TRUE(handshake.waitIdle());
    // Discards the idle state just seen; otherwise the next wait could return at once, before the
    // key click has been played.
    handshake.forgetIdle();
    state().soundOn = true;
    frame->PlayVoiceClip(kClipKeyClick);
    ASSERT_TRUE(handshake.waitIdle());
    const QByteArray wanted = clipsJoined(frame->NumberVoice(), {kSays(5), kClipKeyClick});
    EXPECT_EQ(closeFrame(), wanted);
}

TEST_F(FrameSound, DigitsTypedIntoAGridAreReadBack) {
    InstallGridNumberSpeaker();
    platform::ui::setMainWindow(frame.get());
    state().soundOn = true;
    handshake.release();  // nothing is held here
    QWidget window;
    auto* grid = new controls::CExGrid(&window);
    grid->Setup(20, 0);
    grid->DefineColumn(u"点"_qs, 0, 40, controls::GridCellType::Text,
                       controls::kCellSelectable | controls::kCellDigits);
    controls::GridCell* cell = grid->AddCell(u"点"_qs, controls::kAppendPosition, 20, QString());
    grid->Refresh(1);
    grid->setNumberReadBack(true);
    grid->BeginEdit(cell);
    // The leading zero is not spoken: "085" is read back as 85, with the clips for 80 and 5.
    grid->CommitEdit(Qt::Key_Return, Qt::NoModifier, cell, u"085"_qs, QString());
    ASSERT_TRUE(handshake.waitIdle());
    const QByteArray wanted = clipsJoined(frame->NumberVoice(), {kSays(80), kSays(5)});
    EXPECT_EQ(closeFrame(), wanted);
}

TEST(FrameWithoutSound, RunsSilentlyAndPrintsNothing) {
    tests::TempFolder program;
    platform::fs::overrideProgramFolder(program.path());
    program.write(u"config.ini"_qs, "[K_FONT]\nHEAD=、。\n");
    // The desktop's device is a card this machine lacks.
    const QString asoundrc = program.write(u"asoundrc"_qs, "pcm.!default { type hw card 31 }\n");
    QByteArray printed;
    {
        // The order of the scopes matters: the configuration is set before the frame looks for its
        // device, and the frame is destroyed before the captured text is read, so its closing
        // messages count as well.
        ScopedAlsaConfig alsaConfig(asoundrc);
        CapturedOutput output;
        {
            CMainFrame frame;
            EXPECT_FALSE(frame.NumberVoice().isAudible());
            tests::VoiceHandshake handshake;
            frame.NumberVoice().setObserver(&handshake);
            frame.ClassContext().applicationState().soundOn = true;
            frame.SpeakNumber(305);
            EXPECT_TRUE(handshake.waitIdle());
            // The handshake is declared after the frame and dies first, so it must be detached
            // here.
            frame.NumberVoice().setObserver(nullptr);
        }
        printed = output.text();
    }
    platform::fs::overrideProgramFolder({});
    GetConfig().Load();
    EXPECT_EQ(printed, QByteArray());
}
