#include "WindowPlacement.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {
// Between the table's frame and the window's, so the two read as apart.
constexpr int kGap = 8;

enum class Side { Right, Left, Below, Above };

// The room on one side of `around`, within the screen.
QRect roomBeside(const QRect& around, Side side, const QRect& available) {
    QRect room = available;
    switch (side) {
    case Side::Right:
        room.setLeft(around.right() + 1 + kGap);
        break;
    case Side::Left:
        room.setRight(around.left() - 1 - kGap);
        break;
    case Side::Below:
        room.setTop(around.bottom() + 1 + kGap);
        break;
    case Side::Above:
        room.setBottom(around.top() - 1 - kGap);
        break;
    }
    return room.intersected(available);
}

int clampInto(int wanted, int low, int high) {
    return std::max(low, std::min(wanted, high));
}

// The window of `size` in `room`, against the side it is beside and level
// with the table's top or left edge where the room allows.
QRect placeIn(const QRect& room, Side side, QSize size, const QRect& tableFrame) {
    int x = clampInto(tableFrame.left(), room.left(), room.right() + 1 - size.width());
    int y = clampInto(tableFrame.top(), room.top(), room.bottom() + 1 - size.height());
    if (side == Side::Right)
        x = room.left();
    else if (side == Side::Left)
        x = room.right() + 1 - size.width();
    else if (side == Side::Below)
        y = room.top();
    else
        y = room.bottom() + 1 - size.height();
    return QRect(QPoint(x, y), size);
}

qint64 area(const QRect& r) {
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}
} // namespace

QRect placeBesideTable(const QRect& tableFrame, const QRect& keepClear, QSize preferred,
                       QSize minimum, const QRect& available) {
    const QSize fitted = preferred.boundedTo(available.size());
    const QSize least = minimum.boundedTo(fitted);
    constexpr std::array<Side, 4> sides{Side::Right, Side::Left, Side::Below, Side::Above};

    // Whole beside the table, then whole beside its playing part; failing
    // both, the largest that is still at least the window's minimum.
    std::optional<QRect> best;
    for (const QRect& around : {tableFrame, keepClear}) {
        for (const Side side : sides) {
            const QRect room = roomBeside(around, side, available);
            if (room.width() < least.width() || room.height() < least.height())
                continue;
            const QSize size = fitted.boundedTo(room.size());
            const QRect place = placeIn(room, side, size, tableFrame);
            if (size == fitted)
                return place;
            if (!best || area(place) > area(*best))
                best = place;
        }
    }
    if (best)
        return *best;

    // No room anywhere: the screen's corner that covers least of the playing part.
    std::optional<QRect> corner;
    for (const QPoint& at :
         {QPoint(available.right() + 1 - fitted.width(), available.top()),
          QPoint(available.left(), available.top()),
          QPoint(available.right() + 1 - fitted.width(), available.bottom() + 1 - fitted.height()),
          QPoint(available.left(), available.bottom() + 1 - fitted.height())}) {
        const QRect place(at, fitted);
        if (!corner || area(place.intersected(keepClear)) < area(corner->intersected(keepClear)))
            corner = place;
    }
    return *corner;
}
