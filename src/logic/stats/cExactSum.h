#pragma once

#include "coach/cFraction.h"

#include <optional>

// A running sum of fractions that never rounds. The history's costs and
// expected values all have denominators dividing 12,994,800, so the common
// denominator stays small and the numerator (128 bits) has room for any
// history; an addition that would not fit is refused, never wrapped.
class cExactSum {
public:
    cExactSum() = default;
    explicit cExactSum(qint64 whole) : m_numerator(whole) {}

    // Adds times x value. False, with the sum unchanged, when the result
    // would not fit.
    bool add(const cFraction& value, qint64 times = 1);
    bool add(const cExactSum& other);
    bool subtract(const cExactSum& other);

    double toDouble() const;
    // Hundredths rounded half away from zero, as the coach shows credits.
    qint64 cents() const;
    int sign() const { return (m_numerator > 0) - (m_numerator < 0); }
    // The reduced value, when numerator and denominator fit 64 bits.
    std::optional<cFraction> fraction() const;

    friend bool operator==(const cExactSum& a, const cExactSum& b);

private:
    bool addRaw(__int128 numerator, __int128 denominator);

    __int128 m_numerator = 0;
    __int128 m_denominator = 1;
};
