/*
 * Keeps a sum as a fraction of two 128-bit integers, reduced after every change. Each change goes
 * through addRaw, which checks every product and bound before writing anything, so a refused
 * addition leaves the sum as it was. The readers turn the fraction into a double, rounded
 * hundredths or a 64-bit cFraction.
 */
#include "cExactSum.h"

#include <limits>

namespace {
// Euclid's algorithm with the signs dropped, so the result is not negative. For example, gcd(-6,
// 4) takes 6 % 4 = 2, then 4 % 2 = 0, and returns 2.
__int128 gcd(__int128 a, __int128 b) {
    if (a < 0)
        a = -a;
    while (b != 0) {
        const __int128 t = a % b;
        a = b;
        b = t < 0 ? -t : t;
    }
    return a;
}

// Bounds that leave room for the cross products of an addition and for the
// rounding to hundredths; real sums stay far inside both.
constexpr __int128 kMaxDenominator = __int128(1) << 62;
constexpr __int128 kMaxNumerator = __int128(1) << 120;
} // namespace

bool cExactSum::addRaw(__int128 numerator, __int128 denominator) {
    // Scaling each side by the other's denominator over their gcd gives the least common
    // denominator. For example, 1/6 + 1/4 has divisor 2, common 12 and sum 2 + 3 = 5, giving 5/12.
    const __int128 divisor = gcd(m_denominator, denominator);
    const __int128 scaleOwn = denominator / divisor;
    const __int128 scaleOther = m_denominator / divisor;
    __int128 common = 0, own = 0, other = 0, sum = 0;
    if (__builtin_mul_overflow(m_denominator, scaleOwn, &common) || common > kMaxDenominator ||
        __builtin_mul_overflow(m_numerator, scaleOwn, &own) ||
        __builtin_mul_overflow(numerator, scaleOther, &other) ||
        __builtin_add_overflow(own, other, &sum) || sum > kMaxNumerator || sum < -kMaxNumerator)
        return false;
    // Reducing here lets operator== compare the two parts directly; a zero sum is stored as 0/1.
    const __int128 reduce = sum == 0 ? common : gcd(sum, common);
    m_numerator = sum / reduce;
    m_denominator = common / reduce;
    return true;
}

bool cExactSum::add(const cFraction& value, qint64 times) {
    __int128 numerator = 0;
    if (__builtin_mul_overflow(__int128(value.numerator()), __int128(times), &numerator))
        return false;
    return addRaw(numerator, value.denominator());
}

bool cExactSum::add(const cExactSum& other) {
    return addRaw(other.m_numerator, other.m_denominator);
}

bool cExactSum::subtract(const cExactSum& other) {
    return addRaw(-other.m_numerator, other.m_denominator);
}

double cExactSum::toDouble() const {
    return double(m_numerator) / double(m_denominator);
}

qint64 cExactSum::cents() const {
    // Twice the magnitude plus the denominator, over twice the denominator, rounds half up. For
    // example, 1/8 gives (200 + 8) / 16 = 13, and -1/8 gives -13.
    const __int128 scaled = m_numerator * 100;
    const __int128 magnitude =
        ((scaled < 0 ? -scaled : scaled) * 2 + m_denominator) / (2 * m_denominator);
    return qint64(scaled < 0 ? -magnitude : magnitude);
}

std::optional<cFraction> cExactSum::fraction() const {
    constexpr __int128 top = std::numeric_limits<qint64>::max();
    if (m_numerator > top || m_numerator < -top || m_denominator > top)
        return std::nullopt;
    return cFraction(qint64(m_numerator), qint64(m_denominator));
}

bool operator==(const cExactSum& a, const cExactSum& b) {
    // Both are kept reduced.
    return a.m_numerator == b.m_numerator && a.m_denominator == b.m_denominator;
}
