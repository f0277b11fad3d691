/*
 * Parses decimal text into a bounded integer: a regular expression splits sign, whole digits and
 * fraction; the whole part converts directly and the fraction only decides rounding by its digits.
 * parseInt32 and parseInt16 are this reader with their type's bounds.
 */
#include "NumberText.h"

#include <QRegularExpression>
#include <limits>

cParsedNumber parseRoundedInteger(const QString& text, qint64 minimum, qint64 maximum) {
    // Either digit group may be empty, so "5." and ".5" match; a bare sign or "." is rejected
    // below.
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*([+-]?)(\d*)(?:\.(\d*))?\s*$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return {NumberStatus::NotANumber, 0};
    const bool negative = m.captured(1) == QLatin1String("-");
    QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    if (whole.isEmpty() && fraction.isEmpty())
        return {NumberStatus::NotANumber, 0};

    // Any value wider than 18 digits is out of every range we read.
    while (whole.size() > 1 && whole.front() == QLatin1Char('0'))
        whole.remove(0, 1);
    // Eighteen digits stay below qint64's maximum, so toLongLong cannot overflow.
    if (whole.size() > 18)
        return {NumberStatus::OutOfRange, 0, negative};
    qint64 magnitude = whole.isEmpty() ? 0 : whole.toLongLong();

    if (!fraction.isEmpty()) {
        const QChar first = fraction.front();
        bool restNonZero = false;
        for (int i = 1; i < fraction.size(); ++i)
            restNonZero = restNonZero || fraction[i] != QLatin1Char('0');
        // "2.5" is a tie and stays 2, "3.5" rises to 4, "2.51" to 3.
        const bool above = first > QLatin1Char('5') || (first == QLatin1Char('5') && restNonZero);
        const bool tie = first == QLatin1Char('5') && !restNonZero;
        if (above || (tie && magnitude % 2 != 0))
            ++magnitude;
    }
    // "-0.4" rounds to 0, which is not negative, so negative comes from value and not from the
    // sign.
    const qint64 value = negative ? -magnitude : magnitude;
    if (value < minimum || value > maximum)
        return {NumberStatus::OutOfRange, 0, value < 0};
    return {NumberStatus::Ok, value, value < 0};
}

cParsedNumber parseInt32(const QString& text) {
    return parseRoundedInteger(text, std::numeric_limits<qint32>::min(),
                               std::numeric_limits<qint32>::max());
}

cParsedNumber parseInt16(const QString& text) {
    return parseRoundedInteger(text, std::numeric_limits<qint16>::min(),
                               std::numeric_limits<qint16>::max());
}
