#pragma once

#include <QPixmap>
#include <QSize>
#include <QtGlobal>

// The size of every card picture on the table, in device-independent pixels.
inline constexpr QSize kCardSize{93, 136};
// What drawnCard() takes for the back of the deck.
inline constexpr qint16 kDrawnBack = -1;

// A plain card drawn for a picture that cannot be loaded: the card at `index`
// (0..51) as its rank and suit on white, or the back for kDrawnBack, at
// kCardSize and at least as sharp as `devicePixelRatio` asks (drawn at the
// whole ratio at or above it). The table then still shows every
// card for what it is; no other index is ever drawn (a null pixmap).
QPixmap drawnCard(qint16 index, qreal devicePixelRatio);
