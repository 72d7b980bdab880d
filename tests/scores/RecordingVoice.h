#pragma once

#include "platform/sound/VoicePlayer.h"

#include <QString>
#include <QStringList>

namespace tests {

// A player that notes what it was asked to play: "clip 33", "say 45".
class RecordingVoicePlayer final : public platform::sound::VoicePlayer {
public:
    explicit RecordingVoicePlayer(QStringList& played) : m_played(played) {}
    void PlayClip(int clip) override { m_played << u"clip "_qs + QString::number(clip); }
    void SpeakNumber(int value) override { m_played << u"say "_qs + QString::number(value); }

private:
    QStringList& m_played;
};

}  // namespace tests
