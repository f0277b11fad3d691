#include "cClockRandom.h"

#include <QTime>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <sys/random.h>

namespace {
// splitmix64: small, fast and well mixed; its output is uniform over 64 bits.
quint64 splitmix(quint64& state) {
    quint64 z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

cClockRandom::cClockRandom() : cClockRandom(&cClockRandom::secondsSinceMidnight) {}

cClockRandom::cClockRandom(Clock clock) : cClockRandom(std::move(clock), entropySeed()) {}

cClockRandom::cClockRandom(Clock clock, quint64 initialState)
    : m_clock(std::move(clock)), m_state(initialState) {}

quint64 cClockRandom::entropySeed() {
    quint64 seed = 0;
    // Eight bytes never come back short once the pool is ready; a signal
    // before that is only a reason to ask again.
    ssize_t got = -1;
    do {
        got = ::getrandom(&seed, sizeof seed, 0);
    } while (got < 0 && errno == EINTR);
    if (got != ssize_t(sizeof seed))
        throw std::runtime_error(std::string("cannot read the system's entropy: ") +
                                 (got < 0 ? std::strerror(errno) : "short read"));
    return seed;
}

float cClockRandom::secondsSinceMidnight() {
    return float(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
}

qint16 cClockRandom::getRandomNumber(qint16 upper) {
    if (upper < 0)
        throw std::invalid_argument("getRandomNumber: negative upper bound");
    const quint32 reading = std::bit_cast<quint32>(m_clock());
    m_state ^= quint64(reading) * 0xD6E8FEB86659FD93ull;
    // 53 random bits give a double r with 0 <= r < 1.
    const double r = double(splitmix(m_state) >> 11) * 0x1.0p-53;
    return qint16(std::floor(r * (double(upper) + 1.0)));
}
