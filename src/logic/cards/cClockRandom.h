#pragma once

#include "cRandomSource.h"

#include <functional>

// Re-seeds from the time of day on every call, as the table always has. The
// reading is folded into a running state rather than replacing it, so many
// draws within one clock tick (the deal makes five or more in a row) still
// differ from each other.
class cClockRandom : public cRandomSource {
public:
    using Clock = std::function<float()>; // seconds since midnight

    cClockRandom();
    explicit cClockRandom(Clock clock, quint64 initialState = 0x9E3779B97F4A7C15ull);

    qint16 getRandomNumber(qint16 upper) override;

    static float secondsSinceMidnight();

private:
    Clock m_clock;
    quint64 m_state;
};
