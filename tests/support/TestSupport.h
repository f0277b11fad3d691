#pragma once

// Seams for tests: scripted draws, no pauses, recorded sounds and messages,
// scripted dialogs, and temporary folders instead of the player's home.

#include "cards/Deck.h"
#include "cards/cRandomSource.h"
#include "sound/cSoundOutput.h"
#include "table/cDealPause.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <deque>
#include <functional>
#include <stdexcept>

// The card index of "As", "Th", "2c": value letter (A23456789TJQK), suit letter.
inline qint16 card(const QString& text) {
    static const QString values = QStringLiteral("A23456789TJQK");
    static const QString suits = QStringLiteral("shdc");
    return qint16(cardIndex(int(values.indexOf(text[0])) + 1, int(suits.indexOf(text[1])) + 1));
}

// Hands out queued numbers; once the queue is empty it counts upward so that
// code drawing more than the test cares about still gets distinct values.
class cScriptedRandom : public cRandomSource {
public:
    void push(std::initializer_list<qint16> values) { m_queue.insert(m_queue.end(), values); }
    qint16 getRandomNumber(qint16 upper) override {
        m_bounds.push_back(upper);
        qint16 value;
        if (!m_queue.empty()) {
            value = m_queue.front();
            m_queue.pop_front();
        } else {
            value = qint16(m_next++ % (upper + 1));
        }
        if (value < 0 || value > upper)
            throw std::logic_error("scripted draw outside the requested bound");
        return value;
    }
    std::deque<qint16> m_queue;
    QList<qint16> m_bounds; // every bound asked for, in order
    int m_next = 0;
};

class cRecordingOutput : public cSoundOutput {
public:
    void play(const QString& path) override {
        {
            QMutexLocker lock(&m_mutex);
            m_played.append(path);
        }
        if (m_onPlay)
            m_onPlay(path);
    }
    void stop() override {
        QMutexLocker lock(&m_mutex);
        ++m_stops;
    }
    QStringList played() {
        QMutexLocker lock(&m_mutex);
        return m_played;
    }
    QMutex m_mutex;
    QStringList m_played;
    int m_stops = 0;
    // What a test wants to look at the moment a sound starts (set it before
    // any sound can play; it may run on a worker thread).
    std::function<void(const QString&)> m_onPlay;
};

class cNoPause : public cDealPause {
public:
    void pause(int milliseconds) override { m_pauses.append(milliseconds); }
    QList<int> m_pauses;
};
