/*
 * Implements exact fractions and their rounding to cents. A fraction keeps its denominator
 * positive but unreduced; reduction happens only when text is made.
 */
#include "cFraction.h"

#include <cstdlib>
#include <numeric>
#include <stdexcept>

cFraction::cFraction(qint64 numerator, qint64 denominator)
    : m_numerator(numerator), m_denominator(denominator) {
    if (denominator == 0)
        throw std::invalid_argument("a fraction needs a denominator other than zero");
    // Keeping the denominator positive lets sign() and toSignedString() look at the numerator
    // alone.
    if (m_denominator < 0) {
        m_numerator = -m_numerator;
        m_denominator = -m_denominator;
    }
}

cFraction cFraction::reduced() const {
    // std::gcd(0, d) is d, so zero reduces to 0/1 and prints as "0".
    const qint64 divisor = std::gcd(m_numerator, m_denominator);
    return cFraction(m_numerator / divisor, m_denominator / divisor);
}

QString cFraction::toString() const {
    const cFraction r = reduced();
    if (r.m_denominator == 1)
        return QString::number(r.m_numerator);
    return QStringLiteral("%1/%2").arg(r.m_numerator).arg(r.m_denominator);
}

QString cFraction::toSignedString() const {
    return m_numerator > 0 ? QLatin1Char('+') + toString() : toString();
}

bool operator==(const cFraction& a, const cFraction& b) {
    // 128-bit cross products: exact for any two 64-bit fractions.
    return __int128(a.m_numerator) * b.m_denominator == __int128(b.m_numerator) * a.m_denominator;
}

qint64 creditCents(qint64 numerator, qint64 denominator, qint16 stake) {
    // A numerator is at most 3 x 1000 x 2352, so 100 x stake x numerator is
    // nowhere near the 64-bit limit.
    const qint64 scaled = 100 * qint64(stake) * numerator;
    // Adding half the denominator before the integer division rounds the magnitude half up, and
    // the sign is restored afterwards. For example, -71/1176 at stake 5 scales to -35500, then
    // (71000 + 1176) / 2352 = 30, giving -30.
    const qint64 magnitude = (std::llabs(scaled) * 2 + denominator) / (2 * denominator);
    return scaled < 0 ? -magnitude : magnitude;
}
