#pragma once

#include <QString>
#include <QtGlobal>

// One playing card as a small value. Value 1 is the ace (it sorts below the
// two; only the ace-high straight lifts it above the king), 11 to 13 are jack,
// queen and king. Suits 1 to 4 are spades, hearts, diamonds and clubs.
// The card takes what it is given unchecked; toString() reports an unknown
// suit as the empty text.
class cCard {
public:
    cCard() = default;
    cCard(qint16 value, qint16 suit) : m_value(value), m_suit(suit) {}

    // "1s" for the ace of spades, "10h", "12d", "13c": also the picture names.
    QString toString() const;
    qint16 getValue() const { return m_value; }
    qint16 getSuit() const { return m_suit; }
    void setValue(qint16 value) { m_value = value; }
    void setSuit(qint16 suit) { m_suit = suit; }

    friend bool operator==(const cCard&, const cCard&) = default;

private:
    qint16 m_value = 0;
    qint16 m_suit = 0;
};
