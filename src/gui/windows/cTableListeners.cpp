/*
 * Builds the coach tracker and its settings and, only when a data folder is given, the hand
 * history with its tally; every hand the coach judges and every balance reset go into that
 * history. Sounds are built later, by startSounds, and follow the table from then on. The
 * history's failure reaches the messenger through a queued connection, so the message box opens
 * from the event loop, not inside the history's own write.
 */
#include "cTableListeners.h"

#include "bankroll/cSettingsStore.h"
#include "bankroll/cStoredSettings.h"
#include "coach/cCoachSettings.h"
#include "coach/cCoachTracker.h"
#include "dialogs/cMessenger.h"
#include "history/cHistory.h"
#include "history/cHistorySettings.h"
#include "sound/cTableSounds.h"
#include "sound/frmSoundManager.h"
#include "stats/cHistoryTally.h"
#include "table/cTable.h"

#include <QDateTime>
#include <QDir>

cTableListeners::cTableListeners(const cTable& table, cTableServices services,
                                 const cStoredSettings& gameSettings, QObject* parent)
    : QObject(parent), m_table(table), m_services(std::move(services)) {
    // A child of this object, reading the time in UTC through the function passed.
    m_coachTracker = new cCoachTracker(m_table, &QDateTime::currentDateTimeUtc, this);
    const QString settingsFolder = m_services.settings.folder();
    m_coachSettings = std::make_unique<cCoachSettings>(settingsFolder, gameSettings);
    // Without a data folder the constructor stops here, so m_history and m_historyTally stay null
    // and nothing is recorded.
    if (m_services.dataFolder.isEmpty())
        return;
    m_history = new cHistory(m_services.dataFolder, cHistorySettings(settingsFolder, gameSettings),
                             &QDateTime::currentDateTimeUtc, this);
    // Read once a session in the background, for both F3 and F4.
    m_historyTally = new cHistoryTally(*m_history, &cGameAnalysis::shared, {}, m_history);
    connect(m_coachTracker, &cCoachTracker::handJudged, m_history, &cHistory::record);
    connect(&m_table, &cTable::balanceReset, m_history, &cHistory::recordReset);
    // Said once, after the hand that could not be written has settled.
    connect(
        m_history, &cHistory::failed, this,
        [this](const QString& message) { m_services.messenger.showMessage(message); },
        Qt::QueuedConnection);
}

cTableListeners::~cTableListeners() = default;

void cTableListeners::startSounds(const cStoredSettings& stored) {
    // The sound manager reads its files from the Sounds folder under the asset folder.
    m_soundManager =
        new frmSoundManager(m_services.random, m_services.settings, m_services.soundOutput,
                            QDir(m_services.assetFolder).filePath(QStringLiteral("Sounds")), this);
    m_soundManager->useStartupSettings(stored);
    m_sounds = new cTableSounds(*m_soundManager, m_services.random, this);
    m_sounds->follow(m_table);
}

void cTableListeners::stopSounds() {
    // Before startSounds there is no manager, and this does nothing.
    if (m_soundManager)
        m_soundManager->unload();
}

void cTableListeners::recordStart(qint32 balance) {
    // Does nothing when the table keeps no history.
    if (m_history)
        m_history->recordStart(balance);
}
