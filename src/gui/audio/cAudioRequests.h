#pragma once

#include "sound/cWaveFile.h"

#include <QObject>

// What cQtSoundOutput asks of the audio engine. The engine is built into a
// module of its own with Qt Multimedia and the sound server's client behind
// it, and that module is loaded only when the first sound is asked for, so
// the program starts without some twenty libraries it does not need yet.
class cAudioRequests : public QObject {
public:
    using QObject::QObject;

    // From any thread. Plays a sound unless a newer one has taken over by
    // the time the audio thread gets to it; its progress and its end are
    // reported to the shared state.
    virtual void requestPlay(quint64 generation, cWaveFile wave) = 0;
    // From any thread: closes the stream of this generation or an older one.
    virtual void requestStop(quint64 generation) = 0;
};
