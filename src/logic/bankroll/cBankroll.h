#pragma once

#include "bankroll/cStoredSettings.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

class cSettingsStore;

// What start-up found in the settings store.
struct cBankrollStart {
    qint32 balance = 0;    // to show
    qint16 soundLevel = 1; // the sound-level list's index to select; -1 selects none
    // The stored balance is what the table shows (a stored 0 or none shows
    // as 1000 and still counts as loaded).
    bool balanceLoaded = false;
    // The stored balance is not a number or does not fit, or the stored level
    // is not -1..5: the table starts as after any start-up failure.
    bool startupFailure = false;
    QString storedText;                 // the stored balance as found; "0" when none
    std::optional<qint32> storedAmount; // storedText as a number, when it is one
    QString problem;                    // one sentence to show the player, or empty
    // The whole file as this one read found it, for the other keys start-up
    // needs (the start-up sound's number), so that it is read only once.
    cStoredSettings stored;
};

// The player's balance and sound level between runs. It alone knows where in
// the settings store they live and how they are read.
//
// No stored balance is ever replaced by one the table did not load without
// the player agreeing: when the table shows 1000 because start-up failed,
// needsConsentToOverwrite() holds until the player agrees or the table
// takes a balance from the store.
class cBankroll {
public:
    static constexpr qint32 kStartingBalance = 1000;
    static constexpr qint16 kStartingSoundLevel = 1;

    explicit cBankroll(cSettingsStore& store);

    // Reads the balance and the level whatever else fails at start-up.
    cBankrollStart load();
    // The table fell back to 1000 for a reason of its own (its pictures, say).
    void startupFailed() { m_tableHoldsStored = false; }

    bool needsConsentToOverwrite() const;
    // The question naming the stored balance; replacement: what would take
    // its place, when known.
    QString overwriteQuestion(std::optional<qint32> replacement) const;
    void agreeToOverwrite() { m_agreed = true; }
    // True when no consent is needed, the replacement is the stored amount,
    // or ask() returned the player's yes.
    bool confirmOverwrite(const std::function<bool(const QString&)>& ask,
                          std::optional<qint32> replacement);

    // Cash Out: both or neither.
    bool saveCashOut(qint32 balance, qint16 soundLevel);
    // A reset.
    bool saveBalance(qint32 balance);
    // After a reset: the stored balance, which the table then shows.
    std::optional<qint32> reloadBalance();
    // Why the last save failed, in one sentence naming the file.
    QString errorString() const;

private:
    QString storedBalanceText() const;

    cSettingsStore& m_store;
    bool m_tableHoldsStored = true;
    bool m_agreed = false;
};
