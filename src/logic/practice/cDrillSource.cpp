/*
 * Picks the kinds a drill holds, weights them, and draws decisions from them. The constructor
 * fills m_kinds in ascending order and m_cumulative with running sums of the weights. draw picks a
 * random point below the total, and a binary search over those sums finds its kind. show turns
 * that kind's representative into one of its sets by shuffling both the suits and the order of the
 * cards. The kinds table is held by pointer, so it must outlive the source.
 */
#include "cDrillSource.h"

#include "cDecisionKinds.h"
#include "coach/CardSetIndex.h"

#include <algorithm>
#include <numeric>

namespace {
// As dealt, a hand's first decision is one of the 22,100 sets of three and
// its second one of the 270,725 sets of four: half the decisions each. Over
// the common denominator 2 x 22,100 x 270,725 a set of three weighs 270,725
// and a set of four 22,100.
qint64 dealtWeight(const cDecisionKinds& kinds, int kind) {
    // Example: a three-card kind of 4 sets weighs 4 × 270,725; out of the total 2 × 22,100 ×
    // 270,725 that is 4 / (2 × 22,100), half of its share among sets of three.
    const qint64 members = kinds.kind(kind).members;
    return members * (kinds.isFirstDecision(kind) ? CardSetIndex::kFourCardSets
                                                  : CardSetIndex::kThreeCardSets);
}

// MyMistakes is never chosen here: its kinds come from the given list.
bool belongs(const cDecisionKinds& kinds, Drill drill, int kind) {
    switch (drill) {
    case Drill::AsDealt:
        return true;
    case Drill::CloseCalls:
        return kinds.isCloseCall(kind);
    case Drill::FirstOnly:
        return kinds.isFirstDecision(kind);
    case Drill::SecondOnly:
        return !kinds.isFirstDecision(kind);
    case Drill::MyMistakes:
        break;
    }
    return false;
}
} // namespace

cDrillSource::cDrillSource(const cDecisionKinds& kinds, Drill drill,
                           const std::vector<int>& mistakes)
    : m_table(&kinds), m_drill(drill) {
    // Sorting and dropping duplicates keeps m_kinds ascending, as the binary search in includes
    // needs, and gives each listed kind weight 1 only once.
    if (drill == Drill::MyMistakes) {
        m_kinds = mistakes;
        std::sort(m_kinds.begin(), m_kinds.end());
        m_kinds.erase(std::unique(m_kinds.begin(), m_kinds.end()), m_kinds.end());
    } else {
        // Walking k upward leaves m_kinds ascending.
        for (int k = 0; k < kinds.count(); ++k)
            if (belongs(kinds, drill, k))
                m_kinds.push_back(k);
    }
    qint64 sum = 0;
    // weight calls includes, so this loop has to run after m_kinds is complete and sorted.
    for (const int k : m_kinds) {
        sum += weight(k);
        m_cumulative.push_back(sum);
    }
}

bool cDrillSource::includes(int kind) const {
    return std::binary_search(m_kinds.begin(), m_kinds.end(), kind);
}

qint64 cDrillSource::weight(int kind) const {
    if (!includes(kind))
        return 0;
    // In MyMistakes every kind weighs 1, so each is equally likely.
    return m_drill == Drill::MyMistakes ? 1 : dealtWeight(*m_table, kind);
}

cPracticeDecision cDrillSource::draw(QRandomGenerator64& random) const {
    // at is uniform in [0, total). upper_bound then finds the first running sum greater than at.
    // Example: with weights 2 and 3 the sums are 2 and 5, so at values 0 and 1 pick the first kind
    // and 2, 3 and 4 pick the second.
    const auto at = qint64(random.bounded(quint64(totalWeight())));
    const auto it = std::upper_bound(m_cumulative.begin(), m_cumulative.end(), at);
    return show(m_kinds[std::size_t(it - m_cumulative.begin())], random);
}

cPracticeDecision cDrillSource::show(int kind, QRandomGenerator64& random) const {
    const cDecisionKinds::Kind& k = m_table->kind(kind);
    // Every relabelling of the suits is as likely, and each set of the kind
    // is reached by as many of them, so each set is as likely.
    std::array<int, 4> suits{0, 1, 2, 3};
    std::array<int, 4> order{0, 1, 2, 3};
    // A single Fisher–Yates pass shuffles the suits over all four places, but shuffles the card
    // order only below visible. For three cards order[3] therefore stays 3 and only the first
    // three positions are permuted.
    for (int i = 3; i > 0; --i) {
        std::swap(suits[std::size_t(i)], suits[std::size_t(random.bounded(i + 1))]);
        if (i < k.visible)
            std::swap(order[std::size_t(i)], order[std::size_t(random.bounded(i + 1))]);
    }
    cPracticeDecision decision;
    decision.visible = k.visible;
    decision.kind = kind;
    for (int i = 0; i < k.visible; ++i) {
        const qint16 c = k.cards[std::size_t(order[std::size_t(i)])];
        // Each card keeps its value and moves to its shuffled suit. Example: with suits {2, 0, 3,
        // 1}, card 15 (suit 1, value 2) becomes suit 0, which is card 2.
        decision.cards[std::size_t(i)] = qint16(suits[std::size_t(c / 13)] * 13 + c % 13);
    }
    if (k.visible == 4) {
        // The first three cards as shown, in any order, give the first decision's kind. Bet 1
        // stands only when the coach's best choice there is Ride; Either and TakeDown both show it
        // taken down.
        const int first = m_table->kindOf(std::span<const qint16>(decision.cards).first(3));
        decision.bet1Standing = m_table->kind(first).best == CoachAction::Ride;
    }
    return decision;
}

QString cDrillSource::name(Drill drill) {
    switch (drill) {
    case Drill::AsDealt:
        return QStringLiteral("As dealt");
    case Drill::CloseCalls:
        return QStringLiteral("Close calls");
    case Drill::MyMistakes:
        return QStringLiteral("My mistakes");
    case Drill::FirstOnly:
        return QStringLiteral("First decisions only");
    case Drill::SecondOnly:
        // SecondOnly leaves the switch and reaches the final return, as any value outside the enum
        // would.
        break;
    }
    return QStringLiteral("Second decisions only");
}

QString cDrillSource::description(Drill drill) {
    switch (drill) {
    case Drill::AsDealt:
        return QStringLiteral("First and second decisions as often as the table deals them.");
    case Drill::CloseCalls:
        return QStringLiteral("Decisions where the better choice is worth more than the other, "
                              "but by less than 0.15 of a stake: the ones simple strategies get "
                              "wrong. As often as the table deals them.");
    case Drill::MyMistakes:
        return QStringLiteral("The kinds of decision you got wrong at the table or here, until "
                              "you have them right three times in three sessions.");
    case Drill::FirstOnly:
        return QStringLiteral("Three cards: ride bet 1 or take it down, as often as the table "
                              "deals them.");
    case Drill::SecondOnly:
        // As in name, SecondOnly and any value outside the enum reach the final return.
        break;
    }
    return QStringLiteral("Four cards: ride bet 2 or take it down, as often as the table deals "
                          "them.");
}
