#pragma once

#include <QString>
#include <QtGlobal>

// An exact rational value such as an expected net in stakes. The coach keeps
// the completion count as the denominator; reduced() is for showing it.
class cFraction {
public:
    constexpr cFraction() = default;
    // A negative denominator moves its sign to the numerator; zero throws
    // std::invalid_argument.
    cFraction(qint64 numerator, qint64 denominator);

    qint64 numerator() const { return m_numerator; }
    qint64 denominator() const { return m_denominator; }

    cFraction reduced() const;
    double toDouble() const { return double(m_numerator) / double(m_denominator); }
    int sign() const { return (m_numerator > 0) - (m_numerator < 0); }
    // "-71/1176", "+15/16", "0": reduced, signed when not zero.
    QString toSignedString() const;
    // "71/1176", "-3", "0": reduced, a minus only when negative.
    QString toString() const;

    // Equal in value: 2/4 == 1/2.
    friend bool operator==(const cFraction& a, const cFraction& b);

private:
    qint64 m_numerator = 0;
    qint64 m_denominator = 1;
};

// A value in stakes as hundredths of a credit when each bet is stake credits,
// rounded half away from zero: -71/1176 at 5 credits is -30.
qint64 creditCents(qint64 numerator, qint64 denominator, qint16 stake);
inline qint64 creditCents(const cFraction& value, qint16 stake) {
    return creditCents(value.numerator(), value.denominator(), stake);
}
