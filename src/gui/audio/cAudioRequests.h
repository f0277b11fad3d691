#pragma once

#include "sound/cWaveFile.h"

// What cServerSoundOutput asks of the audio engine. The engine is built into
// a module of its own with the sound server's client library behind it, and
// that module is loaded only when the first sound is asked for, so the
// program starts without the library and the score of others it brings.
// Deleting the engine closes its stream and its connection and ends its
// thread before it returns.
class cAudioRequests {
public:
    cAudioRequests() = default;
    virtual ~cAudioRequests() = default;
    cAudioRequests(const cAudioRequests&) = delete;
    cAudioRequests& operator=(const cAudioRequests&) = delete;

    // From any thread. Plays a sound unless a newer one has taken over by
    // the time the audio thread gets to it; its progress and its end are
    // reported to the shared state.
    virtual void requestPlay(quint64 generation, cWaveFile wave) = 0;
    // From any thread: closes the stream of this generation or an older one.
    virtual void requestStop(quint64 generation) = 0;
};
