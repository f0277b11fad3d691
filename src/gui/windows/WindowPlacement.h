#pragma once

#include <QRect>
#include <QSize>

// Where one of the game's windows opens, as a frame rectangle in screen
// coordinates: beside the table (right, then left, below, above) where the
// screen has room; else beside the part of the table the player plays on
// (keepClear: the cards and the decision buttons); else as far from that
// part as the screen allows. The window is never larger than `available`,
// and is made smaller than `preferred`, down to `minimum`, rather than cover
// the table's playing part.
QRect placeBesideTable(const QRect& tableFrame, const QRect& keepClear, QSize preferred,
                       QSize minimum, const QRect& available);
