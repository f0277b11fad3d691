#pragma once

#include <QObject>
#include <QString>

class cRandomSource;
class cTable;
class frmSoundManager;
struct cSettlement;

// Listens to the table and asks the sound manager for the sound that fits:
// the rules never call the speaker. The sound level is kept here; level 0
// plays nothing, though the settlement still makes its random draws so that
// the cards that follow do not depend on whether the sound is on.
class cTableSounds : public QObject {
    Q_OBJECT
public:
    cTableSounds(frmSoundManager& manager, cRandomSource& random, QObject* parent = nullptr);

    void follow(const cTable& table);

    // 0 to 5, or -1 when the sound list shows no selection.
    void setLevel(qint16 level);
    qint16 level() const { return m_level; }

    void startup();
    void about();
    // Plays to its end before it returns: the table is about to close.
    void quitting();

    // The settlement's sound: "super" from a ratio of 300, "big win" from
    // 200, then a draw against the level for "small win" (ratio 16 or more)
    // and a second one for "nothing" (ratio 0). Empty for no sound.
    static QString settlementSound(const cSettlement& settlement, qint16 level,
                                   cRandomSource& random);

private:
    void handSettled(const cSettlement& settlement);
    void balanceReset();

    frmSoundManager& m_manager;
    cRandomSource& m_random;
    qint16 m_level = 0;
};
