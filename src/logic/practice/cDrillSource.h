#pragma once

#include "cPracticeDecision.h"

#include <QRandomGenerator64>
#include <QString>
#include <vector>

class cDecisionKinds;

// What the player chose to drill.
enum class Drill : quint8 { AsDealt, CloseCalls, MyMistakes, FirstOnly, SecondOnly };

// Draws fresh decisions for a drill. As dealt, each hand brings one first
// and one second decision, every set of three and of four cards as likely as
// at the table; close calls are those decisions restricted to the close
// ones, and first or second only to one of the two. My mistakes takes the
// kinds given, each as likely. A kind drawn is shown as one of its sets,
// each as likely, in a random order: the player learns the kind, not a
// picture.
class cDrillSource {
public:
    // mistakes: the kinds the player got wrong, for Drill::MyMistakes.
    cDrillSource(const cDecisionKinds& kinds, Drill drill, const std::vector<int>& mistakes = {});

    Drill drill() const { return m_drill; }
    bool isEmpty() const { return m_kinds.empty(); }
    // Whether the drill ever draws the kind.
    bool includes(int kind) const;
    // The chance of each kind on a draw is weight(kind) / totalWeight(), exactly.
    qint64 weight(int kind) const;
    qint64 totalWeight() const { return m_cumulative.empty() ? 0 : m_cumulative.back(); }

    // Never called on an empty drill.
    cPracticeDecision draw(QRandomGenerator64& random) const;
    // One of the kind's sets, each as likely, in a random order; for a
    // second decision bet 1 stands where the coach rides the first three.
    cPracticeDecision show(int kind, QRandomGenerator64& random) const;

    // Words for the window: what the drill holds.
    static QString name(Drill drill);
    static QString description(Drill drill);

private:
    const cDecisionKinds* m_table;
    Drill m_drill;
    std::vector<int> m_kinds;         // ascending
    std::vector<qint64> m_cumulative; // running sum of the weights
};
