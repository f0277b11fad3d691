#pragma once

#include <QtGlobal>
#include <array>
#include <span>

// One decision put to the player: the cards as the table would show them,
// in the order dealt, and for the second decision whether bet 1 still
// stands (it changes neither choice's advice, only how the table looks).
struct cPracticeDecision {
    std::array<qint16, 4> cards{-1, -1, -1, -1};
    int visible = 3;
    bool bet1Standing = true;
    int kind = -1; // in cDecisionKinds

    bool isFirst() const { return visible == 3; }
    std::span<const qint16> shown() const {
        return std::span<const qint16>(cards).first(std::size_t(visible));
    }
};
