#pragma once

#include "cBalanceLines.h"
#include "cHistoryStats.h"
#include "practice/cDailyAccuracy.h"

#include <array>
#include <span>
#include <vector>

// Balance points kept in two runs, read in order where they lie.
struct cBalancePoints {
    std::span<const cBalancePoint> first;
    std::span<const cBalancePoint> second;

    std::size_t size() const { return first.size() + second.size(); }
    bool empty() const { return size() == 0; }
    const cBalancePoint& front() const { return first.empty() ? second.front() : first.front(); }
    const cBalancePoint& back() const { return second.empty() ? first.back() : second.back(); }
    template <typename F> void forEach(F&& f) const {
        for (const cBalancePoint& p : first)
            f(p);
        for (const cBalancePoint& p : second)
            f(p);
    }
    std::vector<cBalancePoint> toVector() const {
        std::vector<cBalancePoint> points;
        points.reserve(size());
        points.insert(points.end(), first.begin(), first.end());
        points.insert(points.end(), second.begin(), second.end());
        return points;
    }
};

// What the Statistics and Review windows show of a stretch of history, summed
// up one event at a time: a long history is digested as it is read, without
// keeping its events, and a hand played later is added in a time that does
// not grow with the history. The figures are those cHistoryStats gives for
// the same events; only the balance lines are thinned (see balancePoints).
class cHistoryDigest {
public:
    // Spans of hands the balance lines keep apart: twice the columns of a
    // plot on the widest screen, so that no column's swing is lost.
    static constexpr qint64 kPlotSpans = 4096;

    // game must outlive the digest. plotSpans: kPlotSpans but in tests.
    explicit cHistoryDigest(const cGameAnalysis& game, qint64 plotSpans = kPlotSpans);

    void add(const cHistoryEntry& entry);

    cStatsSummary summary() const;
    std::array<cHandNameCount, kHandRankCount> handNames() const;
    // The points of cHistoryStats::balanceSeries while there are at most
    // kPlotSpans hands (or a few times that). Past that the hands are taken in equal spans (that
    // double as the history grows) and each span keeps its first and last
    // point and those where one of the lines (the balance, the coach's way,
    // the expectation, either edge of the band) is lowest or highest: all a
    // plot at pixel resolution draws of it, in a few tens of thousands of
    // points at any length.
    std::vector<cBalancePoint> balancePoints() const;
    // The same where they lie, valid until the next add.
    cBalancePoints balanceView() const { return {m_kept, m_open}; }
    // In the order played, as cHistoryStats::mistakes has them.
    const std::vector<cMistake>& mistakes() const { return m_mistakes; }
    // Indices into mistakes(), costliest first and equal costs in the order
    // played: the review's first order, kept up as mistakes are added.
    const std::vector<quint32>& costliestFirst() const { return m_costliestFirst; }
    // The table's decisions day by day, as cDailyAccuracy::ofTable has them.
    const std::vector<cDailyAccuracy>& tableAccuracy() const { return m_days; }

    // For a long read: the order is worked out once at the end rather than
    // for every mistake read.
    void deferOrder() { m_ordered = false; }
    void sortOrder();

private:
    void addHand(const cHandRecord& hand);
    void stepTo(qint64 balance);
    void keep(const cBalancePoint& point);
    void closeSpan();

    const cGameAnalysis* m_game;

    // The summary's counts, and the costs as whole 1/2352 credits as
    // cHistoryStats::summarize adds them.
    cStatsSummary m_counts;
    cStakesByRules m_stakes;
    qint64 m_costUnits = 0;
    cExactSum m_otherCosts;
    std::array<qint64, kHandRankCount> m_names{};
    std::vector<cDailyAccuracy> m_days;

    cBalanceLines m_lines;
    // Thinned spans, then the open span's points as they came.
    qint64 m_plotSpans;
    qint64 m_span = 1;
    qint64 m_closedSpans = 0;
    qint64 m_openSpan = -1;
    std::vector<cBalancePoint> m_kept;
    std::vector<cBalancePoint> m_open;

    std::vector<cMistake> m_mistakes;
    std::vector<quint32> m_costliestFirst;
    bool m_ordered = true;
};
