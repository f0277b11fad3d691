#pragma once

#include "cHistoryStats.h"

#include <optional>

// The balance, the coach's way and the expectation with its spread, carried
// from one event to the next: what cHistoryStats::balanceSeries lists point
// by point and cHistoryDigest thins as it goes, worked out the same for both.
class cBalanceLines {
public:
    // game must outlive the lines.
    explicit cBalanceLines(const cGameAnalysis& game);

    // The balance an event starts from. The first one starts the lines; a
    // balance the hands do not explain (a reset, a jump) moves all three
    // alike. Returns the point that adds, if any: the start, or a step.
    std::optional<cBalancePoint> stepTo(qint64 balance);
    // After stepTo(the balance before the hand); returns the hand's point.
    const cBalancePoint& addHand(const cHandRecord& hand);

private:
    const cGameAnalysis* m_game;
    cBalancePoint m_at;
    double m_variance = 0;
    bool m_started = false;
};
