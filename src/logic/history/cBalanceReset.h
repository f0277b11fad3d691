#pragma once

#include <QDateTime>
#include <QtGlobal>

// The balance changed outside play. Kept in the history as an event of its
// own, so that it reads as a step rather than a win or a loss.
struct cBalanceReset {
    enum class Cause : quint8 {
        // The player set the balance to an amount of their own.
        Reset,
        // The table started with another balance than the history's last:
        // the window was closed without Cash Out (the hands since the last
        // Cash Out are recorded but their balance was not stored), or the
        // settings file was edited or lost.
        Start,
    };
    QDateTime time; // UTC
    qint32 balance = 0;
    Cause cause = Cause::Reset;
};
