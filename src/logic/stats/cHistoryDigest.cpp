/*
 * Gathers, one history entry at a time, the figures cHistoryStats works out over a whole stretch:
 * counts and costs as summarize adds them, stakes by rules, hand names, daily accuracy, mistakes,
 * and the balance points cBalanceLines yields. Points go into spans of m_span hands. When a point
 * lands in another span, the open span is thinned to its first, last and extreme points. Once more
 * than plotSpans spans have closed, the span length doubles and the kept points are thinned again.
 * After deferOrder, costliestFirst stays in the order played until sortOrder is called.
 */
#include "cHistoryDigest.h"

#include <algorithm>
#include <numeric>

namespace {
// The lines a span keeps the lowest and highest point of.
constexpr int kLines = 5;
double lineValue(const cBalancePoint& p, int line) {
    switch (line) {
    case 0:
        return double(p.balance);
    case 1:
        return double(p.perfect);
    case 2:
        return p.expected;
    case 3:
        return p.bandHigh();
    default:
        return p.bandLow();
    }
}
// First, last, and the lowest and highest of each line.
constexpr std::size_t kKeptPerSpan = 2 + 2 * kLines;

// A span of at most 12 points is copied whole. Otherwise the strict comparisons keep the earliest
// of equal extremes, and sort plus unique drops indices picked twice and puts the rest back in the
// order played.
void thinInto(std::span<const cBalancePoint> points, std::vector<cBalancePoint>& out) {
    if (points.size() <= kKeptPerSpan) {
        out.insert(out.end(), points.begin(), points.end());
        return;
    }
    std::array<std::size_t, kKeptPerSpan> keep{};
    std::size_t n = 0;
    keep[n++] = 0;
    keep[n++] = points.size() - 1;
    for (int line = 0; line < kLines; ++line) {
        std::size_t low = 0, high = 0;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const double v = lineValue(points[i], line);
            if (v < lineValue(points[low], line))
                low = i;
            if (v > lineValue(points[high], line))
                high = i;
        }
        keep[n++] = low;
        keep[n++] = high;
    }
    std::sort(keep.begin(), keep.end());
    const auto end = std::unique(keep.begin(), keep.end());
    for (auto it = keep.begin(); it != end; ++it)
        out.push_back(points[*it]);
}

bool costlier(const cMistake& a, const cMistake& b) {
    return b.costsLessThan(a);
}

// As cHistoryStats::summarize: costs in whole 1/2352 credits.
constexpr qint64 kUnit = 2352;
} // namespace

cHistoryDigest::cHistoryDigest(const cGameAnalysis& game, qint64 plotSpans)
    : m_game(&game), m_lines(game), m_plotSpans(plotSpans) {}

void cHistoryDigest::add(const cHistoryEntry& entry) {
    if (const auto* reset = std::get_if<cBalanceReset>(&entry)) {
        // Only Cause::Reset is counted, but any balance entry steps the lines to its balance.
        m_counts.resets += reset->cause == cBalanceReset::Cause::Reset;
        stepTo(reset->balance);
        return;
    }
    addHand(std::get<cHandRecord>(entry));
}

