#pragma once

#include <QtGlobal>
#include <condition_variable>
#include <mutex>

// What the threads calling play() and the audio thread share: which sound is
// current, whether it has ended and whether it is still getting anywhere.
// Standard mutexes rather than Qt's, so that ThreadSanitizer sees every
// hand-off through them. Held by shared_ptr by the output and its engine.
class cPlaybackState {
public:
    enum class Outcome { Ended, TakenOver, Stalled };

    // A new sound, or a stop, takes over: every play() waiting for an older
    // sound returns. The new sound's generation.
    quint64 takeOver();
    bool isCurrent(quint64 generation) const;

    // From the audio thread: the sound has moved on / has ended (or could not
    // be played at all).
    void progressed(quint64 generation);
    void ended(quint64 generation);

    // Until the sound ends or is taken over, or has not moved on for stallMs
    // (no server, a server that stopped answering).
    Outcome waitForEnd(quint64 generation, int stallMs);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    quint64 m_generation = 0;
    quint64 m_ended = 0;
    quint64 m_progress = 0;
};
