/*
 * Keeps, under one mutex, which generation is current, the newest generation reported ended and a
 * count of progress reports, and wakes every waiter on any change. takeOver() starts a generation,
 * the audio thread reports progressed() and ended(), and waitForEnd() blocks a caller until one of
 * these settles its sound.
 */
#include "cPlaybackState.h"

#include <chrono>

quint64 cPlaybackState::takeOver() {
    std::lock_guard lock(m_mutex);
    ++m_generation;
    m_changed.notify_all();
    return m_generation;
}

bool cPlaybackState::isCurrent(quint64 generation) const {
    std::lock_guard lock(m_mutex);
    return generation == m_generation;
}

void cPlaybackState::progressed(quint64 generation) {
    std::lock_guard lock(m_mutex);
    if (generation != m_generation)
        return;
    ++m_progress;
    m_changed.notify_all();
}

void cPlaybackState::ended(quint64 generation) {
    std::lock_guard lock(m_mutex);
    // max() keeps m_ended from going back: ended(3) after ended(5) leaves 5, and 167 then counts
    // every generation up to 5 as ended.
    m_ended = std::max(m_ended, generation);
    m_changed.notify_all();
}

cPlaybackState::Outcome cPlaybackState::waitForEnd(quint64 generation, int stallMs) {
    using Clock = std::chrono::steady_clock;
    const auto stall = std::chrono::milliseconds(stallMs);
    std::unique_lock lock(m_mutex);
    quint64 seen = m_progress;
    auto deadline = Clock::now() + stall;
    for (;;) {
        if (generation != m_generation)
            return Outcome::TakenOver;
        if (m_ended >= generation)
            return Outcome::Ended;
        // Only progress of the current sound moves the deadline, stallMs from now, so Stalled
        // means stallMs with no report at all.
        if (m_progress != seen) {
            seen = m_progress;
            deadline = Clock::now() + stall;
        } else if (Clock::now() >= deadline) {
            return Outcome::Stalled;
        }
        m_changed.wait_until(lock, deadline);
    }
}
