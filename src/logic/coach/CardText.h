#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <span>

// "A♠", "10♥", "Q♦": a card index 0..51 as players write it; anything else
// reads "?".
inline QString cardText(qint16 card) {
    if (card < 0 || card > 51)
        return QStringLiteral("?");
    static const char* const values[] = {"A", "2", "3",  "4", "5", "6", "7",
                                         "8", "9", "10", "J", "Q", "K"};
    static const char16_t suits[] = {u'\u2660', u'\u2665', u'\u2666', u'\u2663'};
    return QString::fromLatin1(values[card % 13]) + QChar(suits[card / 13]);
}

// "A♠ 10♥ 7♦": cards as a player reads them out, left to right.
inline QString cardsText(std::span<const qint16> cards) {
    QStringList names;
    for (const qint16 card : cards)
        names << cardText(card);
    return names.join(QLatin1Char(' '));
}
