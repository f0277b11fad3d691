/*
 * Spells a card as its value followed by a one-letter suit.
 */
#include "cCard.h"

QString cCard::toString() const {
    static constexpr char letters[] = {'s', 'h', 'd', 'c'};
    if (m_suit < 1 || m_suit > 4)
        return {};
    return QString::number(m_value) + QLatin1Char(letters[m_suit - 1]);
}