void cHistoryDigest::addHand(const cHandRecord& hand) {
    cStatsSummary& s = m_counts;
    ++s.hands;
    s.net += hand.net;
    s.biggestWin = std::max(s.biggestWin, hand.net);
    s.won += hand.net > 0;
    s.pushed += hand.net == 0;
    s.lost += hand.net < 0;
    m_stakes.add(hand);
    for (const cJudgedDecision& d : hand.decisions) {
        ++s.decisions;
        s.matched += !d.mistake();
        // For example, a cost of 1/8 stake on a stake of 5 adds 5 x 1 x 294 = 1470 units of
        // 1/2352.
        if (kUnit % d.cost.denominator() == 0)
            m_costUnits += hand.stake * d.cost.numerator() * (kUnit / d.cost.denominator());
        else
            m_otherCosts.add(d.cost, hand.stake);
    }
    ++m_names[std::size_t(hand.rank)];
    cDailyAccuracy::addHand(m_days, hand);

    // The balance before the hand is stepped to first, so an unexplained jump becomes its own
    // point ahead of the hand's.
    stepTo(hand.balanceAfter - hand.net);
    keep(m_lines.addHand(hand));

    const std::size_t before = m_mistakes.size();
    cHistoryStats::addMistakes(hand, s.hands, m_mistakes);
    for (std::size_t i = before; i < m_mistakes.size(); ++i) {
        // While deferred, indices are only appended, and the order holds only after sortOrder.
        if (!m_ordered) {
            m_costliestFirst.push_back(quint32(i));
            continue;
        }
        // Later than every mistake before it, so after those that cost as much.
        const auto at = std::upper_bound(
            m_costliestFirst.begin(), m_costliestFirst.end(), i,
            [this](std::size_t a, quint32 b) { return costlier(m_mistakes[a], m_mistakes[b]); });
        m_costliestFirst.insert(at, quint32(i));
    }
}

void cHistoryDigest::stepTo(qint64 balance) {
    if (const auto point = m_lines.stepTo(balance))
        keep(*point);
}

void cHistoryDigest::keep(const cBalancePoint& point) {
    // For example, with m_span 4, hands 0 to 3 fall in span 0, so the point of hand 4 closes that
    // span before opening span 1.
    const qint64 span = point.hand / m_span;
    if (span != m_openSpan && !m_open.empty())
        closeSpan();
    m_openSpan = point.hand / m_span;
    m_open.push_back(point);
}

void cHistoryDigest::closeSpan() {
    thinInto(m_open, m_kept);
    m_open.clear();
    // Until more than m_plotSpans spans have closed since the last doubling, the thinned points
    // stay as they are.
    if (++m_closedSpans <= m_plotSpans)
        return;
    // Twice as many hands a span: each pair of spans thinned again keeps the
    // first, last, lowest and highest of both.
    m_span *= 2;
    std::vector<cBalancePoint> kept;
    kept.reserve(m_kept.size() / 2 + kKeptPerSpan);
    m_closedSpans = 0;
    std::size_t from = 0;
    // Groups runs of kept points whose hand falls in the same doubled span. The pass with i equal
    // to the size flushes the last run, and m_closedSpans is recounted as the runs found.
    for (std::size_t i = 1; i <= m_kept.size(); ++i) {
        if (i < m_kept.size() && m_kept[i].hand / m_span == m_kept[from].hand / m_span)
            continue;
        thinInto(std::span(m_kept).subspan(from, i - from), kept);
        ++m_closedSpans;
        from = i;
    }
    m_kept = std::move(kept);
}

void cHistoryDigest::sortOrder() {
    m_costliestFirst.resize(m_mistakes.size());
    std::iota(m_costliestFirst.begin(), m_costliestFirst.end(), 0u);
    // stable_sort keeps equal costs in the order played, matching the upper_bound insertion in
    // addHand, which later adds then use.
    std::stable_sort(
        m_costliestFirst.begin(), m_costliestFirst.end(),
        [this](quint32 a, quint32 b) { return costlier(m_mistakes[a], m_mistakes[b]); });
    m_ordered = true;
}

cStatsSummary cHistoryDigest::summary() const {
    cStatsSummary s = m_counts;
    s.mistakeCost.add(cFraction(m_costUnits, kUnit));
    s.mistakeCost.add(m_otherCosts);
    m_stakes.addExpectedTo(s.expected, *m_game);
    s.expected.subtract(s.mistakeCost);
    s.luck = cExactSum(s.net);
    s.luck.subtract(s.expected);
    return s;
}

std::array<cHandNameCount, kHandRankCount> cHistoryDigest::handNames() const {
    return cHistoryStats::handNames(m_names, *m_game);
}

std::vector<cBalancePoint> cHistoryDigest::balancePoints() const {
    return balanceView().toVector();
}
