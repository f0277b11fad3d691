/*
 * Keeps one state per kind in a map; a kind's state is created the first time it is answered or
 * missed at the table. Wrong answers from practice and from the table both go through wrong. The
 * mastered count is updated on each change rather than recounted, and the queries return defaults
 * for kinds never seen.
 */
#include "cLeitnerSchedule.h"

#include <algorithm>

void cLeitnerSchedule::wrong(State& state, qint64 decision) {
    // The count is lowered only when this kind had been counted, so m_mastered always equals the
    // number of states with a streak of at least 3.
    if (state.streak >= kMasteryStreak)
        --m_mastered;
    state.box = 1;
    state.due = decision + kWait[1];
    state.streak = 0;
    state.streakSession = -1;
    state.missed = true;
}

void cLeitnerSchedule::answer(int kind, bool right, qint64 decision, qint64 session) {
    // operator[] adds a box-0 state for a new kind, so a first right answer leaves the kind
    // unscheduled.
    State& state = m_states[kind];
    if (!right) {
        wrong(state, decision);
        return;
    }
    if (state.box > 0) {
        // Example: box 2 moves to 3 and is due 12 decisions on; box 5 moves to 0, which stops the
        // scheduling.
        state.box = state.box == kBoxes ? 0 : state.box + 1;
        state.due = decision + kWait[std::size_t(state.box)];
    }
    // Right again in the same session shows nothing new about the memory.
    if (session != state.streakSession) {
        state.streakSession = session;
        // Counted only on reaching exactly 3, so a streak that keeps growing is not counted again.
        if (++state.streak == kMasteryStreak)
            ++m_mastered;
    }
}

void cLeitnerSchedule::tableMistake(int kind, qint64 decision) {
    wrong(m_states[kind], decision);
}

int cLeitnerSchedule::box(int kind) const {
    const auto it = m_states.find(kind);
    return it == m_states.end() ? 0 : it->second.box;
}

qint64 cLeitnerSchedule::due(int kind) const {
    const auto it = m_states.find(kind);
    return it == m_states.end() ? 0 : it->second.due;
}

bool cLeitnerSchedule::isMastered(int kind) const {
    const auto it = m_states.find(kind);
    return it != m_states.end() && it->second.streak >= kMasteryStreak;
}

bool cLeitnerSchedule::wasMissed(int kind) const {
    const auto it = m_states.find(kind);
    return it != m_states.end() && it->second.missed;
}

std::vector<int> cLeitnerSchedule::missedKinds() const {
    std::vector<int> kinds;
    for (const auto& [kind, state] : m_states)
        if (state.missed)
            kinds.push_back(kind);
    // An unordered_map iterates in no fixed order, so the list is sorted.
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}
