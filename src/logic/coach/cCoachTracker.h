#pragma once

#include "cAdvice.h"
#include "cHandRecord.h"

#include <QObject>
#include <functional>
#include <optional>

// Follows the table: knows the coach's advice for the decision in front of
// the player, judges each decision as it is made, and hands over the whole
// judged hand once it is settled. The advice is exact and takes a few
// microseconds, so it is worked out at every decision whether or not anyone
// asks for it.
class cCoachTracker : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit cCoachTracker(const cTable& table, Clock clock = &QDateTime::currentDateTimeUtc,
                           QObject* parent = nullptr);

    // The decision in front of the player; none between hands and while the
    // cards are dealt.
    const std::optional<cAdvice>& currentAdvice() const { return m_advice; }
    // The last hand settled in this session.
    const std::optional<cHandRecord>& lastHand() const { return m_last; }

signals:
    void adviceChanged();
    void handJudged(const cHandRecord& record);

private:
    void stateChanged();
    void decisionMade(int decisionNumber, Decision decision);
    void handSettled(const cSettlement& settlement);

    const cTable& m_table;
    Clock m_clock;
    std::optional<cAdvice> m_advice;
    cHandRecord m_current;
    std::optional<cHandRecord> m_last;
};
