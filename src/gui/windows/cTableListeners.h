#pragma once

#include "cTableServices.h"

#include <QObject>
#include <memory>

class cCoachSettings;
class cCoachTracker;
class cHistory;
class cHistoryTally;
class cStoredSettings;
class cTable;
class cTableSounds;
class frmSoundManager;

// What follows the table's play besides its window: the coach, who judges
// every decision, with the player's settings for it; the hand history, which
// records every judged hand and every reset, with the tally its windows
// read; and the sounds. Built before the window connects itself to the
// table, so the coach has judged a change by the time the window shows it.
class cTableListeners : public QObject {
    Q_OBJECT
public:
    // gameSettings: the game's settings file as the table read it at start.
    cTableListeners(const cTable& table, cTableServices services,
                    const cStoredSettings& gameSettings, QObject* parent = nullptr);
    ~cTableListeners() override;

    // The sounds, numbered from the settings start-up has read; from here on
    // they follow the table. Throws what the sound manager throws.
    void startSounds(const cStoredSettings& stored);
    // Stops a sound still playing: the table is closing.
    void stopSounds();
    // The balance the table opens with, for the history to step to.
    void recordStart(qint32 balance);

    const cCoachTracker& coachTracker() const { return *m_coachTracker; }
    cCoachSettings& coachSettings() const { return *m_coachSettings; }
    // Both null when the table keeps no history (it was given no data folder).
    cHistory* history() const { return m_history; }
    cHistoryTally* historyTally() const { return m_historyTally; }
    // Both null until startSounds().
    frmSoundManager* soundManager() const { return m_soundManager; }
    cTableSounds* sounds() const { return m_sounds; }

private:
    const cTable& m_table;
    cTableServices m_services;
    cCoachTracker* m_coachTracker = nullptr;
    std::unique_ptr<cCoachSettings> m_coachSettings;
    cHistory* m_history = nullptr;
    cHistoryTally* m_historyTally = nullptr;
    frmSoundManager* m_soundManager = nullptr;
    cTableSounds* m_sounds = nullptr;
};
