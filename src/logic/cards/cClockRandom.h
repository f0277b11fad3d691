#pragma once

#include "cRandomSource.h"

#include <functional>

// Re-seeds from the time of day on every call, as the table always has. The
// reading is folded into a running state rather than replacing it, so many
// draws within one clock tick (the deal makes five or more in a row) still
// differ from each other.
//
// The running state starts from the operating system's entropy: the clock
// alone takes a few hundred values in the seconds around a deal, few enough
// to work out the community cards from the three cards shown.
class cClockRandom : public cRandomSource {
public:
    using Clock = std::function<float()>; // seconds since midnight

    cClockRandom();
    explicit cClockRandom(Clock clock);
    // A fixed starting state, for draws that must repeat.
    cClockRandom(Clock clock, quint64 initialState);

    qint16 getRandomNumber(qint16 upper) override;

    static float secondsSinceMidnight();
    // 64 bits from the kernel's entropy pool; throws when it cannot be read.
    static quint64 entropySeed();

private:
    Clock m_clock;
    quint64 m_state;
};
