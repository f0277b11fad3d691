#pragma once

// A history made the way the game makes it: scripted hands played through
// the real table, judged by the real coach tracker, resets from the table's
// own signal. Times start at 2026-12-13 09:30 UTC and advance a minute per
// event.

#include "TestSupport.h"
#include "coach/cCoachTracker.h"
#include "history/cHistory.h"
#include "history/cHistoryEntry.h"
#include "table/cTable.h"

#include <QRandomGenerator>
#include <QStringList>
#include <span>
#include <stdexcept>
#include <vector>

class cHistoryFixture {
public:
    cHistoryFixture(const cHistoryFixture&) = delete;
    cHistoryFixture& operator=(const cHistoryFixture&) = delete;

    // Five different cards drawn from `rng`, as play() takes them.
    static QStringList randomCards(QRandomGenerator& rng) {
        QStringList cards;
        while (cards.size() < 5) {
            const QString c = QStringLiteral("A23456789TJQK")[rng.bounded(13)] +
                              QString(QStringLiteral("shdc")[rng.bounded(4)]);
            if (!cards.contains(c))
                cards << c;
        }
        return cards;
    }

    // Records `entries` in `history`, as the table would have.
    static void feed(cHistory& history, std::span<const cHistoryEntry> entries) {
        for (const cHistoryEntry& e : entries) {
            if (const auto* h = std::get_if<cHandRecord>(&e))
                history.record(*h);
            else
                history.appendReset(std::get<cBalanceReset>(e).time,
                                    std::get<cBalanceReset>(e).balance);
        }
    }

    explicit cHistoryFixture(qint32 balance = 1000) {
        m_table.buildDeck();
        m_table.setCredits(balance);
        QObject::connect(&m_tracker, &cCoachTracker::handJudged,
                         [this](const cHandRecord& hand) { m_entries.push_back(hand); });
        QObject::connect(&m_table, &cTable::balanceReset, [this](qint32 credits) {
            m_entries.push_back(cBalanceReset{nextTime(), credits});
        });
    }

    // cards: five as TestSupport's card() reads them; decisions: two of R and
    // T. A reset amount of 0 or more is entered after the first decision.
    cHistoryFixture& play(const QStringList& cards, const QString& decisions, qint16 stake,
                          bool bonus, qint32 resetDuringHand = -1, bool threeCard = false) {
        if (!m_table.setBetUnit(stake))
            throw std::logic_error("stake refused");
        for (const QString& c : cards)
            m_random.push({card(c)});
        if (!m_table.startHand(bonus, threeCard))
            throw std::logic_error("hand refused");
        for (int i = 0; i < 2; ++i) {
            if (i == 1 && resetDuringHand >= 0)
                m_table.resetBalance(resetDuringHand);
            m_table.decide(decisions[i] == QLatin1Char('R') ? Decision::Ride : Decision::TakeDown);
        }
        return *this;
    }
    // The table deals by these rules from the next hand on.
    cHistoryFixture& rules(const cRules& rules) {
        if (!m_table.setRules(rules))
            throw std::logic_error("rules refused");
        return *this;
    }
    cHistoryFixture& reset(qint32 balance) {
        m_table.resetBalance(balance);
        return *this;
    }

    const std::vector<cHistoryEntry>& entries() const { return m_entries; }
    const cHandRecord& hand(std::size_t index) const {
        return std::get<cHandRecord>(m_entries.at(index));
    }

    // The fixed history the statistics tests count by hand: five hands (two
    // mistakes, a royal flush) and a reset to 500 after the third.
    cHistoryFixture& playStandard() {
        return play({"Ac", "Ad", "7s", "2h", "Kh"}, QStringLiteral("TR"), 10,
                    true)                                                         // high pair down
            .play({"5c", "5d", "9s", "2h", "Kh"}, QStringLiteral("RT"), 5, false) // low pair rides
            .play({"2c", "7d", "Js", "4h", "9h"}, QStringLiteral("TT"), 5, false)
            .reset(500)
            .play({"Th", "Jh", "Qh", "Kh", "Ah"}, QStringLiteral("RR"), 5, true)
            .play({"5c", "6d", "7s", "8h", "2c"}, QStringLiteral("TR"), 5, false); // either way
    }

private:
    QDateTime nextTime() {
        const QDateTime t = m_time;
        m_time = m_time.addSecs(60);
        return t;
    }

    QDateTime m_time{QDate(2026, 12, 13), QTime(9, 30), Qt::UTC};
    cScriptedRandom m_random;
    cNoPause m_pause;
    cTable m_table{m_random, m_pause};
    cCoachTracker m_tracker{m_table, [this] { return nextTime(); }};
    std::vector<cHistoryEntry> m_entries;
};
