#pragma once

#include <QtGlobal>
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

// Spaced repetition of kinds of decision, in Leitner's boxes. A kind the
// player gets wrong (here or at the table) goes into box 1 and comes back
// 3 decisions later; each right answer moves it up a box and doubles the
// wait (6, 12, 24, 48 decisions); a right answer in box 5 lets it go, and
// any wrong answer puts it back in box 1. Kinds answered right the first
// time are never scheduled. Time is counted in practice decisions, so a
// break does not make everything due at once.
//
// Apart from the boxes, a kind is mastered once it has been answered right
// three times in a row in three different sessions.
class cLeitnerSchedule {
public:
    static constexpr int kBoxes = 5;
    static constexpr std::array<qint64, kBoxes + 1> kWait{0, 3, 6, 12, 24, 48};
    static constexpr int kMasteryStreak = 3;

    // decision: how many practice decisions came before this one.
    void answer(int kind, bool right, qint64 decision, qint64 session);
    // A mistake at the table, as it happened between practice decisions.
    void tableMistake(int kind, qint64 decision);

    // 0 when the kind is not scheduled.
    int box(int kind) const;
    // The decision from which a scheduled kind is due again.
    qint64 due(int kind) const;
    bool isMastered(int kind) const;
    int masteredCount() const { return m_mastered; }
    // Ever got wrong, here or at the table.
    bool wasMissed(int kind) const;
    std::vector<int> missedKinds() const;

    // The scheduled kind that has waited longest past its due decision,
    // among those accepted; none when nothing accepted is due.
    template <typename Accept>
    std::optional<int> mostOverdue(qint64 decision, Accept accept) const {
        std::optional<int> best;
        for (const auto& [kind, state] : m_states) {
            if (state.box == 0 || state.due > decision || !accept(kind))
                continue;
            if (!best || state.due < m_states.at(*best).due ||
                (state.due == m_states.at(*best).due && kind < *best))
                best = kind;
        }
        return best;
    }

private:
    struct State {
        int box = 0;
        qint64 due = 0;
        int streak = 0; // right answers in a row, one per session
        qint64 streakSession = -1;
        bool missed = false;
    };
    void wrong(State& state, qint64 decision);

    std::unordered_map<int, State> m_states;
    int m_mastered = 0;
};
