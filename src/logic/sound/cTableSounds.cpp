/*
 * Turns table events into sound requests: follow() connects the table's settled-hand and
 * balance-reset signals to private slots that name a category to the sound manager, as the
 * start-up, About and quitting calls do directly. The static settlementSound() picks the
 * settlement's category and can run with any random source.
 */
#include "cTableSounds.h"

#include "SoundCategories.h"
#include "cards/cRandomSource.h"
#include "frmSoundManager.h"
#include "table/cTable.h"

cTableSounds::cTableSounds(frmSoundManager& manager, cRandomSource& random, QObject* parent)
    : QObject(parent), m_manager(manager), m_random(random) {}

void cTableSounds::follow(const cTable& table) {
    connect(&table, &cTable::handSettled, this, &cTableSounds::handSettled);
    connect(&table, &cTable::balanceReset, this, &cTableSounds::balanceReset);
}

void cTableSounds::setLevel(qint16 level) {
    // Any level above 0 switches the manager's playing on; 0 and the -1 of an unselected list both
    // switch it off.
    m_level = level;
    m_manager.setPlayStatus(level > 0);
}

void cTableSounds::startup() {
    m_manager.pumpTheJam(SoundCategories::Startup);
}

void cTableSounds::about() {
    m_manager.pumpTheJam(SoundCategories::About);
}

void cTableSounds::quitting() {
    m_manager.pumpTheJam(SoundCategories::Quitting);
}

QString cTableSounds::settlementSound(const cSettlement& settlement, qint16 level,
                                      cRandomSource& random) {
    if (settlement.ratio >= 300)
        return SoundCategories::Super;
    if (settlement.ratio >= 200)
        return SoundCategories::BigWin;
    // The first draw is made whenever it comes to this, a lost hand included.
    if (random.getRandomNumber(5) < level && settlement.ratio >= 16)
        return SoundCategories::SmallWin;
    // Reached after the first draw whenever that did not give a small win, so a ratio from 1 to 15
    // makes both draws and still ends with no sound.
    if (random.getRandomNumber(5) < level && settlement.ratio == 0)
        return SoundCategories::Nothing;
    return {};
}

void cTableSounds::handSettled(const cSettlement& settlement) {
    const QString sound = settlementSound(settlement, m_level, m_random);
    if (!sound.isEmpty())
        m_manager.pumpTheJam(sound);
}

void cTableSounds::balanceReset() {
    m_manager.pumpTheJam(SoundCategories::ResetCredits);
}
