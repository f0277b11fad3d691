#pragma once

#include <QString>
#include <QtGlobal>

// The one reader of numbers typed by the player or found in the settings
// store. It accepts plain decimal text: optional spaces around it, an optional
// sign and an optional decimal fraction ("12", "-350", " 12.5 ", ".5").
// A fraction rounds to the nearest integer, halves to the even neighbour,
// decided on the digits themselves so that no large value loses precision.
enum class NumberStatus { Ok, NotANumber, OutOfRange };

struct cParsedNumber {
    NumberStatus status = NumberStatus::NotANumber;
    qint64 value = 0;
    // Below zero after rounding, also when out of range: "-99999999999" is
    // out of range but still a negative number.
    bool negative = false;
};

cParsedNumber parseRoundedInteger(const QString& text, qint64 minimum, qint64 maximum);
cParsedNumber parseInt32(const QString& text);
cParsedNumber parseInt16(const QString& text);

// Plain decimal: a leading minus when negative, no leading zeros or grouping.
inline QString decimalText(qint64 value) {
    return QString::number(value);
}
