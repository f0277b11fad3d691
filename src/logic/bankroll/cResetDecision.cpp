/*
 * Turns the text typed in the reset dialog into either a message to show or an amount to store
 * with its decimal text.
 */
#include "cResetDecision.h"

#include "bankroll/NumberText.h"

namespace {
constexpr qint32 kTooLargeBalance = 10000;
} // namespace

cResetDecision decideReset(const QString& typed) {
    const cParsedNumber number = parseInt32(typed);
    if (number.status == NumberStatus::NotANumber)
        return {false, QStringLiteral("Um... try entering a number!"), 0, {}};
    if (number.negative)
        return {false,
                QStringLiteral("     Think positive!     ") + QStringLiteral("\n\n") +
                    QStringLiteral("Start with a positive number!"),
                0,
                {}};
    // The sign is checked first, so only a too-large positive value reaches here and becomes
    // 10000.
    const qint32 amount =
        number.status == NumberStatus::OutOfRange ? kTooLargeBalance : qint32(number.value);
    return {true, {}, amount, decimalText(amount)};
}
