#pragma once

#include "platform/sound/PcmOutput.h"

#include <mutex>

namespace platform::sound {

// The output when there is no sound device: every request is accepted and nothing is heard.
class NullOutput final : public PcmOutput {
public:
    void play(std::vector<QByteArray> clips) override;
    bool isAudible() const override { return false; }
    void setObserver(PlaybackObserver* observer) override;

private:
    std::mutex m_mutex;
    PlaybackObserver* m_observer = nullptr;
};

}  // namespace platform::sound
