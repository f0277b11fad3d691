#include "AudioModule.h"

#include "cAudioEngine.h"

extern "C" Q_DECL_EXPORT cAudioRequests*
LIR_AUDIO_ENTRY(const std::shared_ptr<cPlaybackState>& state) {
    return new cAudioEngine(state);
}

// Checked where it is defined, so the two sides cannot disagree.
static_assert(std::is_same_v<decltype(&LIR_AUDIO_ENTRY), CreateAudioEngine>);
