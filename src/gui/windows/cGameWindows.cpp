/*
 * Opens the game's other windows on request, creating each one only when it is first needed, as a
 * child of the table, and reusing it while it lives. Each window deletes itself on close through
 * WA_DeleteOnClose, set in keepPlaced. Its QPointer then turns null, so the next request builds a
 * new one. Statistics and Review do nothing without a history. A decision picked in Review opens
 * the Coach window and loads that decision into it.
 */
#include "cGameWindows.h"

#include "bankroll/SettingsKeys.h"
#include "bankroll/cSettingsStore.h"
#include "cTableListeners.h"
#include "cWindowPlacer.h"
#include "coach/cCoachSettings.h"
#include "coach/frmCoach.h"
#include "dialogs/frmHowToPlay.h"
#include "practice/frmPractice.h"
#include "stats/frmReview.h"
#include "stats/frmStatistics.h"

#include <QRandomGenerator>

namespace {
// Showing, raising and activating together bring an existing window in front of the table and give
// it focus.
void bringUp(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

cGameWindows::cGameWindows(QWidget& table, cTableServices services, cTableListeners& listeners)
    : QObject(&table), m_table(table), m_services(std::move(services)), m_listeners(listeners) {}

void cGameWindows::keepPlaced(QWidget* window, const QString& name) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Placed against the window the table is shown in, whichever that is now.
    cWindowPlacer::keep(window, m_table.window(), m_services.settings.folder(), name);
}

void cGameWindows::openCoach() {
    if (!m_coach) {
        m_coach = new frmCoach(&m_table);
        m_coach->setSettings(&m_listeners.coachSettings());
        connect(m_coach, &frmCoach::settingsChanged, this, &cGameWindows::coachDue);
        keepPlaced(m_coach, QStringLiteral("coach"));
    }
    // Emitted on every call, whether the window is new or reused, so the table refills it before
    // it is brought up.
    emit coachDue();
    m_coach->showBesideTable();
}

frmCoach* cGameWindows::coachWindow() const {
    return m_coach;
}

void cGameWindows::openStatistics() {
    // Without a history nothing is created, and m_statistics keeps whatever it held.
    if (!m_listeners.history())
        return;
    if (!m_statistics) {
        m_statistics =
            new frmStatistics(*m_listeners.historyTally(), m_services.messenger, &m_table);
        keepPlaced(m_statistics, QStringLiteral("statistics"));
    }
    bringUp(m_statistics);
}

void cGameWindows::openReview() {
    if (!m_listeners.history())
        return;
    if (!m_review) {
        m_review = new frmReview(*m_listeners.historyTally(), &m_table);
        keepPlaced(m_review, QStringLiteral("review"));
        // A double-click shows that decision in the Coach window.
        connect(m_review, &frmReview::decisionPicked, this,
                [this](const QList<qint16>& cards, bool bet1Standing) {
                    // openCoach always leaves m_coach set, so pickCards can follow it at once.
                    openCoach();
                    m_coach->pickCards(std::span<const qint16>(cards.constData(), cards.size()),
                                       bet1Standing);
                });
    }
    bringUp(m_review);
}

void cGameWindows::exportHistory() {
    openStatistics();
    // openStatistics may return without a window when there is no history, so the pointer is
    // checked before exporting.
    if (m_statistics)
        m_statistics->exportHistory();
}

void cGameWindows::openPractice(const cCardManager* cards, qint16 stake) {
    if (!m_practice) {
        // Each new Practice window gets its own 64-bit seed from the global generator.
        m_practice = new frmPractice(std::make_shared<const cDecisionKinds>(), cards,
                                     m_services.dataFolder, m_listeners.history(), stake,
                                     QRandomGenerator::global()->generate64(), &m_table);
        keepPlaced(m_practice, QStringLiteral("practice"));
    }
    bringUp(m_practice);
}

void cGameWindows::openHowToPlay() {
    if (!m_howToPlay) {
        const frmHowToPlay::Files files{m_services.settings.filePath(SettingsKeys::Application),
                                        m_listeners.coachSettings().filePath(),
                                        m_listeners.history() ? m_services.dataFolder : QString()};
        m_howToPlay = new frmHowToPlay(files, &m_table);
        keepPlaced(m_howToPlay, QStringLiteral("howToPlay"));
    }
    bringUp(m_howToPlay);
}
